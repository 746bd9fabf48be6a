/*
 * Checks the start-up sweep, which runs a list of named delete actions against the shop database
 * and logs how many rows each one removed. Each test builds a throwaway shop, seeds three inout
 * rows and runs a sweep whose entries delete rows by their note. The second test expects the
 * entries to share one transaction, so one failure undoes every entry, leaves no transaction open,
 * shows no dialog, and still lets a later run succeed.
 */
#include "TestShop.h"
#include "data/DbError.h"
#include "data/StartupSweep.h"

#include <QtTest>

class tst_StartupSweep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyEntryRunsAndIsLogged();
    void oneFailureRemovesNothing();
};

namespace {

// The lambda captures the note by value, so the entry stays usable after this call returns; the
// entry's name is "notes " plus the note, and that name appears in the log line.
StartupSweep::Entry removeNotes(const QString &note)
{
    return {
        QStringLiteral("notes ") + note, [note](const TDM_frm &dm) {
            return dm.ExecuteSQL(QStringLiteral("delete from inout where beizhu = :b"), {{QStringLiteral("b"), note}});
        }};
}

void addRows(const TestShop &shop)
{
    // Two rows with note a and one with note b give the counts 2 and 1 in the expected log lines.
    for (const char *note : {"a", "a", "b"})
        shop.exec("insert into inout (liushuihao, beizhu) values ('X', :b)", {{"b", note}});
}

}

void tst_StartupSweep::everyEntryRunsAndIsLogged()
{
    TestShop shop;
    addRows(shop);
    // The entry for c matches no row, and the test declares no log line for it.
    const StartupSweep sweep({removeNotes("a"), removeNotes("b"), removeNotes("c")});
    QTest::ignoreMessage(QtInfoMsg, "start-up sweep: removed 2 notes a");
    QTest::ignoreMessage(QtInfoMsg, "start-up sweep: removed 1 notes b");
    QVERIFY(sweep.run(*shop.dm));
    QCOMPARE(shop.count("inout"), 0);
}

// The entries share one transaction: a later one failing takes back what an
// earlier one removed, and the program still starts.
void tst_StartupSweep::oneFailureRemovesNothing()
{
    TestShop shop;
    addRows(shop);
    const StartupSweep sweep({removeNotes("a"), {QStringLiteral("broken"), [](const TDM_frm &dm) {
                                                     return dm.ExecuteSQL(QStringLiteral("delete from no_such_table"));
                                                 }}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^start-up sweep failed, nothing removed: .*no_such_table"));
    QVERIFY(!sweep.run(*shop.dm));
    QCOMPARE(shop.count("inout"), 3);
    QCOMPARE(shop.dm->transactionDepth(), 0);
    QCOMPARE(shop.dialogs.shown, QStringList());
    shop.exec("create table no_such_table (x)");
    QTest::ignoreMessage(QtInfoMsg, "start-up sweep: removed 2 notes a");
    QVERIFY(sweep.run(*shop.dm));
}

QTEST_GUILESS_MAIN(tst_StartupSweep)
#include "tst_startupsweep.moc"
