/*
 * Builds the navigation panel with a title, shows it at 1280 by 740 where layout matters, and
 * drives it by mouse and keyboard. Each button carries its command name in the command property
 * and reports it through commandTriggered. The tests check that there is one button per
 * CommandTable command and that each button sits in a card titled with its group. They also check
 * the Tab order, the opening keys, and arrow moves within and across cards. Because the panel is
 * shown on screen, the test uses QTEST_MAIN rather than the guiless variant.
 */
#include "commands/CommandTable.h"
#include "app/ui/NavigationPanel.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_NavigationPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As the program does at start.
        EnterPressesButton::install(qApp);
    }

    void everyCommandHasOneButtonReportingItsName()
    {
        NavigationPanel panel(QStringLiteral("Stationer"));
        QSignalSpy spy(&panel, &NavigationPanel::commandTriggered);
        const QList<QPushButton *> buttons = panel.commandButtons();
        // Equal sizes plus equal sorted lists mean each command is reported by exactly one button.
        QCOMPARE(buttons.size(), CommandTable::commands().size());
        QStringList reported;
        for (QPushButton *b : buttons) {
            QTest::mouseClick(b, Qt::LeftButton);
            // Each click must add exactly one signal.
            QCOMPARE(spy.size(), reported.size() + 1);
            reported << spy.constLast().at(0).toString();
        }
        QStringList names;
        for (const Command &c : CommandTable::commands())
            names << c.name;
        reported.sort();
        names.sort();
        QCOMPARE(reported, names);
    }

    void buttonsSitInTheirGroupCard()
    {
        NavigationPanel panel(QStringLiteral("Stationer"));
        panel.resize(1280, 740);
        // The panel is shown so its buttons get real geometry; widths are read only after the
        // window is exposed.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (QPushButton *b : panel.commandButtons()) {
            const Command *c = CommandTable::find(b->property("command").toString());
            QVERIFY(c);
            // The card's first label is its group title.
            const auto *card = b->parentWidget();
            const QLabel *title = card->findChild<QLabel *>(QStringLiteral("cardTitle"));
            QVERIFY(title);
            QCOMPARE(title->text(), CommandTable::groupTitle(c->group()));
            // Every label fits its button.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width(), qPrintable(b->text()));
        }
    }

    void everyFunctionIsReachedByKeys()
    {
        NavigationPanel panel(QStringLiteral("Stationer"));
        panel.resize(1280, 740);
        panel.show();
        // Waits for activation, not just exposure, because keyboard focus goes only to an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        const QList<QPushButton *> buttons = panel.commandButtons();
        QSignalSpy spy(&panel, &NavigationPanel::commandTriggered);

        // The first function has the focus when the window opens, and Tab
        // visits every button once, in the groups' order.
        QCOMPARE(QApplication::focusWidget(), buttons.first());
        QList<QPushButton *> visited{buttons.first()};
        // Starts at the second button because the first is already recorded; after the loop the
        // focus is on the last button, so Backtab must land on the one before it.
        for (int i = 1; i < buttons.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << qobject_cast<QPushButton *>(QApplication::focusWidget());
        }
        QCOMPARE(visited, buttons);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), buttons.at(buttons.size() - 2));
        // Moving the focus never triggers a command.
        QCOMPARE(spy.count(), 0);

        // Enter, keypad Enter and Space each open the focused function once.
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> opening{
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
        for (const auto &[key, modifiers] : opening) {
            // Uses the fourth button, so the panel needs at least four.
            QPushButton *b = buttons.at(3);
            b->setFocus(Qt::TabFocusReason);
            // Cleared for each key, so every key must emit exactly once on its own.
            spy.clear();
            QTest::keyClick(b, key, modifiers);
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().at(0).toString(), b->property("command").toString());
        }
    }

    void arrowsMoveToTheNeighbouringButton()
    {
        NavigationPanel panel(QStringLiteral("Stationer"));
        panel.resize(1280, 740);
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        const QList<QPushButton *> buttons = panel.commandButtons();
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            return qobject_cast<QPushButton *>(QApplication::focusWidget());
        };
        const auto groupOf = [](const QPushButton *b) {
            return CommandTable::find(b->property("command").toString())->group();
        };
        // Inside the first card: two buttons a row.
        buttons.first()->setFocus(Qt::TabFocusReason);
        // In the first card buttons 0 and 1 form the top row and 2 and 3 the next: Right goes 0 to
        // 1, Down 1 to 3, Left 3 to 2, and Up 2 to 0.
        QCOMPARE(press(Qt::Key_Right), buttons.at(1));
        QCOMPARE(press(Qt::Key_Down), buttons.at(3));
        QCOMPARE(press(Qt::Key_Left), buttons.at(2));
        QCOMPARE(press(Qt::Key_Up), buttons.at(0));
        // Nothing above or left of the first button: the focus stays.
        QCOMPARE(press(Qt::Key_Up), buttons.at(0));
        QCOMPARE(press(Qt::Key_Left), buttons.at(0));
        // Right of a card's right column is the next card on the same row.
        press(Qt::Key_Right);
        QPushButton *next = press(Qt::Key_Right);
        QCOMPARE(groupOf(next), CommandTable::groups().at(1));
        QCOMPARE(next->y(), buttons.at(1)->y());
        // Down from the first card's last row is the card below it.
        buttons.at(0)->setFocus(Qt::TabFocusReason);
        QPushButton *b = buttons.at(0);
        // Presses Down until the group changes, capped at 20 presses so a Down that never leaves
        // the card still ends the loop; at this size the card below the first holds group 4.
        for (int i = 0; i < 20 && groupOf(b) == groupOf(buttons.at(0)); ++i)
            b = press(Qt::Key_Down);
        QCOMPARE(groupOf(b), CommandTable::groups().at(4));
    }
};

QTEST_MAIN(tst_NavigationPanel)
#include "tst_navigationpanel.moc"
