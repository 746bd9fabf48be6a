#pragma once

#include <QPageLayout>
#include <QString>

class Dialogs;
class ListReport;
class QWidget;

// The preview of a printed list, modal: print, page setup, save as PDF and
// close.
namespace ReportPreview {

void exec(const ListReport &report, Dialogs &dialogs, QWidget *parent = nullptr);

// Asks for a file name and writes the report as PDF; the path, or empty.
QString saveAsPdf(const ListReport &report, Dialogs &dialogs, const QPageLayout &layout);

}
