/*
 * Tests DatabaseBackup in several situations: copying the open shop database while another writer
 * commits, the menu backup with its file dialog and messages, refusals of bad targets,
 * cancellation, and the daily snapshots with their fourteen-file rotation. Till is a second writer
 * on its own SqliteFile connection, and its paired inserts make an inconsistent copy show up as
 * unequal counts. Dialog answers are queued on shop.dialogs before each call. Results are checked
 * by opening the produced files read-only.
 */
#include "ScriptedDialogs.h"
#include "TestShop.h"
#include "app/DatabaseBackup.h"
#include "app/SqliteFile.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <atomic>

// Another copy of the program selling: each transaction writes one row to two
// tables, so a snapshot that is not one moment shows different counts.
class Till : public QThread
{
public:
    explicit Till(const QString &path) : m_path(path) {}
    // The till thread writes these while the test thread reads them, hence atomic. committed holds
    // the last n whose transaction succeeded; stop ends the loop.
    std::atomic<int> committed{0};
    std::atomic<bool> stop{false};
    // Set only by the thread just before it returns. The test reads it only after wait(), so the
    // two threads never touch it at once.
    QString error;

protected:
    void run() override
    {
        SqliteFile db;
        // If the open fails, the thread ends with the message in error, which the test checks
        // after wait().
        if (!db.open(m_path, SqliteFile::Mode::ReadWrite, 10000)) {
            error = db.error();
            return;
        }
        for (int n = 1; !stop; ++n) {
            // BEGIN IMMEDIATE takes the write lock before the first insert, and both rows carry
            // bianhao n. A consistent copy therefore has equal counts in item and zhanghao, and
            // its highest bianhao equals that count.
            const QString sql = QStringLiteral("BEGIN IMMEDIATE;"
                                               "INSERT INTO item (bianhao, itemname) VALUES ('%1', 'sale');"
                                               "INSERT INTO zhanghao (bianhao, itemname) VALUES ('%1', 'sale');"
                                               "COMMIT;")
                                    .arg(n);
            if (!db.exec(sql)) {
                error = db.error();
                return;
            }
            // Updated only after exec succeeds, so it never counts a transaction that failed.
            committed = n;
        }
    }

private:
    QString m_path;
};

class tst_DatabaseBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupWhileAnotherCopyWrites();
    void backupThroughTheMenu();
    void backupFailures_data();
    void backupFailures();
    void cancelledBackupLeavesTargetAlone();
    void dailySnapshotOncePerDay();
    void dailyRotationKeepsFourteen();

private:
    static QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

void tst_DatabaseBackup::backupWhileAnotherCopyWrites()
{
    TestShop shop;
    // About 24 MB, so the copy takes several steps.
    shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                             " INSERT INTO chanpinpic (bianhao, pic) SELECT i, randomblob(8000) FROM n"));
    Till till(shop.dm->userDatabasePath());
    till.start();
    // QTRY_VERIFY polls until the till has committed more than 50 sales before the copy starts.
    QTRY_VERIFY(till.committed > 50);

    const int committedAtStart = till.committed;
    int steps = 0;
    int duringCopy = 0;
    qint64 lastDone = -1;
    qint64 lastTotal = 0;
    const QString target = shop.home() + QStringLiteral("/copy.db");
    // The progress callback counts steps and notes the till's count at the first step. It sleeps
    // 10 ms so the till can commit between steps, and returns true to go on.
    const auto result = DatabaseBackup::copyOpenDatabase(*shop.dm, target, [&](qint64 done, qint64 total) {
        ++steps;
        if (steps == 1)
            duringCopy = till.committed;
        // The till goes on selling between the steps.
        QThread::msleep(10);
        lastDone = done;
        lastTotal = total;
        return true;
    });
    const int committedAfter = till.committed;
    till.stop = true;
    till.wait();
    QVERIFY2(till.error.isEmpty(), qPrintable(till.error));
    QVERIFY2(result.ok, qPrintable(result.error));
    // More than three steps shows the copy was incremental. lastDone equal to lastTotal shows the
    // final step reported completion.
    QVERIFY(steps > 3);
    QCOMPARE(lastDone, lastTotal);
    // The till committed after the first step, so the copy did not lock out writers for its whole
    // run.
    QVERIFY2(committedAfter > duringCopy, "the till was held up by the backup");

    SqliteFile copy;
    QVERIFY(copy.open(target, SqliteFile::Mode::ReadOnly, 0));
    QCOMPARE(copy.integrityProblems(), QStringLiteral("ok"));
    const int items = copy.column(QStringLiteral("SELECT count(*) FROM item"))->value(0).toInt();
    const int accounts = copy.column(QStringLiteral("SELECT count(*) FROM zhanghao"))->value(0).toInt();
    const int highest = copy.column(QStringLiteral("SELECT max(CAST(bianhao AS INTEGER)) FROM item"))->value(0).toInt();
    // Equal counts, and a highest bianhao equal to the count, mean the copy holds whole
    // transactions 1 to n, with none torn or skipped.
    QCOMPARE(accounts, items);
    QCOMPARE(highest, items);
    // items may exceed committedAtStart, because the till kept selling until the moment the copy
    // captured.
    QVERIFY2(items >= committedAtStart, qPrintable(QStringLiteral("%1 < %2").arg(items).arg(committedAtStart)));
    QCOMPARE(copy.column(QStringLiteral("SELECT count(*) FROM chanpinpic"))->value(0), QStringLiteral("3000"));
    // One file: no journal of its own beside it.
    QCOMPARE(copy.column(QStringLiteral("PRAGMA journal_mode"))->value(0), QStringLiteral("delete"));
    // The substring filter would also match names such as copy.db-journal or copy.db-wal. Seeing
    // only copy.db therefore means no side file was left.
    QCOMPARE(filesIn(shop.home()).filter(QStringLiteral("copy.db")), QStringList{QStringLiteral("copy.db")});
}

void tst_DatabaseBackup::backupThroughTheMenu()
{
    TestShop shop;
    shop.addGoods(QStringLiteral("SP000001"), QStringLiteral("铅笔"));
    const QString chosen = shop.home() + QStringLiteral("/shop-copy");
    shop.dialogs.files.enqueue(chosen);
    const QString suggested = DatabaseBackup::suggestedFileName(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    // The suggested name carries the date and time as yyyyMMdd-HHmm digits after "stationer-".
    QCOMPARE(suggested, QStringLiteral("stationer-20260314-0930.db"));

    // The chosen name has no extension. The message and the file opened below show that ".db" was
    // appended.
    QVERIFY(DatabaseBackup::backupInteractively(*shop.dm, suggested, {}));
    QCOMPARE(shop.dialogs.suggested, suggested);
    QCOMPARE(shop.dialogs.shown.size(), 2);
    QCOMPARE(shop.dialogs.last(), QStringLiteral("information|备份数据|数据已备份到 %1.db").arg(chosen));
    SqliteFile copy;
    QVERIFY(copy.open(chosen + QStringLiteral(".db"), SqliteFile::Mode::ReadOnly, 0));
    QCOMPARE(copy.column(QStringLiteral("SELECT mingcheng FROM spinfo"))->value(0), QStringLiteral("铅笔"));
    // The program goes on working on its own database.
    shop.addGoods(QStringLiteral("SP000002"), QStringLiteral("橡皮"));
    QCOMPARE(shop.count(QStringLiteral("spinfo")), 2);
}

void tst_DatabaseBackup::backupFailures_data()
{
    QTest::addColumn<QString>("target");   // relative to the home folder
    QTest::addColumn<QString>("message");

    // %1 in each message becomes the home folder. Data.db is a folder the test itself creates, and
    // Data/data.db is the database in use.
    QTest::newRow("missing folder") << "nowhere/copy.db"
                                    << "error|备份数据|备份失败：文件夹 %1/nowhere 不存在";
    QTest::newRow("a folder") << "Data.db"
                              << "error|备份数据|备份失败：%1/Data.db 不是文件";
    QTest::newRow("the database itself") << "Data/data.db"
                                         << "warning|备份数据|不能把备份写到正在使用的数据库文件上，请另选一个文件名。";
}

void tst_DatabaseBackup::backupFailures()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    TestShop shop;
    QDir(shop.home()).mkdir(QStringLiteral("Data.db"));
    shop.addGoods(QStringLiteral("SP000001"), QStringLiteral("铅笔"));
    shop.dialogs.files.enqueue(shop.home() + QLatin1Char('/') + target);

    // Every row fails before a file is written. The home folder lists no files, since QDir::Files
    // leaves out the Data.db folder, and the goods row is still there.
    QVERIFY(!DatabaseBackup::backupInteractively(*shop.dm, QString(), {}));
    QCOMPARE(shop.dialogs.last(), message.arg(shop.home()));
    QCOMPARE(shop.dialogs.shown.size(), 2);
    QCOMPARE(filesIn(shop.home()), QStringList());
    QCOMPARE(shop.count(QStringLiteral("spinfo")), 1);
}

void tst_DatabaseBackup::cancelledBackupLeavesTargetAlone()
{
    TestShop shop;
    const QString target = shop.home() + QStringLiteral("/copy.db");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
    }
    shop.dialogs.files.enqueue(target);
    // The callback returns false at its first call, which cancels the backup. The older file keeps
    // its bytes, and no partial file appears beside it.
    QVERIFY(!DatabaseBackup::backupInteractively(*shop.dm, QString(), [](qint64, qint64) { return false; }));
    QCOMPARE(shop.dialogs.last(), QStringLiteral("information|备份数据|备份已取消，没有写入任何文件。"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("an older backup"));
    QCOMPARE(filesIn(shop.home()), QStringList{QStringLiteral("copy.db")});
}

void tst_DatabaseBackup::dailySnapshotOncePerDay()
{
    TestShop shop;
    // setToday fixes the date the snapshot name is taken from, so the expected names are
    // predictable.
    shop.dm->setToday(QDate(2026, 3, 14));
    shop.addGoods(QStringLiteral("SP000001"), QStringLiteral("铅笔"));
    const QString folder = DatabaseBackup::dailyFolder(shop.home());

    // Opening the user database at start takes the day's snapshot in the daily folder.
    QVERIFY(openUserDatabaseAtStart(*shop.dm));
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("data-2026-03-14.db")});
    // A second start the same day, after more sales, leaves the morning's snapshot.
    shop.addGoods(QStringLiteral("SP000002"), QStringLiteral("橡皮"));
    // false: today's snapshot already exists and is not replaced, so the morning copy still has
    // one goods row.
    QVERIFY(!DatabaseBackup::takeDailySnapshot(*shop.dm));
    SqliteFile morning;
    QVERIFY(morning.open(folder + QStringLiteral("/data-2026-03-14.db"), SqliteFile::Mode::ReadOnly, 0));
    QCOMPARE(morning.column(QStringLiteral("SELECT count(*) FROM spinfo"))->value(0), QStringLiteral("1"));

    shop.dm->setToday(QDate(2026, 3, 15));
    QVERIFY(DatabaseBackup::takeDailySnapshot(*shop.dm));
    QCOMPARE(filesIn(folder),
             (QStringList{QStringLiteral("data-2026-03-14.db"), QStringLiteral("data-2026-03-15.db")}));

    // Practice on the demonstration database is not the shop's data.
    shop.dm->setToday(QDate(2026, 3, 16));
    // While the demonstration database is connected, no snapshot is taken and no message is shown.
    shop.dm->connectTo(shop.dm->sampleDatabasePath());
    QVERIFY(!DatabaseBackup::takeDailySnapshot(*shop.dm));
    QCOMPARE(filesIn(folder).size(), 2);
    QCOMPARE(shop.dialogs.shown, QStringList());
}

void tst_DatabaseBackup::dailyRotationKeepsFourteen()
{
    TestShop shop;
    const QString folder = DatabaseBackup::dailyFolder(shop.home());
    QVERIFY(QDir().mkpath(folder));
    // Twenty earlier days, out of order, and files the user put there.
    QStringList others{QStringLiteral("data-latest.db"), QStringLiteral("mine.db"),
                       QStringLiteral("data-2026-01-01.db.txt")};
    // Dated names for twenty days, created newest first so that nothing depends on creation order.
    // The three other names are not dated snapshot names and must survive.
    for (int day = 20; day >= 1; --day)
        others << DatabaseBackup::dailyFileName(QDate(2026, 2, day));
    for (const QString &name : others) {
        QFile f(folder + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    shop.dm->setToday(QDate(2026, 3, 1));
    // After today's snapshot, fourteen dated files remain: today plus the thirteen newest earlier
    // days, days 8 to 20. Days 1 to 7 are deleted.
    QVERIFY(DatabaseBackup::takeDailySnapshot(*shop.dm));

    QStringList expected{QStringLiteral("data-2026-01-01.db.txt"), QStringLiteral("data-latest.db"),
                         QStringLiteral("mine.db")};
    for (int day = 8; day <= 20; ++day)
        expected << DatabaseBackup::dailyFileName(QDate(2026, 2, day));
    expected << QStringLiteral("data-2026-03-01.db");
    // Sorted to match the QDir::Name order that filesIn returns.
    expected.sort();
    QCOMPARE(filesIn(folder), expected);
    // Run again on a folder already at fourteen dated files, the rotation returns an empty list.
    QCOMPARE(DatabaseBackup::rotateDailySnapshots(folder), QStringList());
}

QTEST_GUILESS_MAIN(tst_DatabaseBackup)
#include "tst_databasebackup.moc"
