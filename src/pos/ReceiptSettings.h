#pragma once

#include <QString>

// The receipt printer's settings in dyjsys.ini of the home folder. Missing
// keys read as their defaults.
struct ReceiptSettings
{
    static constexpr const char *FileName = "dyjsys.ini";
    static QString defaultSummaryFormat() { return QStringLiteral("%-12s%5s%7s%7s"); }

    QString printer;   // a CUPS queue, or a device or file path starting with "/"
    bool printPos = true;
    bool printAsInvoice = false;
    QString title1, title2;
    QString footer1, footer2;
    QString summaryFormat = defaultSummaryFormat();   // read only

    static QString path(const QString &homeDir);
    static ReceiptSettings read(const QString &homeDir);
    // Writes every key but the summary format; false with a reason when the
    // file cannot be written.
    bool write(const QString &homeDir, QString *error = nullptr) const;
};
