// Document lines by keyboard: Tab walks the cells and leaves the grid at its
// ends, also from an open editor.

#include "widgets/LineGridView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// A field, two lines of three cells (the middle column hidden, the last one
// read-only) and a button, in that Tab order.
struct Screen
{
    // Declared first so it exists when the member initializers below give it as parent; the child
    // widgets are deleted with it.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    LineGridView *grid = new LineGridView(&window);
    QPushButton *after = new QPushButton(QStringLiteral("确定"), &window);
    // Two rows of four logical columns; setModel does not take ownership, so the Screen keeps it.
    QStandardItemModel lines{2, 4};

    Screen()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c) {
                // The text is row then column, e.g. "12" for row 1, column 2, so each value names
                // its cell.
                auto *item = new QStandardItem(QStringLiteral("%1%2").arg(r).arg(c));
                if (c == 3)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                lines.setItem(r, c, item);
            }
        }
        grid->setModel(&lines);
        // With logical 1 hidden, each row shows three cells.
        grid->setColumnHidden(1, true);
        // The last visual column is logical 2; logical 3 moves to the front.
        grid->horizontalHeader()->moveSection(3, 0);
    }

    // Indices are logical, so they stay the same whatever the header's visual order is.
    QModelIndex cell(int row, int column) const { return lines.index(row, column); }
};

}

class tst_LineGridView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabWalksTheCellsThenLeaves()
    {
        Screen s;
        s.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.grid->setFocus();
        // Logical column 3 is visually first, so the walk starts at the first cell of row 0.
        s.grid->setCurrentIndex(s.cell(0, 3));
        // Visual order: 3, 0, 2 (1 hidden).
        const QList<QModelIndex> walk{s.cell(0, 0), s.cell(0, 2), s.cell(1, 3), s.cell(1, 0), s.cell(1, 2)};
        // Each Tab goes to whatever has focus, since an open editor may hold it; the read-only
        // column 3 is still a stop, and row 0's last cell leads to row 1's first.
        for (const QModelIndex &expected : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(s.grid->currentIndex(), expected);
            QVERIFY(s.grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == s.grid);
        }
        // The sixth Tab starts from the last visual cell, (1, 2), so focus leaves the grid while
        // the current index stays put.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.after);
        QCOMPARE(s.grid->currentIndex(), s.cell(1, 2));

        // And back: Shift+Tab into the grid, through it, and out before the first cell.
        s.grid->setFocus(Qt::BacktabFocusReason);
        // Cell (0, 0) is visually second, so one Backtab moves to (0, 3) inside the grid and a
        // second one leaves it.
        s.grid->setCurrentIndex(s.cell(0, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(s.grid->currentIndex(), s.cell(0, 3));
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.before);
    }

    void tabInAnOpenEditorLeavesAtTheEnds_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab after the last cell") << true;
        QTest::newRow("Shift+Tab before the first cell") << false;
    }

    void tabInAnOpenEditorLeavesAtTheEnds()
    {
        QFETCH(bool, forward);
        Screen s;
        // Editable edge cells on both sides.
        s.grid->horizontalHeader()->moveSection(0, 3);
        // The move takes visual 0 back to visual 3 and restores the order 0, 1, 2, 3; with 1 and 3
        // hidden, only 0 and 2 remain, both editable, so the ends are (0, 0) and (1, 2).
        s.grid->setColumnHidden(3, true);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        const QModelIndex edge = forward ? s.cell(1, 2) : s.cell(0, 0);
        s.grid->setFocus();
        s.grid->setCurrentIndex(edge);
        // The standard delegate edits strings in a QLineEdit, and the cast checks for it.
        s.grid->edit(edge);
        auto *editor = qobject_cast<QLineEdit *>(s.grid->indexWidget(edge));
        QVERIFY(editor);
        QCOMPARE(QApplication::focusWidget(), editor);
        editor->selectAll();
        // After selectAll, the typed text replaces the cell's old value.
        QTest::keyClicks(editor, QStringLiteral("42"));
        QTest::keyClick(editor, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), forward ? static_cast<QWidget *>(s.after) : s.before);
        // The typed value is kept and the editor gone.
        QCOMPARE(edge.data().toString(), QStringLiteral("42"));
        // QTRY_VERIFY keeps processing events until the editor is gone, so a removal that happens
        // after the key event returns still passes.
        QTRY_VERIFY(!s.grid->indexWidget(edge));
        QCOMPARE(s.grid->currentIndex(), edge);
    }

    void emptyGridIsOneTabStop()
    {
        Screen s;
        // All rows are removed but the columns stay, so the grid has nothing to walk and must
        // still take focus once each way.
        s.lines.removeRows(0, 2);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.before->setFocus();
        QTest::keyClick(s.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QTest::keyClick(s.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.after);
        QTest::keyClick(s.after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.grid);
        QTest::keyClick(s.grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s.before);
    }
};

QTEST_MAIN(tst_LineGridView)
#include "tst_linegridview.moc"
