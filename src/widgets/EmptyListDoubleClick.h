#pragma once

#include <functional>

class DataGrid;

// A double-click on a grid with no rows reaches no row, so DataGrid's
// rowActivated never comes; the list screens answer it with "没有数据"
// through the same action as a double-click on a row:
//
//   onEmptyListDoubleClick(m_grid, [this] { chooseCurrent(); });
void onEmptyListDoubleClick(DataGrid *grid, std::function<void()> action);
