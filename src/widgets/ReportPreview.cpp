/*
 * Shows a ListReport in Qt's print preview, with the report rendering every page on
 * paintRequested, and adds save-as-PDF and close actions to the preview's toolbar.
 */
#include "widgets/ReportPreview.h"

#include "data/ListReport.h"
#include "util/Dialogs.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace ReportPreview {

QString saveAsPdf(const ListReport &report, Dialogs &dialogs, const QPageLayout &layout)
{
    int filter = 0;
    QString path =
        dialogs.saveFileName(QObject::tr("另存为PDF"), report.title(), {QObject::tr("PDF 文件(*.PDF)")}, &filter);
    if (path.isEmpty())
        return QString();
    // The suffix is added only when missing in any case, so "a.PDF" stays as typed.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    QString error;
    // A failed write shows the error text and gives an empty path, as a cancelled dialog does.
    if (!report.savePdf(path, layout, &error)) {
        dialogs.error(QObject::tr("保存 PDF 文件时出错：") + error);
        return QString();
    }
    return path;
}

void exec(const ListReport &report, Dialogs &dialogs, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.title());
    printer.setCreator(QStringLiteral("Stationer"));

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *p) { report.render(*p); });
    // Only the first toolbar found gets the actions; without one the preview has neither.
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QObject::tr("另存为PDF"));
        // The page layout is read when the action fires, so page setup changes made in the preview
        // reach the PDF.
        QObject::connect(pdf, &QAction::triggered, &dialog, [&] { saveAsPdf(report, dialogs, printer.pageLayout()); });
        QAction *close = bar->addAction(QObject::tr("关闭"));
        QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
    }
    dialog.resize(1000, 760);
    dialog.exec();
}

}
