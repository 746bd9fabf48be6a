/*
 * Drives the two staff password screens on a TestShop database: Tpw_set_frm gives a staff member a
 * login and Tpass_editall_frm changes one. Widgets are found by type, by read-only state or by
 * their text rather than by object name. Each test checks both the users table and the dialogs
 * recorded in shop.dialogs. A stray key press must therefore neither write a row nor raise a
 * prompt.
 */
#include "StaffFixture.h"
#include "security/StaffPasswords.h"
#include "security/ui/Tpass_editall_frm.h"
#include "security/ui/Tpw_set_frm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Returns the first push button whose text equals text exactly, or nullptr when none matches.
QPushButton *button(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The first read-only line edit found is taken as the field that shows the old password's state.
QLineEdit *readOnlyField(QWidget &screen)
{
    for (QLineEdit *e : screen.findChildren<QLineEdit *>())
        if (e->isReadOnly())
            return e;
    return nullptr;
}

// Matches the label text exactly; it is used to tell which staff member the screen currently
// shows.
bool showsLabel(QWidget &screen, const QString &text)
{
    for (QLabel *l : screen.findChildren<QLabel *>())
        if (l->text() == text)
            return true;
    return false;
}

// Sends both Return and keypad Enter, because Qt reports them as different keys and a screen could
// react to either one.
void pressEnterInTheList(QWidget &screen)
{
    auto *list = screen.findChild<QTableWidget *>();
    QVERIFY(list);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
}

}

// The two staff password screens as the administrator drives them.
class tst_PasswordScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One Enter in the list used to give the staff member a login with an
    // empty password.
    void enterInTheAssignListStoresNothing()
    {
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        Tpw_set_frm screen(*shop.dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        pressEnterInTheList(screen);
        QVERIFY(screen.isVisible());
        QVERIFY(shop.dialogs.shown.isEmpty());
        // Still visible, no dialog and no users row: the key press neither accepted the screen nor
        // stored a login.
        QCOMPARE(shop.count(QStringLiteral("users")), 0);

        // "确定" with the password left empty asks; the default answer No stores nothing.
        button(screen, QStringLiteral("确定"))->click();
        // The expected text is taken from StaffPasswords itself, and the dialog is recorded as
        // kind|title|text with an empty title.
        QCOMPARE(
            shop.dialogs.shown,
            QStringList{QStringLiteral("question||") + StaffPasswords::emptyPasswordQuestion(QStringLiteral("张三"))});
        QCOMPARE(shop.count(QStringLiteral("users")), 0);
        QVERIFY(screen.isVisible());
    }

    void enterInTheChangeListChangesNothing()
    {
        TestShop shop;
        const QString stored = PasswordHasher::hash(QStringLiteral("pw"));
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), stored);
        Tpass_editall_frm screen(*shop.dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Setting the category first gives the screen a change it could wrongly store when Enter
        // is pressed.
        screen.findChild<QComboBox *>()->setCurrentText(QStringLiteral("管理人员"));
        pressEnterInTheList(screen);
        QVERIFY(screen.isVisible());
        QVERIFY(shop.dialogs.shown.isEmpty());
        // Category and hash are read in one value; both must be unchanged: 普通职员 and the original
        // hash.
        QCOMPARE(shop.value(QStringLiteral("select leibie || '|' || pw from users")).toString(),
                 QStringLiteral("普通职员|") + stored);
    }

    // Whether a hash is that of the empty password takes a hash run: the row
    // shows at once and the state follows from a worker thread.
    void rowShowsAtOnceAndThePasswordStateFollows()
    {
        // The first staff member has a real password and the second an empty one, so the two rows
        // expect different state texts.
        TestShop shop;
        addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"), PasswordHasher::hash(QStringLiteral("pw")),
                 QStringLiteral("管理人员"));
        addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"), PasswordHasher::hash(QString()));
        Tpass_editall_frm screen(*shop.dm);
        auto *list = screen.findChild<QTableWidget *>();
        auto *category = screen.findChild<QComboBox *>();
        QLineEdit *oldPassword = readOnlyField(screen);
        QVERIFY(list && category && oldPassword);

        QVERIFY(showsLabel(screen, QStringLiteral("张三")));
        QCOMPARE(category->currentText(), QStringLiteral("管理人员"));
        // This is read before any event loop turn, so it must still show the checking text.
        // QTRY_COMPARE then spins the loop until the worker's answer replaces it.
        QCOMPARE(oldPassword->text(), StaffPasswords::passwordCheckingText());
        QTRY_COMPARE(oldPassword->text(), StaffPasswords::passwordSetText());

        list->setCurrentCell(1, 0);
        QVERIFY(showsLabel(screen, QStringLiteral("李四")));
        QCOMPARE(category->currentText(), QStringLiteral("普通职员"));
        QCOMPARE(oldPassword->text(), StaffPasswords::passwordCheckingText());
        QTRY_COMPARE(oldPassword->text(), StaffPasswords::passwordEmptyText());

        // A quick run through the rows ends with the state of the last one.
        list->setCurrentCell(0, 0);
        list->setCurrentCell(1, 0);
        list->setCurrentCell(0, 0);
        // Row 1 would answer "empty" and row 0 "set". If a late answer for row 1 were shown over
        // row 0, the final compare would fail.
        QCOMPARE(oldPassword->text(), StaffPasswords::passwordCheckingText());
        QTRY_COMPARE(oldPassword->text(), StaffPasswords::passwordSetText());
        QVERIFY(shop.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(tst_PasswordScreens)
#include "tst_passwordscreens.moc"
