/*
 * Loads the branding folder's two pictures and its name=value text, throwing BrandingError at the
 * first missing or unreadable piece, and answers key lookups over the text's lines.
 */
#include "app/Branding.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

QString Branding::info(const QString &key) const
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without '=' and lines with an empty key; the first matching line wins
        // and keeps everything after its first '=', so "a=b=c" gives "b=c".
        if (eq > 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

Branding LoadBranding(const QString &homeDir)
{
    const QDir dir(homeDir + QStringLiteral("/branding"));
    if (!dir.exists())
        throw BrandingError(QStringLiteral("Resource file Not find"));

    Branding b;
    for (auto [name, target] : {std::pair{QStringLiteral("about.png"), &b.AboutPicture},
                                std::pair{QStringLiteral("pass.png"), &b.LoginPicture}}) {
        QImageReader reader(dir.filePath(name));
        if (!reader.read(target))
            throw BrandingError(QStringLiteral("Can Not Load "));
    }

    QFile text(dir.filePath(QStringLiteral("oeminfo.txt")));
    if (!text.open(QIODevice::ReadOnly))
        throw BrandingError(text.errorString());
    const QByteArray bytes = text.readAll();
    if (text.error() != QFileDevice::NoError)
        throw BrandingError(text.errorString());
    if (bytes.isEmpty())
        throw BrandingError(QStringLiteral("%1: empty file").arg(text.fileName()));
    QString content = QString::fromUtf8(bytes);
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    // CRLF is replaced first so each "\r\n" becomes one line break, not two; a lone CR left
    // afterwards also ends a line.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    b.lines = content.split(QLatin1Char('\n'));
    return b;
}

QString fatalBrandingMessage(const QString &errorText)
{
    return QStringLiteral("致命错误(34)：\"") + errorText + QStringLiteral("\", 程序将退出！");
}
