/*
 * Builds a read-only dialog for one finished document from a SalesDocumentFacts value. The header
 * facts appear as read-only edits, and the goods lines are loaded into a DataGrid by document
 * number. A second tab shows the repair fee, item and remark. print() hands the grid and a few
 * header values to the report template. The dialog reads nothing else from the database, so the
 * facts must be filled in by whoever opens it.
 */
#include "sales/ui/SalesDocumentView.h"

#include "data/TDM_frm.h"
#include "sales/SalesDocument.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each fact is shown in a read-only edit parented to the dialog, so Qt deletes it with the dialog.
QLineEdit *shown(const QString &text, QWidget *parent)
{
    auto *e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    return e;
}

}

SalesDocumentView::SalesDocumentView(TDM_frm &dm, const SalesDocumentFacts &facts, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_facts(facts)
{
    const QString title = facts.repair ? tr("查看维修记录") : tr("查看客户消费");
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("日期："), this), 0, 0);
    // The screen uses ScreenParts' long date format, while print() writes the same date as
    // yyyy-MM-dd.
    fields->addWidget(shown(facts.date.toString(ScreenParts::longDateFormat()), this), 0, 1);
    fields->addWidget(new QLabel(tr("流水号："), this), 0, 2);
    fields->addWidget(shown(facts.number, this), 0, 3);
    fields->addWidget(new QLabel(tr("客户名称："), this), 1, 0);
    fields->addWidget(shown(facts.customerName, this), 1, 1);
    fields->addWidget(new QLabel(tr("经办职员："), this), 1, 2);
    fields->addWidget(shown(facts.staffName, this), 1, 3);
    fields->addWidget(new QLabel(tr("备注："), this), 2, 0);
    fields->addWidget(shown(facts.remark, this), 2, 1, 1, 3);

    m_grid = new DataGrid(this);
    // The first column holds the hidden line id. The name column carries the footer caption for
    // the sums of quantity and subtotal.
    m_grid->setColumns({GridColumn(QStringLiteral("编号")).hide(), GridColumn(QStringLiteral("条形码")),
                        GridColumn(QStringLiteral("商品名称")).footerLabel(QStringLiteral("合计：")),
                        GridColumn(QStringLiteral("型号")), GridColumn(QStringLiteral("规格")),
                        GridColumn(QStringLiteral("描述")), GridColumn(QStringLiteral("计量单位")),
                        GridColumn(QStringLiteral("单价")).money(), GridColumn(QStringLiteral("数量")).sum(),
                        GridColumn(QStringLiteral("小计金额")).money().sum()});
    // With Tab navigation off, Tab leaves the grid instead of walking its cells.
    m_grid->view()->setTabKeyNavigation(false);
    // If the lines cannot be opened, the grid is left without a model and the dialog still opens
    // with the header facts.
    if (auto lines = SalesDocument::openLinesOrReport(dm, dm.dialogs(), facts.number))
        m_grid->setSourceModel(std::move(lines));

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_grid, tr("维修配件销售"));
    auto *repairPage = new QWidget(m_tabs);
    auto *repair = new QFormLayout(repairPage);
    repair->addRow(tr("维修工时费："), shown(facts.repairFee, repairPage));
    repair->addRow(tr("维修项目："), shown(facts.repairItem, repairPage));
    repair->addRow(tr("维修备注："), shown(facts.repairRemark, repairPage));
    m_tabs->addTab(repairPage, tr("维修项目及工时费"));
    // The repair page is always built, but its tab bar is shown only for a repair, so a sale shows
    // just the goods grid, which is the first tab and current by default.
    m_tabs->tabBar()->setVisible(facts.repair);

    m_print = new QPushButton(tr("打印"), this);
    // Neither button is auto-default, so Enter does not fire print or close through the dialog's
    // default-button handling.
    m_print->setAutoDefault(false);
    auto *close = new QPushButton(tr("关闭"), this);
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(title, this));
    layout->addLayout(fields);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(900, 560);

    connect(m_print, &QPushButton::clicked, this, &SalesDocumentView::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_print->setFocus();
}

// Template fields are filled by their names; the date and number get captions prepended. The
// result is printGrid's own.
bool SalesDocumentView::print()
{
    // The document's own print is open to every user, ordinary staff too.
    return printGrid(
        m_dm, *m_grid,
        ReportRequest(QStringLiteral("xf_mxn.rmf"), windowTitle())
            .set(QStringLiteral("Memo10"), m_facts.customerName)
            .set(QStringLiteral("Memo6"), tr("日期：") + m_facts.date.toString(QStringLiteral("yyyy-MM-dd")))
            .set(QStringLiteral("Memo4"), tr("单据号: ") + m_facts.number)
            .set(QStringLiteral("Memo45"), tr("经办人: ") + m_facts.staffName)
            .allowOrdinaryStaff(),
        this);
}
