/*
 * Reads and writes the receipt printer's settings in an INI file of the home folder through
 * QSettings. read() fills every field, taking the given default for a missing key; write() stores
 * every field except the summary format and reports failure from QSettings' status after sync().
 */
#include "pos/ReceiptSettings.h"

#include <QSettings>

namespace {

// A hand-edited value with an unquoted "," reads back as a list.
QString text(const QSettings &ini, const QString &key, const QString &fallback = QString())
{
    // An invalid QVariant means the key is absent; only then is the fallback used, so a key
    // present but empty reads as empty.
    const QVariant value = ini.value(key);
    if (!value.isValid())
        return fallback;
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Blank text gives the fallback; an integer is true when not 0 ("2" is true, "0" false); other
// text is true only for "true" in any case, so "yes" reads as false.
bool yesNo(const QSettings &ini, const QString &key, bool fallback)
{
    const QString value = text(ini, key).trimmed();
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number != 0;
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}

QString ReceiptSettings::path(const QString &homeDir)
{
    return homeDir + QLatin1Char('/') + QLatin1String(FileName);
}

ReceiptSettings ReceiptSettings::read(const QString &homeDir)
{
    const QSettings ini(path(homeDir), QSettings::IniFormat);
    ReceiptSettings s;
    s.printer = text(ini, QStringLiteral("xpdyjset_b/xpdyjset"));
    s.printPos = yesNo(ini, QStringLiteral("PrintAble/PrintPos"), true);
    s.printAsInvoice = yesNo(ini, QStringLiteral("PrintAble/PrintAsInvoice"), false);
    s.title1 = text(ini, QStringLiteral("TitleSetting/T1"));
    s.title2 = text(ini, QStringLiteral("TitleSetting/T2"));
    s.footer1 = text(ini, QStringLiteral("zj1_b/zj1"));
    s.footer2 = text(ini, QStringLiteral("zj2_b/zj2"));
    s.summaryFormat = text(ini, QStringLiteral("Format/POS_HISTORY_RPT_FMT"), defaultSummaryFormat());
    return s;
}

bool ReceiptSettings::write(const QString &homeDir, QString *error) const
{
    QSettings ini(path(homeDir), QSettings::IniFormat);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    ini.setValue(QStringLiteral("xpdyjset_b/xpdyjset"), printer);
    // printPos is written under this key as well as PrintAble/PrintPos; read() takes it from
    // PrintAble/PrintPos only.
    ini.setValue(QStringLiteral("dyChecked_b/dyChecked"), flag(printPos));
    ini.setValue(QStringLiteral("zj1_b/zj1"), footer1);
    ini.setValue(QStringLiteral("zj2_b/zj2"), footer2);
    ini.setValue(QStringLiteral("TitleSetting/T1"), title1);
    ini.setValue(QStringLiteral("TitleSetting/T2"), title2);
    ini.setValue(QStringLiteral("PrintAble/PrintPos"), flag(printPos));
    ini.setValue(QStringLiteral("PrintAble/PrintAsInvoice"), flag(printAsInvoice));
    ini.sync();
    // Errors are known only after sync() has tried to write the file.
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("无法写入 ") + path(homeDir);
        return false;
    }
    return true;
}
