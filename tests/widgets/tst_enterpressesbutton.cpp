// Enter on a focused push button presses it exactly once, whatever Qt's own
// default-button rules would do with the key.

#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

enum class Setup { PlainButton, AutoDefaultButton, OtherButtonIsDefault, OutsideADialog };

// A window with a field and two buttons; `pressed` is the one the user is on.
struct Window
{
    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    QPushButton *pressed = nullptr;
    QPushButton *other = nullptr;

    explicit Window(Setup setup)
    {
        // A plain QWidget leaves out QDialog's own handling of Enter; the other three setups need
        // a dialog for autoDefault and default to matter.
        if (setup == Setup::OutsideADialog)
            window = std::make_unique<QWidget>();
        else
            window = std::make_unique<QDialog>();
        auto *layout = new QHBoxLayout(window.get());
        field = new QLineEdit(window.get());
        pressed = new QPushButton(QStringLiteral("删除"), window.get());
        other = new QPushButton(QStringLiteral("保存"), window.get());
        layout->addWidget(field);
        layout->addWidget(pressed);
        layout->addWidget(other);
        switch (setup) {
        case Setup::PlainButton:
            // As the screens build them: Enter in a field must not save.
            pressed->setAutoDefault(false);
            other->setAutoDefault(false);
            break;
        case Setup::AutoDefaultButton:
            // With autoDefault on, a focused button in a dialog becomes the default, so Qt would
            // also press it on Enter; the test still expects exactly one click.
            pressed->setAutoDefault(true);
            other->setAutoDefault(true);
            break;
        case Setup::OtherButtonIsDefault:
            pressed->setAutoDefault(false);
            other->setAutoDefault(false);
            // Here Qt would send Enter to other, the default, so a click counted on pressed and
            // none on other shows the focused button won.
            other->setDefault(true);
            break;
        case Setup::OutsideADialog:
            break;
        }
    }
};

}

// Registers Setup with Qt's meta-type system so the data table can store it in its columns and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Setup)

class tst_EnterPressesButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test function, so the filter stays installed on the application for
    // every row below.
    void initTestCase()
    {
        EnterPressesButton::install(qApp);
        EnterPressesButton::install(qApp);   // a second install adds nothing
    }

    void enterPressesTheFocusedButtonOnce_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Each of the four setups is paired with three keys, giving twelve rows that all expect
        // one click per key press.
        const QList<std::pair<const char *, Setup>> setups{{"plain", Setup::PlainButton},
                                                           {"auto default", Setup::AutoDefaultButton},
                                                           {"other is default", Setup::OtherButtonIsDefault},
                                                           {"main window", Setup::OutsideADialog}};
        for (const auto &[name, setup] : setups) {
            // Keypad Enter arrives with KeypadModifier as a real keypad key does; Space is the
            // button's own key, so its row checks that the filter adds no second click to it.
            QTest::addRow("%s, Return", name) << setup << int(Qt::Key_Return) << int(Qt::NoModifier);
            QTest::addRow("%s, keypad Enter", name) << setup << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
            QTest::addRow("%s, Space", name) << setup << int(Qt::Key_Space) << int(Qt::NoModifier);
        }
    }

    void enterPressesTheFocusedButtonOnce()
    {
        QFETCH(Setup, setup);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The spies are made before show so that no click is missed.
        Window w(setup);
        QSignalSpy pressed(w.pressed, &QPushButton::clicked);
        QSignalSpy other(w.other, &QPushButton::clicked);
        w.window->show();
        // Key clicks need an active window; without this wait, focus and the counts below could
        // depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.pressed->setFocus(Qt::TabFocusReason);
        // If focus had landed elsewhere, the key would go to another widget and the counts would
        // prove nothing.
        QCOMPARE(QApplication::focusWidget(), w.pressed);
        QTest::keyClick(w.pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(other.count(), 0);
        // A dialog default-button action could accept and hide the window, which would also make
        // the second click meaningless.
        QVERIFY(w.window->isVisible());
        // Twice is twice.
        QTest::keyClick(w.pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(other.count(), 0);
    }

    void otherKeysAndFieldsAreLeftAlone()
    {
        Window w(Setup::OtherButtonIsDefault);
        QSignalSpy pressed(w.pressed, &QPushButton::clicked);
        QSignalSpy other(w.other, &QPushButton::clicked);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        w.pressed->setFocus(Qt::TabFocusReason);
        // A held key does not repeat the press, and Ctrl+Enter is not Enter.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        // The last constructor argument marks the event as auto-repeat; QTest::keyClick gives no
        // way to set that flag, so the event is built by hand and sent straight to the button.
        QApplication::sendEvent(w.pressed, &repeat);
        QTest::keyClick(w.pressed, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(pressed.count(), 0);
        // Enter in a field is the dialog's business: here its default button.
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_Return);
        QCOMPARE(pressed.count(), 0);
        // Other gets the click because it is this setup's default button, while the focused field
        // is left to the dialog.
        QCOMPARE(other.count(), 1);
    }

    void buttonThatClosesItsDialogIsPressedOnce()
    {
        QDialog dialog;
        auto *layout = new QHBoxLayout(&dialog);
        auto *ok = new QPushButton(QStringLiteral("确定"), &dialog);
        // As the default the button would be pressed by the dialog as well, and it accepts the
        // dialog inside its own click handler.
        ok->setDefault(true);
        layout->addWidget(ok);
        int presses = 0;
        // The lambda captures presses and dialog by reference; both are locals that outlive the
        // connection, which has dialog as its context.
        connect(ok, &QPushButton::clicked, &dialog, [&] {
            ++presses;
            dialog.accept();
        });
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(presses, 1);
        QCOMPARE(finished.count(), 1);
        // Accepted rather than Rejected shows the close came from the click handler and not from
        // some other dialog key.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN creates the QApplication that qApp refers to in initTestCase.
QTEST_MAIN(tst_EnterPressesButton)
#include "tst_enterpressesbutton.moc"
