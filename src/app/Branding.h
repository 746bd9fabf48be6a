#pragma once

#include <QImage>
#include <QStringList>
#include <stdexcept>

// The installation's branding: product name and version, the seller's line,
// the splash/about picture and the login picture, read from branding/ in the
// home folder.
class Branding
{
public:
    QImage AboutPicture;
    QImage LoginPicture;
    QStringList lines;   // name=value

    // Value of a key; an absent key gives an empty text.
    QString info(const QString &key) const;

    QString caption() const { return info(QStringLiteral("softname")) + info(QStringLiteral("softver")); }
    QString statusLine() const { return info(QStringLiteral("company")) + info(QStringLiteral("phone")); }
};

class BrandingError : public std::runtime_error
{
public:
    explicit BrandingError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Throws BrandingError with the text of the fatal start-up message.
Branding LoadBranding(const QString &homeDir);

// "致命错误(34)：\"…\", 程序将退出！"
QString fatalBrandingMessage(const QString &errorText);
