#include "security/PasswordHasher.h"

#include "data/DbError.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QtEndian>

#include <optional>
#include <sodium.h>

namespace {

// Interactive limits: about a tenth of a second and 64 MiB per hash here,
// fine for a login and for the tests.
constexpr unsigned long long kOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

bool sodiumReady()
{
    // A function-local static: initialised once, also when the first call
    // comes from a worker thread.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool equalBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// An Argon2id string that libsodium can read (a damaged one is plain text
// to us, as it would have been to the older versions).
bool isArgon2id(const QByteArray &stored)
{
    return stored.startsWith(crypto_pwhash_argon2id_STRPREFIX) && !stored.contains('\0') && sodiumReady()
        && crypto_pwhash_argon2id_str_needs_rehash(stored.constData(), kOpsLimit, kMemLimit) >= 0;
}

// --- The previous version's PBKDF2-HMAC-SHA256 form, read only ------------

const QString kLegacyScheme = QStringLiteral("$pbkdf2-sha256$");
// The previous version wrote 210000; a count far above that is damage, and
// would hold the login for minutes.
constexpr int kLegacyMaxIterations = 1000000;

struct LegacyHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

std::optional<LegacyHash> parseLegacy(const QString &stored)
{
    if (!stored.startsWith(kLegacyScheme))
        return std::nullopt;
    const QStringList parts = stored.mid(kLegacyScheme.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kLegacyMaxIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || digest.decoded.isEmpty())
        return std::nullopt;
    return LegacyHash{iterations, salt.decoded, digest.decoded};
}

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, qsizetype length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray out;
    for (quint32 block = 1; out.size() < length; ++block) {
        char counter[4];
        qToBigEndian(block, counter);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out.append(t);
    }
    out.truncate(length);
    return out;
}

}

namespace PasswordHasher {

QString hash(const QString &password)
{
    if (!sodiumReady())
        throw DbError(QStringLiteral("密码无法加密保存：加密库不能初始化。"));
    const QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, typed.constData(), quint64(typed.size()), kOpsLimit, kMemLimit) != 0)
        throw DbError(QStringLiteral("密码无法加密保存：内存不足。"));
    return QString::fromLatin1(out);
}

bool verify(const QString &password, const QString &stored)
{
    const QByteArray typed = password.toUtf8();
    const QByteArray value = stored.toUtf8();
    if (isArgon2id(value))
        return crypto_pwhash_argon2id_str_verify(value.constData(), typed.constData(), quint64(typed.size())) == 0;
    if (const std::optional<LegacyHash> legacy = parseLegacy(stored))
        return equalBytes(pbkdf2Sha256(typed, legacy->salt, legacy->iterations, legacy->digest.size()), legacy->digest);
    return equalBytes(typed, value);
}

bool isHashed(const QString &stored)
{
    return isArgon2id(stored.toUtf8()) || parseLegacy(stored).has_value();
}

bool needsRehash(const QString &stored)
{
    const QByteArray value = stored.toUtf8();
    return !isArgon2id(value) || crypto_pwhash_argon2id_str_needs_rehash(value.constData(), kOpsLimit, kMemLimit) != 0;
}

}
