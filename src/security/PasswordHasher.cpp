#include "security/PasswordHasher.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

const QString kScheme = QStringLiteral("$pbkdf2-sha256$");
constexpr int kBlockSize = 64;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

// HMAC-SHA256 with the padded key blocks prepared once per password.
class HmacSha256
{
public:
    explicit HmacSha256(QByteArray key)
    {
        if (key.size() > kBlockSize)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(kBlockSize, '\0');
        m_inner = key;
        m_outer = key;
        for (int i = 0; i < kBlockSize; ++i) {
            m_inner[i] = char(m_inner[i] ^ 0x36);
            m_outer[i] = char(m_outer[i] ^ 0x5c);
        }
    }

    QByteArray mac(QByteArrayView message)
    {
        m_hash.reset();
        m_hash.addData(m_inner);
        m_hash.addData(message);
        const QByteArray inner = m_hash.result();
        m_hash.reset();
        m_hash.addData(m_outer);
        m_hash.addData(inner);
        return m_hash.result();
    }

private:
    QByteArray m_inner;
    QByteArray m_outer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

bool parse(const QString &stored, Parsed *out)
{
    if (!stored.startsWith(kScheme))
        return false;
    const QStringList parts = stored.mid(kScheme.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    out->iterations = parts.at(0).toInt(&ok);
    if (!ok || out->iterations < 1)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || digest.decoded.isEmpty())
        return false;
    out->salt = salt.decoded;
    out->digest = digest.decoded;
    return true;
}

}

namespace PasswordHasher {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    HmacSha256 hmac(password);
    QByteArray out;
    out.reserve(length);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray first = salt;
        char counter[4];
        qToBigEndian(block, counter);
        first.append(counter, 4);
        QByteArray u = hmac.mac(first);
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            u = hmac.mac(u);
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out.append(t);
    }
    out.truncate(length);
    return out;
}

QString hash(const QString &password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    const QByteArray digest = pbkdf2Sha256(password.toUtf8(), salt, iterations, kDigestBytes);
    return kScheme + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64())
        + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool isHashed(const QString &stored)
{
    Parsed p;
    return parse(stored, &p);
}

bool verify(const QString &password, const QString &stored)
{
    Parsed p;
    if (!parse(stored, &p))
        return equalInConstantTime(password.toUtf8(), stored.toUtf8());
    return equalInConstantTime(pbkdf2Sha256(password.toUtf8(), p.salt, p.iterations, int(p.digest.size())), p.digest);
}

bool needsRehash(const QString &stored)
{
    Parsed p;
    return !parse(stored, &p) || p.iterations < DefaultIterations;
}

}
