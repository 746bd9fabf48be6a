#include "ScriptedDialogs.h"
#include "TestShop.h"
#include "app/Branding.h"
#include "app/HomeFolder.h"
#include "app/Startup.h"
#include "data/TDM_frm.h"
#include "purchasing/SupplierReturn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newHomeIsFilledFromDefaults();
    void existingHomeIsLeftAlone();
    void brandingKeys_data();
    void brandingKeys();
    void brandingFailures_data();
    void brandingFailures();
    void abandonedReturnReservations_data();
    void abandonedReturnReservations();
    void openReturnOfAnotherTillSurvivesStart();

private:
    static QString defaults() { return QStringLiteral(STATIONER_SOURCE_RESOURCES); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void tst_Startup::newHomeIsFilledFromDefaults()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    ScriptedDialogs dialogs;
    const StartupResult r = prepareStartup(home, defaults(), dialogs);
    QVERIFY(r.branding.has_value());
    QVERIFY(dialogs.shown.isEmpty());
    for (const char *f : {"branding/oeminfo.txt", "branding/about.png", "branding/pass.png", "help.htm"})
        QVERIFY2(QFile::exists(home + "/" + f), f);
    for (const char *d : {"Data", "chanpin", "txt", "rm"})
        QVERIFY2(QDir(home + "/" + d).exists(), d);
    QVERIFY(!r.branding->info("softname").isEmpty());
    QVERIFY(!r.branding->AboutPicture.isNull());
    QVERIFY(!r.branding->LoginPicture.isNull());
}

// Afterwards the home folder is the shop's own: nothing is copied again, so
// an edited file stays and a removed branding is reported as missing.
void tst_Startup::existingHomeIsLeftAlone()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    ScriptedDialogs dialogs;
    QVERIFY(prepareStartup(home, defaults(), dialogs).branding);
    writeFile(home + "/help.htm", "edited");
    QVERIFY(QDir(home + "/branding").removeRecursively());

    const StartupResult r = prepareStartup(home, defaults(), dialogs);
    QVERIFY(!r.branding);
    QVERIFY(r.exitCode != 0);
    QFile f(home + "/help.htm");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("edited"));
}

void tst_Startup::brandingKeys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("all keys") << QByteArray("softname=文具管家\nsoftver=2.0\ncompany=某某公司\nphone=123\n")
                              << "文具管家2.0"
                              << "某某公司123";
    QTest::newRow("no phone") << QByteArray("softname=X\r\nsoftver=Y\r\ncompany=C\r\n") << "XY"
                              << "C";
    QTest::newRow("value with =") << QByteArray("softname=a=b\n") << "a=b"
                                  << "";
    QTest::newRow("nothing known") << QByteArray("other=1\n") << ""
                                   << "";
}

void tst_Startup::brandingKeys()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/branding");
    for (const char *pic : {"about.png", "pass.png"})
        QFile::copy(defaults() + "/branding/" + pic, tmp.path() + "/branding/" + pic);
    writeFile(tmp.path() + "/branding/oeminfo.txt", text);
    const Branding b = LoadBranding(tmp.path());
    QCOMPARE(b.caption(), caption);
    QCOMPARE(b.statusLine(), status);
}

void tst_Startup::brandingFailures_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("no branding folder") << "folder"
                                        << "Resource file Not find";
    QTest::newRow("picture not loadable") << "picture"
                                          << "Can Not Load ";
    QTest::newRow("no text") << "text"
                             << "";
}

// Whatever is wrong, the user sees exactly one message, the fatal one, and the
// program ends with a non-zero code.
void tst_Startup::brandingFailures()
{
    QFETCH(QString, broken);
    QFETCH(QString, errorText);
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    ScriptedDialogs first;
    QVERIFY(prepareStartup(home, defaults(), first).branding);
    if (broken == "folder")
        QDir(home + "/branding").removeRecursively();
    else if (broken == "picture")
        writeFile(home + "/branding/pass.png", "not a picture");
    else
        QFile::remove(home + "/branding/oeminfo.txt");

    ScriptedDialogs dialogs;
    const StartupResult r = prepareStartup(home, defaults(), dialogs);
    QVERIFY(!r.branding);
    QVERIFY(r.exitCode != 0);
    QCOMPARE(dialogs.shown.size(), 1);
    const QString text = dialogs.texts_shown().constFirst();
    QVERIFY(text.startsWith("致命错误(34)：\""));
    QVERIFY(text.endsWith("\", 程序将退出！"));
    if (!errorText.isEmpty())
        QCOMPARE(text, fatalBrandingMessage(errorText));
    else
        QVERIFY(text.size() > QString("致命错误(34)：\"\", 程序将退出！").size());
}

namespace {

const QDate kToday(2008, 3, 15);

}

void tst_Startup::abandonedReturnReservations_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("kept");
    const QString placeholder = SupplierReturn::NoGoods;
    QTest::newRow("yesterday's placeholder") << "GSTH080314000001" << placeholder << false << false;
    QTest::newRow("last year's placeholder") << "GSTH071231000007" << placeholder << false << false;
    QTest::newRow("today's placeholder") << "GSTH080315000001" << placeholder << false << true;
    QTest::newRow("yesterday's saved return") << "GSTH080314000002"
                                              << "CP000001" << true << true;
    QTest::newRow("saved row with the placeholder code") << "GSTH080314000003" << placeholder << true << true;
    QTest::newRow("purchase number") << "GSJH080314000001" << placeholder << false << true;
}

// The row a return screen killed while open leaves behind goes at the next
// start; anything that is more than a bare reservation stays.
void tst_Startup::abandonedReturnReservations()
{
    QFETCH(QString, number);
    QFETCH(QString, goods);
    QFETCH(bool, saved);
    QFETCH(bool, kept);
    TestShop shop;
    shop.exec("insert into inout (liushuihao, cpbh) values (:n, :c)", {{"n", number}, {"c", goods}});
    if (saved)
        shop.exec("update inout set riqi = '2008-03-14', shuliang = 2, jtjg = 1.5, leibei = '退货'");
    shop.dm->close();

    ScriptedDialogs dialogs;
    TDM_frm dm(shop.home(), dialogs);
    dm.setToday(kToday);
    if (!kept)
        QTest::ignoreMessage(QtInfoMsg, "start-up sweep: removed 1 unsaved supplier-return reservations");
    QVERIFY(openUserDatabaseAtStart(dm));
    QCOMPARE(dm.scalar("select count(*) from inout").toInt(), kept ? 1 : 0);
    QCOMPARE(dialogs.shown, QStringList());
}

void tst_Startup::openReturnOfAnotherTillSurvivesStart()
{
    TestShop shop;
    shop.dm->setToday(kToday);
    shop.addGoods("CP000001", "铅笔", 10, 2.5);
    shop.exec("insert into inout (liushuihao, cpbh) values ('GSTH080314000004', :c)", {{"c", SupplierReturn::NoGoods}});
    // The other till opened its return screen today and keeps it open.
    SupplierReturn open(*shop.dm, shop.dialogs);
    QVERIFY(open.reserve());
    QCOMPARE(open.number(), QString("GSTH080315000001"));

    ScriptedDialogs dialogs;
    TDM_frm dm(shop.home(), dialogs);
    dm.setToday(kToday);
    QTest::ignoreMessage(QtInfoMsg, "start-up sweep: removed 1 unsaved supplier-return reservations");
    QVERIFY(openUserDatabaseAtStart(dm));
    QCOMPARE(dm.scalar("select group_concat(liushuihao) from inout").toString(), QString("GSTH080315000001"));

    QVERIFY(open.chooseGoods("CP000001"));
    QVERIFY(open.save(kToday, "2", "2.5"));
    QCOMPARE(open.number(), QString("GSTH080315000001"));
    QCOMPARE(dm.scalar("select count(*) from inout").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
