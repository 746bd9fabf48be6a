#pragma once

#include "data/ListReport.h"

#include <QString>

class DataGrid;
class Dialogs;
class GridModel;
class TDM_frm;
class QWidget;

// The "导出" and "打印" of a list screen, each one call.
//
//   connect(exportButton, &QPushButton::clicked, this, [this] { exportGrid(m_dm.dialogs(), *m_grid, tr("客户消费明细")); });
//   connect(printButton, &QPushButton::clicked, this, [this] {
//       printGrid(m_dm, *m_grid, ReportRequest(u"chanpin_list.rmf"_s, tr("产品资料"))
//                                    .company(m_dm, u"Memo16"_s).printDate(m_dm, u"Memo17"_s), this);
//   });

// ExportGrid over the grid's rows as shown and its visible columns.
QString exportGrid(Dialogs &dialogs, DataGrid &grid, const QString &defaultFileName = QString());

// Refusal, template, texts, then the preview. False when nothing was shown
// but a message.
bool printGrid(const TDM_frm &dm, DataGrid &grid, const ReportRequest &request, QWidget *parent);
// The same for a report without a grid on screen (rows may be null).
bool printReport(const TDM_frm &dm, GridModel *rows, const ReportRequest &request, QWidget *parent);
