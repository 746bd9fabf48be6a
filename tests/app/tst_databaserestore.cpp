/*
 * Tests DatabaseRestore: refusing unusable files, replacing the shop database with a good backup,
 * refusing while another connection holds it, cancelling on a no answer, and upgrading backups of
 * older layouts. Each restore gets a Reopen callback from reopen. That callback runs
 * MainWindowLogic's reopen with the reconnect the restore supplies and logs in as the
 * administrator, recording in Reopened whether it ran, its result and the session at login.
 * backupWithPencil makes the live database and the backup hold different goods, so the goods list
 * shows which one is open afterwards.
 */
#include "ScriptedDialogs.h"
#include "TestShop.h"
#include "app/DatabaseBackup.h"
#include "app/DatabaseRestore.h"
#include "app/MainWindowLogic.h"
#include "app/SqliteFile.h"
#include "commands/ScreenRegistry.h"
#include "security/LoginLogic.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using Startup = MainWindowLogic::StartupResult;

class tst_DatabaseRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedFiles_data();
    void refusedFiles();
    void goodBackupComesBack();
    void refusedWhileAnotherCopyHoldsTheDatabase();
    void answeringNoChangesNothing();
    void olderLayoutIsUpgraded_data();
    void olderLayoutIsUpgraded();
    void olderLayoutAnsweredNoChangesNothing();

private:
    // What the main window's reopen did.
    struct Reopened
    {
        // ran stays false when the restore stops before reopening. result keeps Unchanged unless
        // reopen assigns it.
        bool ran = false;
        Startup result = Startup::Unchanged;
        int messagesBeforeLogin = -1;   // -1: no login
        // True when the login step found no user name in the session.
        bool sessionEmptyAtLogin = false;
    };

    // The main window's reopen: the start-up sequence on the file the
    // restore opened, the administrator logging in.
    static DatabaseRestore::Reopen reopen(TestShop &shop, Reopened &log)
    {
        // Captures shop and log by reference, so the returned function must be called while both
        // are alive, as each test does within its own scope.
        return [&shop, &log](const std::function<bool()> &reconnect) {
            ScreenRegistry screens;
            MainWindowLogic logic(*shop.dm, screens);
            MainWindowLogic::StartupSteps steps;
            steps.login = [&] {
                // The number of dialog entries at this point tells how many messages came before
                // the login.
                log.messagesBeforeLogin = int(shop.dialogs.shown.size());
                log.sessionEmptyAtLogin = shop.dm->CurrentUserName.isEmpty();
                LoginLogic login(*shop.dm, LoginLogic::Mode::StartUp);
                // The administrator logs in with an empty password; the step reports success only
                // on LoggedIn.
                return login.confirm(QStringLiteral("系统管理员"), QString()) == LoginLogic::Outcome::LoggedIn;
            };
            log.result = logic.reopenShopDatabase(reconnect, steps);
            log.ran = true;
        };
    }
    // Puts a staff member in the session, so a test can see whether a restore clears it.
    static void logInStaff(TestShop &shop)
    {
        shop.dm->CurrentUserCode = QStringLiteral("ZY000007");
        shop.dm->CurrentUserName = QStringLiteral("张三");
    }
    // Writes the oldest layout the upgrade accepts, with its rows, to `file`.
    static void writeOldestLayout(const QString &file)
    {
        QFile sql(qEnvironmentVariable("STATIONER_TEST_FIXTURES") + QStringLiteral("/oldest-layout.sql"));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        SqliteFile old;
        QVERIFY(old.open(file, SqliteFile::Mode::Create, 0));
        // Each non-blank line that does not start with "--" runs as one statement, so the fixture
        // must keep every statement on a single line. QVERIFY here returns from this void helper
        // only; the calling test goes on.
        for (const QByteArray &line : sql.readAll().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith("--"))
                QVERIFY2(old.exec(QString::fromUtf8(line)), qPrintable(old.error()));
        }
    }
    // Every table with its columns, in a stable order.
    static QStringList layout(const TDM_frm &dm)
    {
        QStringList out;
        // Lower-cased table:column pairs from every table except SQLite's own, sorted so that two
        // databases compare equal whatever order their tables were made in.
        QSqlQuery q = dm.OpenQuery(QStringLiteral(
            "select lower(m.name) || ':' || lower(p.name) from sqlite_master m, pragma_table_info(m.name) p"
            " where m.type = 'table' and m.name not like 'sqlite%'"));
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }

    // A backup holding 铅笔 only, made the way the menu makes one.
    static QString backupWithPencil(TestShop &shop)
    {
        // The backup is taken with 铅笔 alone; afterwards the live table holds only 橡皮. A failed
        // copy is only warned about, and the caller's checks then fail.
        shop.addGoods(QStringLiteral("SP000001"), QStringLiteral("铅笔"));
        const QString file = shop.home() + QStringLiteral("/pencil.db");
        const auto result = DatabaseBackup::copyOpenDatabase(*shop.dm, file);
        if (!result.ok)
            qWarning() << result.error;
        shop.exec(QStringLiteral("delete from spinfo"));
        shop.addGoods(QStringLiteral("SP000002"), QStringLiteral("橡皮"));
        return file;
    }
    static QStringList goods(const TestShop &shop)
    {
        QStringList names;
        QSqlQuery q = shop.dm->OpenQuery(QStringLiteral("select mingcheng from spinfo order by bianhao"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    static QStringList dataFolder(const TestShop &shop)
    {
        return QDir(shop.home() + QStringLiteral("/Data")).entryList(QDir::Files, QDir::Name);
    }
};

void tst_DatabaseRestore::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    // The messages are prefixes, and %1 is the native path of the chosen file. The damaged row
    // also expects the start of the integrity-check text, and the foreign row the start of the
    // missing-table list.
    QTest::newRow("missing") << "missing"
                             << "error|恢复数据|找不到文件 %1";
    QTest::newRow("text file") << "text"
                               << "error|恢复数据|%1 不是数据库文件，不能恢复。";
    QTest::newRow("damaged") << "damaged"
                             << "error|恢复数据|%1 已损坏，不能恢复。\n完整性检查：";
    QTest::newRow("another program's database") << "foreign"
                                                << "error|恢复数据|%1 不是本程序的数据，不能恢复（缺少数据表：spinfo、";
}

void tst_DatabaseRestore::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestShop shop;
    const QString good = backupWithPencil(shop);
    const QString file = shop.home() + QStringLiteral("/chosen.db");
    if (kind == QLatin1String("text")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("日期,金额\n2026-03-14,12.50\n");
    } else if (kind == QLatin1String("damaged")) {
        // A good backup whose pages after the first two were overwritten.
        QVERIFY(QFile::copy(good, file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 4 * 4096);
        f.seek(2 * 4096);
        f.write(QByteArray(int(f.size()) - 2 * 4096, '\x5a'));
    } else if (kind == QLatin1String("foreign")) {
        SqliteFile other;
        QVERIFY(other.open(file, SqliteFile::Mode::Create, 0));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT);"
                                          "INSERT INTO notes VALUES (1, 'x')")));
    }
    // A yes is queued, yet the refusal comes first: exactly one entry, the error, is shown, and
    // reopen never runs.
    shop.dialogs.answers.enqueue(true);
    Reopened reopened;

    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Refused);
    QVERIFY(!reopened.ran);
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QVERIFY2(shop.dialogs.last().startsWith(message.arg(QDir::toNativeSeparators(file))),
             qPrintable(shop.dialogs.last()));
    // Nothing asked, nothing moved, the data as it was.
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("before-restore")), QStringList());
    QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
    QCOMPARE(goods(shop), QStringList{QStringLiteral("橡皮")});
}

void tst_DatabaseRestore::goodBackupComesBack()
{
    TestShop shop;
    const QString file = backupWithPencil(shop);
    shop.dialogs.answers.enqueue(true);
    shop.dialogs.files.enqueue(file);
    logInStaff(shop);
    Reopened reopened;

    // restoreInteractively takes the file from the queued file answer and the yes for its
    // question.
    QCOMPARE(DatabaseRestore::restoreInteractively(*shop.dm, reopen(shop, reopened)),
             DatabaseRestore::Outcome::Restored);
    // The login comes after the message, on a session that forgot the staff member.
    QCOMPARE(reopened.result, Startup::Ready);
    // Three entries come before the login, the last of them the success message read back below
    // from position 2.
    QCOMPARE(reopened.messagesBeforeLogin, 3);
    QVERIFY(reopened.sessionEmptyAtLogin);
    QVERIFY(shop.dm->CurrentUserName != QStringLiteral("张三"));
    QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
    QCOMPARE(goods(shop), QStringList{QStringLiteral("铅笔")});
    // The program writes on the restored database as on any other.
    shop.addGoods(QStringLiteral("SP000003"), QStringLiteral("尺子"));
    QCOMPARE(goods(shop), (QStringList{QStringLiteral("铅笔"), QStringLiteral("尺子")}));

    // The safety copy's name has eight date digits and six time digits, and exactly one such file
    // exists in Data.
    const QStringList safety =
        dataFolder(shop).filter(QRegularExpression(QStringLiteral("^data-before-restore-\\d{8}-\\d{6}\\.db$")));
    QCOMPARE(safety.size(), 1);
    const QString safetyPath = shop.home() + QStringLiteral("/Data/") + safety.first();
    QCOMPARE(shop.dialogs.texts_shown().mid(2),
             QStringList{QStringLiteral("数据已恢复。原来的数据保存在 %1。\n请重新登录。").arg(safetyPath)});
    // Entry 1 is the confirmation question naming the chosen file.
    QVERIFY(shop.dialogs.shown.value(1).startsWith(
        QStringLiteral("question|恢复数据|恢复后，当前的数据将换成 %1").arg(file)));
    SqliteFile before;
    QVERIFY(before.open(safetyPath, SqliteFile::Mode::ReadOnly, 0));
    QCOMPARE(before.integrityProblems(), QStringLiteral("ok"));
    // The safety copy is a sound database holding the goods from before the restore.
    QCOMPARE(before.column(QStringLiteral("SELECT mingcheng FROM spinfo")), QStringList{QStringLiteral("橡皮")});
    // No staging file is left behind, and the backup itself is untouched.
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restoring")), QStringList());
    // An empty result means the backup file still passes problemWith after being restored from.
    QCOMPARE(DatabaseRestore::problemWith(file), QString());
}

void tst_DatabaseRestore::refusedWhileAnotherCopyHoldsTheDatabase()
{
    TestShop shop;
    const QString file = backupWithPencil(shop);
    ScriptedDialogs tillDialogs;
    // A second TDM_frm, with its own dialogs, keeps a connection open on the same user database.
    auto till = std::make_unique<TDM_frm>(shop.home(), tillDialogs);
    till->connectTo(till->userDatabasePath());
    QCOMPARE(till->scalar(QStringLiteral("select count(*) from spinfo")).toInt(), 1);
    // Two yes answers: one for the question of this attempt, one for the retry after the other
    // connection closes.
    shop.dialogs.answers << true << true;
    logInStaff(shop);
    Reopened reopened;

    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Refused);
    // No login: the staff member goes on working on the database of before.
    QCOMPARE(reopened.result, Startup::Unchanged);
    QCOMPARE(reopened.messagesBeforeLogin, -1);
    QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("张三"));
    QCOMPARE(shop.dialogs.texts_shown().mid(1),
             QStringList{QStringLiteral("数据库正被另一个运行中的本程序使用，不能恢复。\n"
                                        "请先退出其他所有正在运行的本程序，再恢复数据。")});
    QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
    QCOMPARE(goods(shop), QStringList{QStringLiteral("橡皮")});
    // No file with "restor" in its name, so no safety or staging copy was left.
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restor")), QStringList());
    // Both copies go on working on the same data.
    shop.addGoods(QStringLiteral("SP000003"), QStringLiteral("尺子"));
    // The other connection sees the row added through shop, so both are working on the same file.
    QCOMPARE(till->scalar(QStringLiteral("select count(*) from spinfo")).toInt(), 2);

    // Closing the other connection lets the same restore succeed.
    till.reset();
    shop.dialogs.shown.clear();
    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Restored);
    QCOMPARE(reopened.result, Startup::Ready);
    QCOMPARE(goods(shop), QStringList{QStringLiteral("铅笔")});
}

void tst_DatabaseRestore::answeringNoChangesNothing()
{
    TestShop shop;
    const QString file = backupWithPencil(shop);
    shop.dialogs.answers.enqueue(false);
    Reopened reopened;
    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Cancelled);
    QVERIFY(!reopened.ran);
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QCOMPARE(goods(shop), QStringList{QStringLiteral("橡皮")});
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restor")), QStringList());
}

void tst_DatabaseRestore::olderLayoutIsUpgraded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("goods");

    // The oldest layout comes from the fixture and has three goods. The other two rows take the
    // pencil backup and remove two tables or one column.
    QTest::newRow("the oldest layout") << "oldest"
                                       << QStringList{QStringLiteral("铅笔"), QStringLiteral("钢笔"),
                                                      QStringLiteral("橡皮")};
    QTest::newRow("tables added later missing") << "tables" << QStringList{QStringLiteral("铅笔")};
    QTest::newRow("a column added later missing") << "column" << QStringList{QStringLiteral("铅笔")};
}

void tst_DatabaseRestore::olderLayoutIsUpgraded()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, goods);
    TestShop shop;
    const QString file = shop.home() + QStringLiteral("/older.db");
    if (kind == QLatin1String("oldest")) {
        // 尺子 goes into the live database, so the goods list tells it apart from the restored data.
        shop.addGoods(QStringLiteral("SP000002"), QStringLiteral("尺子"));
        writeOldestLayout(file);
    } else {
        QVERIFY(QFile::rename(backupWithPencil(shop), file));
        SqliteFile older;
        QVERIFY(older.open(file, SqliteFile::Mode::ReadWrite, 0));
        QVERIFY2(older.exec(kind == QLatin1String("tables")
                                ? QStringLiteral("DROP TABLE chanpinpic; DROP TABLE PosSetting")
                                : QStringLiteral("ALTER TABLE spinfo DROP COLUMN PosDiscount")),
                 qPrintable(older.error()));
    }
    // An older layout needs an upgrade but is not reported as a problem, so restore asks rather
    // than refusing.
    QVERIFY(DatabaseRestore::needsUpgrade(file));
    QCOMPARE(DatabaseRestore::problemWith(file), QString());
    shop.dialogs.answers.enqueue(true);
    Reopened reopened;

    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Restored);
    // Entry 0 is the upgrade question and entry 1 the success message; both come before the login.
    QVERIFY2(shop.dialogs.shown.value(0).startsWith(
                 QStringLiteral("question|恢复数据|%1 是旧版本程序的数据库").arg(QDir::toNativeSeparators(file))),
             qPrintable(shop.dialogs.shown.value(0)));
    QVERIFY2(
        shop.dialogs.shown.value(1).startsWith(QStringLiteral("information|恢复数据|数据库升级成功!\n数据已恢复。")),
        qPrintable(shop.dialogs.shown.value(1)));
    // Upgraded before the login, which the administrator passes on it.
    QCOMPARE(reopened.messagesBeforeLogin, 2);
    QCOMPARE(reopened.result, Startup::Ready);
    // A fresh TestShop supplies the current layout, which the upgraded database must match column
    // for column.
    TestShop fresh;
    QCOMPARE(layout(*shop.dm), layout(*fresh.dm));
    QCOMPARE(DatabaseRestore::problemWith(shop.dm->userDatabasePath()), QString());
    QVERIFY(!DatabaseRestore::needsUpgrade(shop.dm->userDatabasePath()));
    // this-> reaches the helper, because the fetched QStringList named goods hides it.
    QCOMPARE(this->goods(shop), goods);
    // The program writes on it as on any other; the backup stays as it was.
    shop.addGoods(QStringLiteral("SP000009"), QStringLiteral("胶水"));
    // The chosen file still needs an upgrade, so the upgrade ran on the restored database, not on
    // the backup.
    QVERIFY(DatabaseRestore::needsUpgrade(file));
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("data-before-restore-")).size(), 1);
}

void tst_DatabaseRestore::olderLayoutAnsweredNoChangesNothing()
{
    TestShop shop;
    shop.addGoods(QStringLiteral("SP000002"), QStringLiteral("尺子"));
    const QString file = shop.home() + QStringLiteral("/older.db");
    writeOldestLayout(file);
    shop.dialogs.answers.enqueue(false);
    Reopened reopened;

    // Answering no to the upgrade question cancels before anything is copied, and the file keeps
    // its old layout.
    QCOMPARE(DatabaseRestore::restore(*shop.dm, file, reopen(shop, reopened)), DatabaseRestore::Outcome::Cancelled);
    QVERIFY(!reopened.ran);
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QCOMPARE(goods(shop), QStringList{QStringLiteral("尺子")});
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restor")), QStringList());
    QVERIFY(DatabaseRestore::needsUpgrade(file));
}

QTEST_GUILESS_MAIN(tst_DatabaseRestore)
#include "tst_databaserestore.moc"
