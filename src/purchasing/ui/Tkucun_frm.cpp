/*
 * Runs the stock screen: a category tree, a sort order and a zero-stock switch shape a StockQuery
 * whose rows fill a grid, while a keyword narrows the rows already loaded. refresh() is the one
 * place that rebuilds the grid, and category, sort and zero-stock changes, the refresh button and
 * line lists that deleted lines all lead back to it. The footer uses the query's totals unless the
 * keyword filter narrows the rows. The toolbar and a right-click menu open the purchase and return
 * screens and the line lists, each modal and built on the stack.
 */
#include "purchasing/ui/Tkucun_frm.h"

#include "data/DbError.h"
#include "data/GridFilterModel.h"
#include "data/TDM_frm.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "purchasing/ui/MovementDetailScreen.h"
#include "purchasing/ui/MovementLineListScreen.h"
#include "purchasing/ui/PurchasingScreens.h"
#include "widgets/ScreenParts.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

// hiddenButtons goes to ScreenParts::hideButtons once every button exists and is connected.
Tkucun_frm::Tkucun_frm(TDM_frm &dm, const QStringList &hiddenButtons, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_query(dm)
{
    setWindowTitle(tr("库存管理"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("库存管理"), this));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    m_purchase = ScreenParts::button(tr("  进货  "), this, tools);
    m_return = ScreenParts::button(tr("退货"), this, tools);
    m_return->setToolTip(tr("点击鼠标右键操作其他"));
    QPushButton *print = ScreenParts::button(tr("打印"), this, tools);
    QPushButton *refreshButton = ScreenParts::button(tr("刷新"), this, tools);
    QPushButton *close = ScreenParts::button(tr("  退出  "), this, tools);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new TzorDBTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("tvGoods"));

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 0, 0, 0);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(new QLabel(tr("全文检索："), right));
    m_search = new QLineEdit(right);
    m_search->setClearButtonEnabled(true);
    searchBar->addWidget(m_search, 1);
    QPushButton *allIn = ScreenParts::button(tr("所有进货明细"), right, searchBar);
    QPushButton *allOut = ScreenParts::button(tr("所有退货明细"), right, searchBar);
    QPushButton *withoutZero = ScreenParts::button(tr("去除零库存商品"), right, searchBar);
    rightLayout->addLayout(searchBar);

    m_grid = new DataGrid(right);
    m_grid->setColumns(StockQuery::columns());
    // Hundreds of thousands of goods: sorted by the database, widths judged on one page.
    m_grid->setSortHandler([this](const QString &field, Qt::SortOrder order) { sortBy(field, order); });
    // Column widths are judged from 200 rows instead of all of them.
    m_grid->view()->horizontalHeader()->setResizeContentsPrecision(200);
    rightLayout->addWidget(m_grid, 1);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->addWidget(splitter, 1);
    layout->addLayout(body, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->addWidget(new QLabel(tr("提示：1、在表格上点击鼠标右键，可以查看该产品的“进货”或者“退货”明细。"
                                      "2、点表格内某产品，再进行“进货”或“退货”操作。"),
                                   m_status));
    layout->addWidget(m_status);

    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(tr("查看进货明细"), this, &Tkucun_frm::purchaseLinesOfGoods);
    m_gridMenu->addAction(tr("查看退货明细"), this, &Tkucun_frm::returnLinesOfGoods);
    QTableView *view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on a row makes it current first, so the menu acts on the clicked goods; on
    // empty space the menu acts on the row already current.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        const QModelIndex at = view->indexAt(pos);
        if (at.isValid())
            m_grid->setCurrentRow(at.row());
        m_gridMenu->popup(view->viewport()->mapToGlobal(pos));
    });
    // "点击鼠标右键操作其他": the same menu on the return button.
    m_return->setContextMenuPolicy(Qt::CustomContextMenu);
    // Here the menu acts on whatever row is current in the grid.
    connect(m_return, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(m_return->mapToGlobal(pos)); });

    connect(m_purchase, &QPushButton::clicked, this, &Tkucun_frm::purchase);
    connect(m_return, &QPushButton::clicked, this, &Tkucun_frm::returnGoods);
    connect(print, &QPushButton::clicked, this, &Tkucun_frm::print);
    connect(refreshButton, &QPushButton::clicked, this, &Tkucun_frm::refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(allIn, &QPushButton::clicked, this, &Tkucun_frm::allPurchaseLines);
    connect(allOut, &QPushButton::clicked, this, &Tkucun_frm::allReturnLines);
    connect(withoutZero, &QPushButton::clicked, this, &Tkucun_frm::leaveOutZeroStock);
    connect(m_search, &QLineEdit::returnPressed, this, &Tkucun_frm::search);
    connect(m_tree, &TzorDBTreeView::nodeChanged, this, &Tkucun_frm::categoryChosen);

    ScreenParts::hideButtons(this, hiddenButtons);

    try {
        // Ordered by ParentID; the member keeps the rows alive because the tree gets only a raw
        // pointer.
        m_categories = TzorDBTreeMan::openRows(dm, QStringLiteral("select * from sptype Order by ParentID"));
        m_tree->OpenTree(m_categories.get(), QStringLiteral("CataID"), tr("全部产品"), true, QStringLiteral("CataName"),
                         QStringLiteral("ParentID"));
    } catch (const DbError &e) {
        reportDbError(dm.dialogs(), e);
    }
    resize(1100, 640);
    refresh();
}

Tkucun_frm::~Tkucun_frm()
{
    m_tree->DBTreeMan()->SetActive(false);
}

void Tkucun_frm::refresh()
{
    try {
        // Totals and rows are both fetched before the footer is set; if totals() throws, the grid
        // keeps its old rows and footer.
        m_totals = m_query.totals();
        m_grid->setSourceModel(m_query.open());
        // The search stays applied to the new rows.
        if (!m_keyword.isEmpty())
            m_grid->setKeyword(m_keyword);
        // The footer goes last because it depends on whether the keyword filter is on.
        updateFooter();
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void Tkucun_frm::updateFooter()
{
    // The totals of the statement hold for all its rows; rows narrowed by
    // the search are summed as shown.
    if (m_grid->filterModel().isFiltering())
        m_grid->computeFooters();
    else
        m_grid->setFooterValues(StockQuery::footerValues(m_totals));
}

void Tkucun_frm::leaveOutZeroStock()
{
    // The zero-stock setting stays in m_query and applies to every later refresh.
    m_query.leaveOutZeroStock();
    refresh();
}

void Tkucun_frm::categoryChosen(const QModelIndex &node)
{
    m_query.setCategories(m_tree->DBTreeMan()->filterKeys(node));
    refresh();
}

void Tkucun_frm::sortBy(const QString &field, Qt::SortOrder order)
{
    // setSortOrder reports whether anything changed, and only then is the query run again.
    if (m_query.setSortOrder(field, order))
        refresh();
}

void Tkucun_frm::search()
{
    // The trimmed keyword is kept so refresh() can apply it again; an empty one clears the grid
    // filter here and leaves refresh() nothing to apply.
    m_keyword = m_search->text().trimmed();
    m_grid->setKeyword(m_keyword);
    updateFooter();
}

QString Tkucun_frm::currentGoods() const
{
    // The "编号" of the current row; callers treat an empty code as no goods chosen.
    return m_grid->currentValue(QStringLiteral("编号")).toString();
}

void Tkucun_frm::purchase()
{
    // mayPurchase is told whether the grid is empty and can stop the screen from opening.
    if (!m_query.mayPurchase(m_grid->rowCount() == 0))
        return;
    Tjinhuo_frm screen(m_dm, m_dm.dialogs(), this);
    connectGoodsChooser(screen, m_dm, m_dm.dialogs());
    screen.exec();
}

void Tkucun_frm::returnGoods()
{
    if (!m_query.mayReturn(m_grid->rowCount() == 0))
        return;
    Ttuihuo_frm screen(m_dm, m_dm.dialogs(), this);
    connectGoodsChooser(screen, m_dm, m_dm.dialogs());
    const QString goods = currentGoods();
    // The current goods, if any, is preset on the return screen.
    if (!goods.isEmpty())
        screen.presetGoods(goods);
    // Each save on the return screen refreshes the stock grid while that screen is still open.
    connect(&screen, &Ttuihuo_frm::saved, this, &Tkucun_frm::refresh);
    screen.exec();
}

void Tkucun_frm::print()
{
    printGrid(m_dm, *m_grid, m_query.report(), this);
}

void Tkucun_frm::allPurchaseLines()
{
    Tjinhuo_m_all_frm lines(m_dm, this);
    lines.exec();
    // The stock grid is read again only when the list reports deleted lines.
    if (lines.linesDeleted())
        refresh();
}

void Tkucun_frm::allReturnLines()
{
    Ttuihuo_m_all_frm lines(m_dm, this);
    lines.exec();
    if (lines.linesDeleted())
        refresh();
}

void Tkucun_frm::purchaseLinesOfGoods()
{
    const QString goods = currentGoods();
    if (goods.isEmpty())
        return;
    // All data up to the data module's today, for the one chosen goods.
    Tjinhuo_m_frm lines(m_dm, goods, DateRange::allData(m_dm.today()), this);
    lines.exec();
}

void Tkucun_frm::returnLinesOfGoods()
{
    const QString goods = currentGoods();
    if (goods.isEmpty())
        return;
    Ttuihuo_m_frm lines(m_dm, goods, DateRange::allData(m_dm.today()), this);
    lines.exec();
}
