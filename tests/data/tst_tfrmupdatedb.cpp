/*
 * Drives the database upgrade screen, built on a TestShop's data module, with key presses. It then
 * checks the exact log text and the dialog messages that each press of its button leaves behind.
 */
#include "data/ui/TfrmUpdateDB.h"
#include "support/TestShop.h"

#include <QPushButton>
#include <QtTest>

class tst_TfrmUpdateDB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each statement is followed by an empty line, the separator and another
    // empty line; each press of "升级" adds its own statements and one message.
    void logShowsEveryStatementWithItsSeparator()
    {
        TestShop shop;
        TfrmUpdateDB screen(*shop.dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("升级数据库"));
        QCOMPARE(screen.upgradeButton()->text(), QStringLiteral("升级"));

        screen.upgradeButton()->setFocus();
        // Space on the focused button clicks it as a user would. The first press runs the two
        // null-to-zero updates on xf and records one information dialog with the success text.
        QTest::keyClick(screen.upgradeButton(), Qt::Key_Space);
        const QString once = QStringLiteral("update xf set weixiufei = 0 where weixiufei is null\n\n"
                                            "-----------------------\n\n"
                                            "update xf set posDiscount = 0 where posDiscount is null\n\n"
                                            "-----------------------\n");
        QCOMPARE(screen.logText(), once);
        QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("information||数据库升级成功!")});

        QTest::keyClick(screen.upgradeButton(), Qt::Key_Space);
        // The second log is the first repeated after one newline, so each run appends to the log
        // rather than replacing it. The dialog count of 2 shows one message per press.
        QCOMPARE(screen.logText(), once + QLatin1Char('\n') + once);
        QCOMPARE(shop.dialogs.shown.size(), 2);
    }
};

QTEST_MAIN(tst_TfrmUpdateDB)
#include "tst_tfrmupdatedb.moc"
