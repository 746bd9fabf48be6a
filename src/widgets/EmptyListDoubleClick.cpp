/*
 * Runs an action on a double click over an empty grid. A filter on the view's viewport, where
 * mouse events arrive, consumes the double click only while the grid has no rows; otherwise the
 * event goes on to the view. Because it is parented to the grid, the filter is deleted with it.
 */
#include "widgets/EmptyListDoubleClick.h"

#include "widgets/DataGrid.h"

#include <QEvent>
#include <QTableView>

namespace {

class EmptyListDoubleClick : public QObject
{
public:
    EmptyListDoubleClick(DataGrid *grid, std::function<void()> action)
        : QObject(grid)
        , m_grid(grid)
        , m_action(std::move(action))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && m_grid->rowCount() == 0) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataGrid *m_grid;
    std::function<void()> m_action;
};

}

void onEmptyListDoubleClick(DataGrid *grid, std::function<void()> action)
{
    grid->view()->viewport()->installEventFilter(new EmptyListDoubleClick(grid, std::move(action)));
}
