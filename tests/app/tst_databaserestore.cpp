#include "ScriptedDialogs.h"
#include "TestShop.h"
#include "app/DatabaseBackup.h"
#include "app/DatabaseRestore.h"
#include "app/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_DatabaseRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedFiles_data();
    void refusedFiles();
    void goodBackupComesBack();
    void refusedWhileAnotherCopyHoldsTheDatabase();
    void answeringNoChangesNothing();

private:
    // A backup holding 铅笔 only, made the way the menu makes one.
    static QString backupWithPencil(TestShop &shop)
    {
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

    QTest::newRow("missing") << "missing"
                             << "error|恢复数据|找不到文件 %1";
    QTest::newRow("text file") << "text"
                               << "error|恢复数据|%1 不是数据库文件，不能恢复。";
    QTest::newRow("damaged") << "damaged"
                             << "error|恢复数据|%1 已损坏，不能恢复。\n完整性检查：";
    QTest::newRow("an earlier edition's database")
        << "older"
        << "error|恢复数据|%1 是旧版本程序的数据库（缺少数据表：chanpinpic、PosSetting），不能直接恢复。";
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
    } else if (kind == QLatin1String("older")) {
        QVERIFY(QFile::copy(good, file));
        SqliteFile older;
        QVERIFY(older.open(file, SqliteFile::Mode::ReadWrite, 0));
        QVERIFY(older.exec(QStringLiteral("DROP TABLE chanpinpic; DROP TABLE PosSetting")));
    } else if (kind == QLatin1String("foreign")) {
        SqliteFile other;
        QVERIFY(other.open(file, SqliteFile::Mode::Create, 0));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT);"
                                          "INSERT INTO notes VALUES (1, 'x')")));
    }
    shop.dialogs.answers.enqueue(true);

    QCOMPARE(DatabaseRestore::restore(*shop.dm, file), DatabaseRestore::Outcome::Refused);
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

    QCOMPARE(DatabaseRestore::restoreInteractively(*shop.dm), DatabaseRestore::Outcome::Restored);
    QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
    QCOMPARE(goods(shop), QStringList{QStringLiteral("铅笔")});
    // The program writes on the restored database as on any other.
    shop.addGoods(QStringLiteral("SP000003"), QStringLiteral("尺子"));
    QCOMPARE(goods(shop), (QStringList{QStringLiteral("铅笔"), QStringLiteral("尺子")}));

    const QStringList safety =
        dataFolder(shop).filter(QRegularExpression(QStringLiteral("^data-before-restore-\\d{8}-\\d{6}\\.db$")));
    QCOMPARE(safety.size(), 1);
    const QString safetyPath = shop.home() + QStringLiteral("/Data/") + safety.first();
    QCOMPARE(shop.dialogs.texts_shown().mid(2),
             QStringList{QStringLiteral("数据已恢复。原来的数据保存在 %1。\n请重新登录。").arg(safetyPath)});
    QVERIFY(shop.dialogs.shown.value(1).startsWith(
        QStringLiteral("question|恢复数据|恢复后，当前的数据将换成 %1").arg(file)));
    SqliteFile before;
    QVERIFY(before.open(safetyPath, SqliteFile::Mode::ReadOnly, 0));
    QCOMPARE(before.integrityProblems(), QStringLiteral("ok"));
    QCOMPARE(before.column(QStringLiteral("SELECT mingcheng FROM spinfo")), QStringList{QStringLiteral("橡皮")});
    // No staging file is left behind, and the backup itself is untouched.
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restoring")), QStringList());
    QCOMPARE(DatabaseRestore::problemWith(file), QString());
}

void tst_DatabaseRestore::refusedWhileAnotherCopyHoldsTheDatabase()
{
    TestShop shop;
    const QString file = backupWithPencil(shop);
    ScriptedDialogs tillDialogs;
    auto till = std::make_unique<TDM_frm>(shop.home(), tillDialogs);
    till->connectTo(till->userDatabasePath());
    QCOMPARE(till->scalar(QStringLiteral("select count(*) from spinfo")).toInt(), 1);
    shop.dialogs.answers << true << true;

    QCOMPARE(DatabaseRestore::restore(*shop.dm, file), DatabaseRestore::Outcome::Refused);
    QCOMPARE(shop.dialogs.texts_shown().mid(1),
             QStringList{QStringLiteral("数据库正被另一个运行中的本程序使用，不能恢复。\n"
                                        "请先退出其他所有正在运行的本程序，再恢复数据。")});
    QCOMPARE(shop.dm->databasePath(), shop.dm->userDatabasePath());
    QCOMPARE(goods(shop), QStringList{QStringLiteral("橡皮")});
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restor")), QStringList());
    // Both copies go on working on the same data.
    shop.addGoods(QStringLiteral("SP000003"), QStringLiteral("尺子"));
    QCOMPARE(till->scalar(QStringLiteral("select count(*) from spinfo")).toInt(), 2);

    till.reset();
    shop.dialogs.shown.clear();
    QCOMPARE(DatabaseRestore::restore(*shop.dm, file), DatabaseRestore::Outcome::Restored);
    QCOMPARE(goods(shop), QStringList{QStringLiteral("铅笔")});
}

void tst_DatabaseRestore::answeringNoChangesNothing()
{
    TestShop shop;
    const QString file = backupWithPencil(shop);
    shop.dialogs.answers.enqueue(false);
    QCOMPARE(DatabaseRestore::restore(*shop.dm, file), DatabaseRestore::Outcome::Cancelled);
    QCOMPARE(shop.dialogs.shown.size(), 1);
    QCOMPARE(goods(shop), QStringList{QStringLiteral("橡皮")});
    QCOMPARE(dataFolder(shop).filter(QStringLiteral("restor")), QStringList());
}

QTEST_GUILESS_MAIN(tst_DatabaseRestore)
#include "tst_databaserestore.moc"
