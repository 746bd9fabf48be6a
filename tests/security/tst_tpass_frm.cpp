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
        auto *password = dialog.findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(user && password);
        QCOMPARE(user->count(), 1);
        user->setEditText(QStringLiteral("张三"));
        password->setText(QStringLiteral("abc"));
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(Tpass_frm::LoggedIn));
        QCOMPARE(shop.dm->CurrentUserName, QStringLiteral("张三"));
    }

    void leaveButtonDependsOnTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("start-up") << int(LoginLogic::Mode::StartUp) << QStringLiteral("退出") << int(Tpass_frm::EndProgram);
        QTest::newRow("shift change") << int(LoginLogic::Mode::ShiftChange) << QStringLiteral("返回") << int(Tpass_frm::Back);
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
        QTimer::singleShot(0, leave, [leave] { leave->click(); });
        QCOMPARE(dialog.exec(), result);
    }
};

QTEST_MAIN(tst_Tpass_frm)
#include "tst_tpass_frm.moc"
