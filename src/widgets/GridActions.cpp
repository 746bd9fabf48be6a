/*
 * Wires a list screen's export and print buttons to the data layer, with each action handed the
 * grid's model.
 */
#include "widgets/GridActions.h"

#include "data/ExportGrid.h"
#include "data/GridModel.h"
#include "data/TDM_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/ReportPreview.h"

QString exportGrid(Dialogs &dialogs, DataGrid &grid, const QString &defaultFileName)
{
    return ExportGrid(dialogs, grid.model(), defaultFileName);
}

bool printReport(const TDM_frm &dm, GridModel *rows, const ReportRequest &request, QWidget *parent)
{
    std::optional<ListReport> report = prepareReport(dm, rows, request);
    // prepareReport gives nothing when the report is refused, and the preview is then never
    // opened.
    if (!report)
        return false;
    ReportPreview::exec(*report, dm.dialogs(), parent);
    return true;
}

bool printGrid(const TDM_frm &dm, DataGrid &grid, const ReportRequest &request, QWidget *parent)
{
    return printReport(dm, &grid.model(), request, parent);
}
