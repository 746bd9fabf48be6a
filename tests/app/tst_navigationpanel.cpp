#include "app/CommandTable.h"
#include "app/ui/NavigationPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_NavigationPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCommandHasOneButtonReportingItsName()
    {
        NavigationPanel panel(QStringLiteral("Stationer"));
        QSignalSpy spy(&panel, &NavigationPanel::commandTriggered);
        const QList<QPushButton *> buttons = panel.commandButtons();
        QCOMPARE(buttons.size(), CommandTable::commands().size());
        QStringList reported;
        for (QPushButton *b : buttons) {
            QTest::mouseClick(b, Qt::LeftButton);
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
};

QTEST_MAIN(tst_NavigationPanel)
#include "tst_navigationpanel.moc"
