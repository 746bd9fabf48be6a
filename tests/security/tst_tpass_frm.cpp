/*
 * Exercises the Tpass_frm login dialog over a LoginLogic on a TestShop. Escape and close() leave
 * it open, and only a successful login or a leave button ends it. Enter in the name box only moves
 * focus, while Enter in the password box submits exactly once. Each login mode gets its own leave
 * button and result. The Down key walks the staff names. The shop records every message box, so
 * tests can count warnings without any real dialog appearing.
 */
#include "StaffFixture.h"
#include "security/ui/Tpass_frm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_Tpass_frm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The dialog must stay visible after Escape and after a plain close(). A right name and
    // password submitted with Return then hide it with the LoggedIn result and set the shop's
    // current user.
    void onlyALoginOrItsButtonsCloseTheDialog()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), PasswordHasher::hash(QStringLiteral("abc")));
        LoginLogic logic(*shop.dm, LoginLogic::Mode::StartUp);
        Tpass_frm dialog(logic, QImage());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());

        auto *user = dialog.findChild<QComboBox *>();
        // An editable QComboBox has its own QLineEdit child, so a recursive search could return
        // that editor. Limiting the search to direct children finds the password field instead.
        auto *password = dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(user && password);
        // One staff member was added, so the name list holds exactly one entry.
        QCOMPARE(user->count(), 1);
        user->setEditText(QStringLiteral("张三"));
        password->setText(QStringLiteral("abc"));
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(Tpass_frm::LoggedIn));
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("张三"));
    }

    // Enter in the password field runs "确定" once: three wrong passwords
    // typed with Enter give three messages, and only the third ends the
    // program. Enter in the user name box only moves on.
    void wrongPasswordsTypedWithEnter_data()
    {
        // Each mode is tried with both Return and keypad Enter; keypad Enter is sent with
        // KeypadModifier, as a real keypad key would be.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("start-up, Return")
            << int(LoginLogic::Mode::StartUp) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("start-up, keypad Enter")
            << int(LoginLogic::Mode::StartUp) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("shift change, Return")
            << int(LoginLogic::Mode::ShiftChange) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("shift change, keypad Enter")
            << int(LoginLogic::Mode::ShiftChange) << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void wrongPasswordsTypedWithEnter()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), PasswordHasher::hash(QStringLiteral("abc")));
        LoginLogic logic(*shop.dm, LoginLogic::Mode(mode));
        Tpass_frm dialog(logic, QImage());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *user = dialog.findChild<QComboBox *>();
        auto *password = dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(user && password);
        // Focus starts in the user name box.
        QCOMPARE(dialog.focusWidget(), user);

        // Enter in the empty user name box tries nothing.
        QTest::keyClick(user, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Enter in the empty name box moves focus to the password field and records no message.
        QCOMPARE(dialog.focusWidget(), password);
        QVERIFY(shop.dialogs.shown.isEmpty());
        // Focus goes back to the name box so the next Enter shows that a filled-in name also only
        // moves on, still without a message.
        user->setFocus();
        user->setEditText(QStringLiteral("张三"));
        QTest::keyClick(user, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dialog.focusWidget(), password);
        QVERIFY(shop.dialogs.shown.isEmpty());

        // Each pass types a new wrong password and submits it. After pass n, exactly n identical
        // warnings are recorded and logic.presses() is n, which proves that one Enter ran the OK
        // action once. For example, after pass 2 there are two warnings and the dialog is still
        // shown; pass 3 closes it.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QTest::keyClicks(password, QStringLiteral("wrong%1").arg(attempt));
            QTest::keyClick(password, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(shop.dialogs.shown,
                     QStringList(attempt, QStringLiteral("warning||") + LoginLogic::wrongPasswordText()));
            QCOMPARE(logic.presses(), attempt);
            QCOMPARE(dialog.isVisible(), attempt < 3);
        }
        // The third failure ends with EndProgram, and no user was logged in.
        QCOMPARE(dialog.result(), int(Tpass_frm::EndProgram));
        QVERIFY(shop.dm->CurrentUserName.isEmpty());
    }

    // Starting from an empty name box, the first Down selects the first staff name and the second
    // moves to the next name in list order.
    void downInTheEmptyNameBoxShowsTheFirstName()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), QStringLiteral("a"));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"), QStringLiteral("b"));
        LoginLogic logic(*shop.dm, LoginLogic::Mode::StartUp);
        Tpass_frm dialog(logic, QImage());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *user = dialog.findChild<QComboBox *>();
        QVERIFY(user);
        QCOMPARE(user->currentText(), QString());
        QTest::keyClick(user, Qt::Key_Down);
        QCOMPARE(user->currentText(), QStringLiteral("张三"));
        QTest::keyClick(user, Qt::Key_Down);
        QCOMPARE(user->currentText(), QStringLiteral("李四"));
    }

    void leaveButtonDependsOnTheMode_data()
    {
        // Each row gives a mode, the caption of that mode's leave button and the result that
        // button must return: EndProgram for start-up, Back for shift change.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("start-up") << int(LoginLogic::Mode::StartUp) << QStringLiteral("退出")
                                  << int(Tpass_frm::EndProgram);
        QTest::newRow("shift change") << int(LoginLogic::Mode::ShiftChange) << QStringLiteral("返回")
                                      << int(Tpass_frm::Back);
    }

    void leaveButtonDependsOnTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(int, result);
        TestShop shop;
        LoginLogic logic(*shop.dm, LoginLogic::Mode(mode));
        Tpass_frm dialog(logic, QImage());
        QPushButton *leave = nullptr;
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->text() == button)
                leave = b;
        QVERIFY(leave);
        // exec() blocks in its own event loop, so the click is queued on a zero-delay timer and
        // runs once that loop has started. exec() then returns the result the button set. Passing
        // the button as context drops the call if the button is destroyed first.
        QTimer::singleShot(0, leave, [leave] { leave->click(); });
        QCOMPARE(dialog.exec(), result);
    }
};

QTEST_MAIN(tst_Tpass_frm)
#include "tst_tpass_frm.moc"
