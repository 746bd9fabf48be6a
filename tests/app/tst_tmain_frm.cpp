/*
 * Drives the real Tmain_frm through switching between the user and sample databases and through
 * restoring a backup. Program builds a shop in a temporary home, opens the user database through
 * TDM_frm, names the company and runs the window's startup sequence. All the while a timer answers
 * every login dialog as the administrator. ScriptedDialogs records each message and login in
 * order, and the tests compare those lists with the window title, the checked menu entry and the
 * open database path.
 */
#include "app/Branding.h"
#include "app/DatabaseBackup.h"
#include "app/HomeFolder.h"
#include "app/ui/Tmain_frm.h"
#include "data/TDM_frm.h"
#include "security/ui/Tpass_frm.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The "[演示数据]" menu and 恢复数据 on the real main window: caption, radio
// entries, the login dialog and the messages around it.
class tst_Tmain_frm : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the timer, data module and window go before the
    // branding, the recorder and the temporary folder they refer to.
    struct Program
    {
        QTemporaryDir dir;
        QString home;
        ScriptedDialogs dialogs;
        std::unique_ptr<Branding> branding;
        std::unique_ptr<Tmain_frm> window;
        std::unique_ptr<TDM_frm> dm;
        QTimer loginAnswerer;

        Program()
        {
            home = dir.filePath(QStringLiteral("home"));
            QString error;
            // Copies the shipped defaults into the home; branding and database cannot load without
            // them, so failure aborts the test run.
            if (!HomeFolder::prepare(home, HomeFolder::shippedDefaultsPath(), &error))
                qFatal("%s", qPrintable(error));
            branding = std::make_unique<Branding>(LoadBranding(home));
            window = std::make_unique<Tmain_frm>(*branding, dialogs);
            dm = std::make_unique<TDM_frm>(home, dialogs);
            dm->openUserDatabase();
            // A known company name, so the tests can tell the user database from the sample by
            // UserUnitName.
            dm->ExecuteSQL(QStringLiteral("insert into userunit (UserunitName) values ('我的店')"));
            // The window gets its data module before the startup sequence runs.
            window->setDataModule(dm.get());
            // Whenever the login dialog is up, the administrator logs in; the
            // moment is recorded among the messages.
            loginAnswerer.setInterval(10);
            QObject::connect(&loginAnswerer, &QTimer::timeout, [this] {
                // Polls every 10 ms; while no Tpass_frm is the active modal widget the tick does
                // nothing, so the timer can run for the whole test.
                auto *login = qobject_cast<Tpass_frm *>(QApplication::activeModalWidget());
                if (!login)
                    return;
                dialogs.shown << QStringLiteral("login");
                login->findChild<QComboBox *>()->setEditText(QStringLiteral("系统管理员"));
                // Only a direct child line edit is taken; pressing Return in it accepts the
                // dialog.
                auto *password = login->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
                QTest::keyClick(password, Qt::Key_Return);
            });
            loginAnswerer.start();
            // The timer is started first so the login asked for during startup gets answered;
            // startup's messages are then cleared so each test sees only its own.
            window->runStartupSequence(true);
            dialogs.shown.clear();
        }

        // Searches every QAction under the window for this exact text and returns null when none
        // matches.
        QAction *entry(const QString &text) const
        {
            for (QAction *a : window->findChildren<QAction *>())
                if (a->text() == text)
                    return a;
            return nullptr;
        }
        QString sample() const { return dm->sampleDatabasePath(); }
    };

private Q_SLOTS:
    void switchToTheDemonstrationShopAndBack()
    {
        Program p;
        QAction *useSample = p.entry(QStringLiteral("使用演示数据库"));
        QAction *useUser = p.entry(QStringLiteral("使用用户数据库"));
        QVERIFY(useSample && useUser);
        QVERIFY(useUser->isChecked());
        const QString caption = p.branding->caption();
        QCOMPARE(p.window->windowTitle(), caption);

        // Switching to the sample asks for a login again before the information message, and the
        // title gains the learning-mode suffix.
        useSample->trigger();
        QCOMPARE(p.window->windowTitle(), caption + QStringLiteral("  [演示数据, 学习模式]"));
        QCOMPARE(
            p.dialogs.shown,
            (QStringList{QStringLiteral("login"), QStringLiteral("information||当前使用演示数据库, 处于学习模式!")}));
        QVERIFY(useSample->isChecked());
        QCOMPARE(p.dm->databasePath(), p.sample());
        // The sample holds a different company name, showing the sample file is really open.
        QVERIFY(p.dm->UserUnitName != QStringLiteral("我的店"));

        p.dialogs.shown.clear();
        useUser->trigger();
        QCOMPARE(p.window->windowTitle(), caption);
        QCOMPARE(p.dialogs.shown,
                 (QStringList{QStringLiteral("login"), QStringLiteral("information||当前使用用户数据库!")}));
        QVERIFY(useUser->isChecked());
        QCOMPARE(p.dm->UserUnitName, QStringLiteral("我的店"));
    }

    // A missing sample gives one message; 4096 bytes of 'x' that are not a database give two. In
    // both the first is a warning.
    void failedSwitchKeepsTheUserDatabase_data()
    {
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<int>("messages");
        QTest::newRow("missing file") << false << 1;
        QTest::newRow("not a database") << true << 2;
    }

    void failedSwitchKeepsTheUserDatabase()
    {
        QFETCH(bool, corrupt);
        QFETCH(int, messages);
        Program p;
        // The sample is removed in both rows; the corrupt row writes junk in its place.
        QVERIFY(QFile::remove(p.sample()));
        if (corrupt) {
            QFile f(p.sample());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QAction *useSample = p.entry(QStringLiteral("使用演示数据库"));
        useSample->trigger();
        QCOMPARE(p.dialogs.shown.size(), messages);
        // No login is asked for, and the administrator from startup stays logged in.
        QVERIFY(!p.dialogs.shown.contains(QStringLiteral("login")));
        QVERIFY(p.dialogs.shown.first().startsWith(QStringLiteral("warning|")));
        QCOMPARE(p.window->windowTitle(), p.branding->caption());
        QVERIFY(!useSample->isChecked());
        QVERIFY(p.entry(QStringLiteral("使用用户数据库"))->isChecked());
        QCOMPARE(p.dm->databasePath(), p.dm->userDatabasePath());
        // A corrupt file stays where it was; a missing one is not created again.
        QCOMPARE(QFile::exists(p.sample()), corrupt);
        QCOMPARE(p.dm->CurrentUserName, QStringLiteral("系统管理员"));
    }

    // A restore started in the demonstration shop ends in the user database.
    void restoreReopensTheUserDatabase()
    {
        Program p;
        const QString backup = p.dir.filePath(QStringLiteral("backup.db"));
        // The backup is taken before the rename, so restoring it brings back 我的店.
        QVERIFY(DatabaseBackup::copyOpenDatabase(*p.dm, backup).ok);
        p.dm->ExecuteSQL(QStringLiteral("update userunit set UserunitName = '改过的店'"));
        p.entry(QStringLiteral("使用演示数据库"))->trigger();
        p.dialogs.shown.clear();
        // Answers for the next file dialog and question: the backup path, then yes.
        p.dialogs.files.enqueue(backup);
        p.dialogs.answers.enqueue(true);

        p.entry(QStringLiteral("恢复数据"))->trigger();
        // One question, one message, then the login; nothing after it.
        QCOMPARE(p.dialogs.shown.size(), 4);
        QVERIFY(p.dialogs.shown.at(1).startsWith(QStringLiteral("question|恢复数据|")));
        QVERIFY(p.dialogs.shown.at(2).startsWith(QStringLiteral("information|恢复数据|数据已恢复。")));
        QCOMPARE(p.dialogs.shown.at(3), QStringLiteral("login"));
        QCOMPARE(p.window->windowTitle(), p.branding->caption());
        QVERIFY(p.entry(QStringLiteral("使用用户数据库"))->isChecked());
        QCOMPARE(p.dm->databasePath(), p.dm->userDatabasePath());
        // The restored company name shows both that the backup was applied and that the user
        // database is open again.
        QCOMPARE(p.dm->UserUnitName, QStringLiteral("我的店"));
        QCOMPARE(p.dm->CurrentUserName, QStringLiteral("系统管理员"));
    }
};

QTEST_MAIN(tst_Tmain_frm)
#include "tst_tmain_frm.moc"
