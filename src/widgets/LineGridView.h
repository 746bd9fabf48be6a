#pragma once

#include <QTableView>

// The editable lines of a document (stock-in lines, a goods' extra prices).
// Tab moves from cell to cell as in any table, also out of an open editor,
// but past the last cell it goes on to the next control and Shift+Tab before
// the first cell back to the previous one, so a keyboard user in the lines
// always reaches the fields and buttons around them again.
//
// Read-only lists do not use this: they leave Tab to the dialog altogether
// (setTabKeyNavigation(false)) and move with the arrow keys.
class LineGridView : public QTableView
{
    Q_OBJECT

public:
    explicit LineGridView(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Tab (next) at the last cell, Shift+Tab at the first, or no cell at all.
    bool atEdge(bool next) const;
    bool leaveGrid(bool next);
};
