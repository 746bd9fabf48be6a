/*
 * Tests prepareStartup and LoadBranding against temporary home folders filled from the shipped
 * defaults. Most cases first let prepareStartup fill a fresh folder, then edit or break it and run
 * startup again. Each run's result is checked: the branding returned, the exit code and the
 * messages ScriptedDialogs recorded. Branding text parsing is tested on its own by writing an
 * oeminfo.txt next to copied pictures and comparing the caption and status line.
 */
#include "ScriptedDialogs.h"
#include "app/Branding.h"
#include "app/HomeFolder.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newHomeIsFilledFromDefaults();
    void existingHomeIsLeftAlone();
    void brandingKeys_data();
    void brandingKeys();
    void brandingFailures_data();
    void brandingFailures();

private:
    // Path of the shipped defaults, from the STATIONER_SOURCE_RESOURCES macro; every case copies
    // from here.
    static QString defaults() { return QStringLiteral(STATIONER_SOURCE_RESOURCES); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Parent folders are created first, so a file can be written into a folder the test
        // removed or never had. QVERIFY returns from this helper only, so the calling test goes on
        // after a failed open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void TestStartup::newHomeIsFilledFromDefaults()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    ScriptedDialogs dialogs;
    // The home folder does not exist yet, so it is created and filled, and the first run succeeds
    // without any dialog.
    const StartupResult r = prepareStartup(home, defaults(), dialogs);
    QVERIFY(r.branding.has_value());
    QVERIFY(dialogs.shown.isEmpty());
    for (const char *f : {"branding/oeminfo.txt", "branding/about.png", "branding/pass.png", "help.htm"})
        QVERIFY2(QFile::exists(home + "/" + f), f);
    // Empty working folders are made alongside the copied files.
    for (const char *d : {"Data", "chanpin", "txt", "rm"})
        QVERIFY2(QDir(home + "/" + d).exists(), d);
    // The copied branding parses: the text has a softname and both pictures load.
    QVERIFY(!r.branding->info("softname").isEmpty());
    QVERIFY(!r.branding->AboutPicture.isNull());
    QVERIFY(!r.branding->LoginPicture.isNull());
}

// Afterwards the home folder is the shop's own: nothing is copied again, so
// an edited file stays and a removed branding is reported as missing.
void TestStartup::existingHomeIsLeftAlone()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    ScriptedDialogs dialogs;
    QVERIFY(prepareStartup(home, defaults(), dialogs).branding);
    writeFile(home + "/help.htm", "edited");
    QVERIFY(QDir(home + "/branding").removeRecursively());

    // Second run on the existing folder: the removed branding is not copied back, so startup
    // fails, and help.htm keeps the edited text.
    const StartupResult r = prepareStartup(home, defaults(), dialogs);
    QVERIFY(!r.branding);
    QVERIFY(r.exitCode != 0);
    QFile f(home + "/help.htm");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("edited"));
}

void TestStartup::brandingKeys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    // Caption is softname followed directly by softver; status line is company followed directly
    // by phone.
    QTest::newRow("all keys") << QByteArray("softname=文具管家\nsoftver=2.0\ncompany=某某公司\nphone=123\n")
                              << "文具管家2.0"
                              << "某某公司123";
    // CRLF line ends are accepted, and a missing phone leaves the status line as the company
    // alone.
    QTest::newRow("no phone") << QByteArray("softname=X\r\nsoftver=Y\r\ncompany=C\r\n") << "XY"
                              << "C";
    // Only the first = splits key from value, so softname is a=b; with no company the status line
    // is empty.
    QTest::newRow("value with =") << QByteArray("softname=a=b\n") << "a=b"
                                  << "";
    // Unknown keys are ignored and both texts come out empty.
    QTest::newRow("nothing known") << QByteArray("other=1\n") << ""
                                   << "";
}

void TestStartup::brandingKeys()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/branding");
    // LoadBranding also needs both pictures, so they are copied from the defaults and only the
    // text varies.
    for (const char *pic : {"about.png", "pass.png"})
        QFile::copy(defaults() + "/branding/" + pic, tmp.path() + "/branding/" + pic);
    writeFile(tmp.path() + "/branding/oeminfo.txt", text);
    const Branding b = LoadBranding(tmp.path());
    QCOMPARE(b.caption(), caption);
    QCOMPARE(b.statusLine(), status);
}

void TestStartup::brandingFailures_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("errorText");
    // Each row names what to break and the error expected inside the fatal message; an empty error
    // means only the message frame is checked.
    QTest::newRow("no branding folder") << "folder"
                                        << "Resource file Not find";
    QTest::newRow("picture not loadable") << "picture"
                                          << "Can Not Load ";
    QTest::newRow("no text") << "text"
                             << "";
}

// Whatever is wrong, the user sees exactly one message, the fatal one, and the
// program ends with a non-zero code.
void TestStartup::brandingFailures()
{
    QFETCH(QString, broken);
    QFETCH(QString, errorText);
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/shop";
    // A separate recorder for the setup run, so its messages do not count towards the single
    // message checked later.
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
    // Every failure shares this prefix and suffix; fatalBrandingMessage builds the full text
    // around the error.
    QVERIFY(text.startsWith("致命错误(34)：\""));
    QVERIFY(text.endsWith("\", 程序将退出！"));
    // With no expected error, the quotes must still hold something, so the text is longer than the
    // empty frame.
    if (!errorText.isEmpty())
        QCOMPARE(text, fatalBrandingMessage(errorText));
    else
        QVERIFY(text.size() > QString("致命错误(34)：\"\", 程序将退出！").size());
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
