#include "widgets/LineGridView.h"

#include <QHeaderView>

LineGridView::LineGridView(QWidget *parent) : QTableView(parent)
{
    setTabKeyNavigation(true);
}

bool LineGridView::atEdge(bool next) const
{
    const QAbstractItemModel *m = model();
    const int rows = m ? m->rowCount(rootIndex()) : 0;
    const QHeaderView *columns = horizontalHeader();
    int edgeColumn = -1;
    for (int i = 0; i < columns->count(); ++i) {
        const int visual = next ? columns->count() - 1 - i : i;
        const int logical = columns->logicalIndex(visual);
        if (!isColumnHidden(logical)) {
            edgeColumn = logical;
            break;
        }
    }
    if (rows == 0 || edgeColumn < 0)
        return true;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    return current.row() == (next ? rows - 1 : 0) && current.column() == edgeColumn;
}

bool LineGridView::leaveGrid(bool next)
{
    // The plain widget walk through the dialog's focus chain, as for a
    // table without Tab navigation.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool LineGridView::focusNextPrevChild(bool next)
{
    if (atEdge(next))
        return leaveGrid(next);
    return QTableView::focusNextPrevChild(next);
}

void LineGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an open editor ends the edit with "edit the next item"; at the
    // edge the edit ends there and the focus leaves the grid.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (!tab || !atEdge(next)) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    const bool hadFocus = editor && editor->hasFocus();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hadFocus)
        leaveGrid(next);
}
