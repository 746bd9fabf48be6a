/*
 * A list dialog for sales or repair documents. SalesList supplies the columns, the rows with their
 * footer, deletion and the print report, and DataGrid shows them. The range bar's two requests and
 * the opening load all go through showView, which records the view in m_view; print and
 * newDocument later read m_view to choose the date range or to reload. Viewing a row copies its
 * fields into SalesDocumentFacts for SalesDocumentView. The view dialog and the new-document
 * screen run through replaceable runners, so they can be driven without a modal exec.
 */
#include "sales/ui/Txfgl_frm.h"

#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "sales/ui/SalesDocumentScreen.h"
#include "sales/ui/SalesDocumentView.h"
#include "util/Dialogs.h"
#include "util/Money.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示：点鼠标右键可以按“客户”或者“经办职员”过虑。");

}

// The mode is read once from dm.SalesDocumentMode here, so newDocument later setting that field to
// "销售" does not change this screen.
Txfgl_frm::Txfgl_frm(TDM_frm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_list(dm, dm.SalesDocumentMode == QStringLiteral("维修") ? SalesList::Mode::Repair : SalesList::Mode::Sales)
{
    const bool repair = m_list.mode() == SalesList::Mode::Repair;
    setWindowTitle(m_list.title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *tools = new QHBoxLayout;
    m_range = new DateRangeBar(dm.today(), this);
    tools->addWidget(m_range, 1);
    QPushButton *print = ScreenParts::button(tr("打印"), this, tools);
    QPushButton *remove = ScreenParts::button(tr("删除单据"), this, tools);
    QPushButton *newDocument = ScreenParts::button(tr("客户消费"), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    // In repair mode only print and "客户消费" are hidden; delete and exit stay.
    print->setVisible(!repair);
    newDocument->setVisible(!repair);

    m_grid = new DataGrid(this);
    m_grid->setColumns(m_list.columns());
    m_grid->view()->setTabKeyNavigation(false);
    auto *openFilter = new QAction(tr("打开过虑栏"), this);
    auto *closeFilter = new QAction(tr("关闭过虑栏"), this);
    auto *viewAction = new QAction(tr("打印单据"), this);
    m_deleteAction = new QAction(tr("删除单据"), this);
    // With WidgetWithChildrenShortcut, Delete fires only while the focus is in a widget that
    // carries the action (here the grid view), not anywhere in the dialog.
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addActions({openFilter, closeFilter, viewAction, m_deleteAction});

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    m_status = new QLabel(kHint, statusBar);
    statusBar->addWidget(m_status, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(m_list.title(), this));
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addWidget(statusBar);

    // Query shows the picked dates as the Dated view; the "all" request shows the All view.
    connect(m_range, &DateRangeBar::queryRequested, this, [this] { showView(SalesList::View::Dated); });
    connect(m_range, &DateRangeBar::allRequested, this, [this] { showView(SalesList::View::All); });
    connect(openFilter, &QAction::triggered, this, [this] { m_grid->setFilterRowVisible(true); });
    connect(closeFilter, &QAction::triggered, this, [this] { m_grid->setFilterRowVisible(false); });
    connect(viewAction, &QAction::triggered, this, &Txfgl_frm::viewDocument);
    connect(m_grid, &DataGrid::rowActivated, this, &Txfgl_frm::viewDocument);
    connect(m_deleteAction, &QAction::triggered, this, &Txfgl_frm::deleteDocument);
    connect(remove, &QPushButton::clicked, this, &Txfgl_frm::deleteDocument);
    connect(print, &QPushButton::clicked, this, &Txfgl_frm::print);
    connect(newDocument, &QPushButton::clicked, this, &Txfgl_frm::newDocument);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(1100, 620);
    showView(SalesList::View::Opening);
    m_grid->view()->setFocus();
}

void Txfgl_frm::showView(SalesList::View view)
{
    // Opening puts the range bar back to its start before pickedRange is read, so the first load
    // and every reload after a deletion use the same dates.
    if (view == SalesList::View::Opening)
        m_range->reset();
    std::optional<ListRows> rows = m_list.open(view, m_range->pickedRange());
    // When open returns nothing, the grid, m_view and the status text keep their previous
    // contents.
    if (!rows)
        return;
    m_view = view;
    m_grid->setSourceModel(std::move(rows->rows));
    m_grid->setFooterValues(rows->footer);
    // The first row is selected so that viewing and deleting have a target without a click.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
    // The Dated view shows a text built from the picked dates in the status bar; the other views
    // restore the right-click hint.
    m_status->setText(view == SalesList::View::Dated ? SalesList::daysText(m_range->from(), m_range->to()) : kHint);
}

void Txfgl_frm::viewDocument()
{
    if (m_grid->rowCount() == 0) {
        m_dm.dialogs().warning(tr("没有单据可查看！"));
        return;
    }
    // With no current row (-1), the first row is used.
    const int row = std::max(m_grid->currentRow(), 0);
    auto text = [this, row](const char *field) { return m_grid->value(row, QString::fromUtf8(field)).toString(); };
    SalesDocumentFacts facts;
    facts.number = text("流水号");
    facts.date = dateFromSql(m_grid->value(row, QStringLiteral("日期")));
    facts.customerName = text("客户名称");
    facts.staffName = text("经办职员");
    facts.remark = text("备注");
    const Money fee = Money::fromVariant(m_grid->value(row, QStringLiteral("维修工时费")));
    // A row counts as a repair only when its fee is above zero; with a fee of 0 the repair fields
    // stay empty.
    facts.repair = fee > Money();
    if (facts.repair) {
        facts.repairFee = SalesDocument::plainText(fee);
        facts.repairItem = text("维修项目");
        facts.repairRemark = text("维修备注");
    }
    SalesDocumentView view(m_dm, facts, this);
    // A set runner replaces exec, which lets the view be handled without a modal loop.
    if (m_runView)
        m_runView(view);
    else
        view.exec();
}

void Txfgl_frm::deleteDocument()
{
    std::optional<QString> number;
    // An empty grid passes no number, and SalesList::deleteDocument decides how to answer that.
    if (m_grid->rowCount() > 0)
        number = m_grid->value(std::max(m_grid->currentRow(), 0), QStringLiteral("流水号")).toString();
    const Deletion outcome = m_list.deleteDocument(number);
    // Deleted and Stale both reload the Opening view; any other outcome leaves the grid as it is.
    if (outcome == Deletion::Deleted || outcome == Deletion::Stale)
        showView(SalesList::View::Opening);
}

bool Txfgl_frm::print()
{
    // The All view prints the range allData(today). Opening and Dated print the bar's from/to
    // dates.
    const DateRange shown = m_view == SalesList::View::All ? DateRange::allData(m_dm.today())
                                                           : DateRange::between(m_range->from(), m_range->to());
    return printGrid(m_dm, *m_grid, m_list.report(shown), this);
}

void Txfgl_frm::newDocument()
{
    // The shared mode is set to "销售" before the document screen opens, so a new document is always
    // a sale, even when this list shows repairs.
    m_dm.SalesDocumentMode = QStringLiteral("销售");
    if (m_newDocument) {
        m_newDocument();
    } else {
        SalesDocumentScreen screen(m_dm, this);
        screen.exec();
    }
    // Reloading the current view shows a document that has just been added, if its date falls
    // inside that view.
    showView(m_view);
}
