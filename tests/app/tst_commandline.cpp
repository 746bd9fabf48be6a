/*
 * Runs the built program as a child process with the display variables stripped from its
 * environment, and checks its help, version and unknown-option answers. runWithoutDisplay collects
 * the exit status, the exit code and both output streams into an Outcome. The data-driven slot
 * compares each row against that Outcome and also requires that stderr never mention a display.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// The program's command line answers without any display: over ssh, in
// scripts, on a machine with no desktop.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private:
    struct Outcome
    {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out;
        QString err;
    };

    static Outcome runWithoutDisplay(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing these leaves the child no X11 or Wayland server to find and no forced Qt
        // platform, as on a machine without a desktop.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess p;
        p.setProcessEnvironment(env);
        // The executable is looked up in the folder named by the STATIONER_BUILD_DIR environment
        // variable.
        p.start(qEnvironmentVariable("STATIONER_BUILD_DIR") + QStringLiteral("/stationer"), arguments);
        // A child still running after 30 seconds is killed, so a hung program cannot stall the
        // whole suite.
        if (!p.waitForFinished(30000))
            p.kill();
        return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private Q_SLOTS:
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expectedOut");
        QTest::addColumn<QString>("expectedErr");
        // Expectations are substrings. An empty QString is contained in any text, so a row with an
        // empty expectation puts no demand on that stream.
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--home <DIR>")
                                << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("--version") << QString();
        // STATIONER_VERSION must expand to a string literal so that it joins "stationer " at
        // compile time.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                                   << QStringLiteral("stationer " STATIONER_VERSION) << QString();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour")} << 1 << QString()
                                        << QStringLiteral("Unknown option 'colour'");
    }

    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expectedOut);
        QFETCH(QString, expectedErr);
        const Outcome o = runWithoutDisplay(arguments);
        QCOMPARE(o.status, QProcess::NormalExit);
        QCOMPARE(o.exitCode, exitCode);
        QVERIFY2(o.out.contains(expectedOut), qPrintable(o.out));
        QVERIFY2(o.err.contains(expectedErr), qPrintable(o.err));
        // The match is case-sensitive, so only a lower-case "display" in stderr fails the row.
        QVERIFY2(!o.err.contains(QStringLiteral("display")), qPrintable(o.err));
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
