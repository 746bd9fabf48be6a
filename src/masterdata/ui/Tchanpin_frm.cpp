/*
 * Shows the goods catalogue, either as a management window or as a chooser of one goods. A
 * category tree on the left is passed to m_catalog, a barcode box and a keyword box search the
 * list, and the catalogue's list model is shown in the grid. Most actions first ask m_catalog for
 * the current row's goods and stop when nothing comes back. Edit dialogs that were accepted lead
 * to refreshKeeping, which reloads the list and selects the goods again by code. In a chooser,
 * activating a row passes the goods to m_onChosen, whose AfterChoice decides whether the window
 * closes. A zero-interval timer fills the keyword index in slices after the rows appear.
 */
#include "masterdata/ui/Tchanpin_frm.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/CategoryTreeMenu.h"
#include "masterdata/ui/Tedit_cp_frm.h"
#include "masterdata/ui/TfrmSelectCatalog.h"
#include "masterdata/ui/Tlishijiage_frm.h"
#include "masterdata/ui/Tnew_cp_frm.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "util/Dialogs.h"
#include "data/ExportGrid.h"
#include "widgets/DataGrid.h"
#include "widgets/EmptyListDoubleClick.h"
#include "widgets/GridActions.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QTimer>

namespace {

// Only a chooser shows this hint; the management window starts with an empty status line.
const QString kChooserHint = QStringLiteral("双击鼠标左键或者单击鼠标右键点[选定]进行选择");

// The grid's columns, in the list's order.
QList<GridColumn> goodsColumns()
{
    // The field names must match the list model's, because the sort handler looks them up through
    // GoodsListModel::fieldName. The name column's footer holds the count that listChanged
    // supplies. The last field is PosDiscount, shown under its own title.
    return {GridColumn(QStringLiteral("编号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("产品名称")).count(),
            GridColumn(QStringLiteral("名称拼音简码")).hide(),
            GridColumn(QStringLiteral("条形码")),
            GridColumn(QStringLiteral("型号")),
            GridColumn(QStringLiteral("规格")),
            GridColumn(QStringLiteral("描述")),
            GridColumn(QStringLiteral("计量单位")),
            GridColumn(QStringLiteral("进价")).money().hide(),
            GridColumn(QStringLiteral("参考销售价格")).money(),
            GridColumn(QStringLiteral("备注")).hide(),
            GridColumn(QStringLiteral("PosDiscount"), QStringLiteral("折扣率"))};
}

}

// The plain constructor opens the catalogue for management, with no choice handler.
Tchanpin_frm::Tchanpin_frm(TDM_frm &dm, Dialogs &dialogs, QWidget *parent)
    : Tchanpin_frm(dm, dialogs, GoodsPurpose::Catalogue, nullptr, parent)
{}

Tchanpin_frm::Tchanpin_frm(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose, GoodsChosenHandler onChosen,
                           QWidget *parent)
    : QDialog(parent)
    , m_catalog(dm, dialogs, purpose)
    , m_onChosen(std::move(onChosen))
{
    setWindowTitle(tr("产品"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // build() connects to the list's modelReset before refresh() loads it. listChanged is also
    // called directly, so the footer and the first row are set even without a reset. The window is
    // not yet visible, so search preparation waits for showEvent.
    build();
    m_catalog.refresh();
    listChanged();
    // A chooser is opened to find one goods: what is typed first is the
    // search (Enter searches, Tab goes on to the list), not a toolbar key.
    if (isChooser())
        m_keyword->setFocus();
}

Tchanpin_frm::~Tchanpin_frm() = default;

// Runs a modal chooser and returns the goods picked, or nothing when the window closes without a
// choice. The handler closes the chooser after the first choice, and chosen outlives exec()
// because both live in this call.
std::optional<GoodsRecord> Tchanpin_frm::chooseGoods(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose,
                                                     QWidget *parent)
{
    std::optional<GoodsRecord> chosen;
    Tchanpin_frm chooser(
        dm, dialogs, purpose,
        [&chosen](const GoodsRecord &goods) {
            chosen = goods;
            return AfterChoice::CloseChooser;
        },
        parent);
    chooser.exec();
    return chosen;
}

void Tchanpin_frm::build()
{
    const GoodsPurpose purpose = m_catalog.purpose();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = new QLabel(isChooser() ? tr("选择产品") : tr("产品资料管理"), this);
    QFont big = m_header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_header->setFont(big);
    m_header->setContentsMargins(12, 8, 12, 8);
    m_header->setAlignment(isChooser() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    m_header->setAutoFillBackground(true);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, QColor(0xdd, 0xe8, 0xf6));
    m_header->setPalette(headerPalette);
    outer->addWidget(m_header);

    // --- toolbar
    m_toolBar = new QWidget(this);
    auto *tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(8, 4, 8, 4);
    auto button = [this, tools](const QString &text) {
        auto *b = new QPushButton(text, m_toolBar);
        // With autoDefault off, no tool button becomes the dialog's default, so Enter does not
        // press one.
        b->setAutoDefault(false);
        tools->addWidget(b);
        return b;
    };
    QPushButton *add = button(tr("  新增  "));
    QPushButton *edit = button(tr("  修改  "));
    edit->setToolTip(tr("点击鼠标右键操作其他"));
    QPushButton *remove = button(tr("  删除  "));
    QPushButton *print = button(tr("打印"));
    QPushButton *exportButton = button(tr("导出"));
    QPushButton *close = button(tr("退出"));
    tools->addStretch(1);
    outer->addWidget(m_toolBar);
    connect(add, &QPushButton::clicked, this, &Tchanpin_frm::addGoods);
    connect(edit, &QPushButton::clicked, this, &Tchanpin_frm::editGoods);
    connect(remove, &QPushButton::clicked, this, &Tchanpin_frm::deleteGoods);
    connect(print, &QPushButton::clicked, this, &Tchanpin_frm::printList);
    connect(exportButton, &QPushButton::clicked, this, &Tchanpin_frm::exportList);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The sales, customer-return and supplier-return choosers only choose.
    if (purpose != GoodsPurpose::Catalogue && purpose != GoodsPurpose::Purchase)
        m_toolBar->hide();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter, 1);

    // --- category tree
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 0, 4);
    auto *treeTitle = new QLabel(tr("产品分类"), left);
    treeTitle->setAlignment(Qt::AlignCenter);
    treeTitle->setFrameShape(QFrame::StyledPanel);
    treeTitle->setMinimumHeight(treeTitle->sizeHint().height() + 6);
    m_treeTitle = treeTitle;
    // The purchase chooser hides only the tree's title; the tree itself stays.
    if (purpose == GoodsPurpose::Purchase)
        m_treeTitle->hide();
    m_tree = new TzorDBTreeView(left);
    m_tree->setObjectName(QStringLiteral("tvGoods"));
    m_treeMenu = new CategoryTreeMenu(m_catalog.dm(), m_tree);
    auto *treeHint = new QLabel(tr("提示：点鼠标右键操作分类。"), left);
    treeHint->setWordWrap(true);
    leftLayout->addWidget(m_treeTitle);
    leftLayout->addWidget(m_tree, 1);
    leftLayout->addWidget(treeHint);
    // Selecting a node hands the tree's manager and that node to m_catalog.
    connect(m_tree, &TzorDBTreeView::nodeChanged, this,
            [this](const QModelIndex &node) { m_catalog.categorySelected(*m_tree->DBTreeMan(), node); });

    // --- search bar and grid
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    auto *search = new QHBoxLayout;
    m_barcode = new QLineEdit(right);
    m_keyword = new QLineEdit(right);
    m_barcode->setClearButtonEnabled(true);
    m_keyword->setClearButtonEnabled(true);
    search->addWidget(new QLabel(tr("条形码："), right));
    search->addWidget(m_barcode, 1);
    search->addSpacing(16);
    search->addWidget(new QLabel(tr("或者全文检索："), right));
    search->addWidget(m_keyword, 2);
    rightLayout->addLayout(search);
    // Both boxes are filtered so that Enter runs their own search in eventFilter instead of
    // reaching the dialog.
    m_barcode->installEventFilter(this);
    m_keyword->installEventFilter(this);

    m_grid = new DataGrid(right);
    m_grid->setColumns(goodsColumns());
    m_grid->setSourceModel(&m_catalog.list());
    // The list is sorted by the database, not in memory.
    m_grid->setSortHandler([this](const QString &field, Qt::SortOrder order) {
        // Maps the grid's field name back to a model column, ignoring case. A field that is not
        // found sorts nothing. Example: a click on the 进价 header finds that column's index and
        // asks the list to sort by it.
        for (int c = 0; c < GoodsListModel::ColumnCount; ++c) {
            if (GoodsListModel::fieldName(c).compare(field, Qt::CaseInsensitive) == 0) {
                m_catalog.list().sort(c, order);
                return;
            }
        }
    });
    // Column widths are judged on the rows of one page, not on a thousand.
    m_grid->view()->horizontalHeader()->setResizeContentsPrecision(GoodsListModel::PageSize);
    rightLayout->addWidget(m_grid, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    // The right pane takes all extra width; 220 and 900 are the starting widths of the tree and
    // the grid.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 900});

    // In the management window, activating a row edits it instead (see chooseCurrent).
    connect(m_grid, &DataGrid::rowActivated, this, &Tchanpin_frm::chooseCurrent);
    // A double-click reaches no row on an empty list; it says "没有数据" as the other lists do.
    onEmptyListDoubleClick(m_grid, [this] { chooseCurrent(); });

    // --- grid menu; also on a right click on "修改"
    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(tr("选定"), this, &Tchanpin_frm::chooseCurrent);
    m_gridMenu->addAction(tr("查看历史销售价格"), this, &Tchanpin_frm::showSalesHistory);
    m_gridMenu->addAction(tr("查看历史进货价格"), this, &Tchanpin_frm::showPurchaseHistory);
    m_gridMenu->addAction(tr("更改类别"), this, &Tchanpin_frm::changeCategory);
    QTableView *view = m_grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        // A right click on a row makes that row current first, so the menu acts on the row under
        // the pointer; on empty space the current row stays.
        const QModelIndex at = view->indexAt(pos);
        if (at.isValid())
            setCurrentRow(at.row());
        m_gridMenu->popup(view->viewport()->mapToGlobal(pos));
    });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint &pos) { m_gridMenu->popup(edit->mapToGlobal(pos)); });

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_statusText = new QLabel(isChooser() ? kChooserHint : QString(), m_status);
    m_status->addWidget(m_statusText, 1);
    outer->addWidget(m_status);

    // Every reload resets the footer and the first row. Search preparation restarts only while the
    // window is shown, because otherwise showEvent starts it.
    connect(&m_catalog.list(), &QAbstractItemModel::modelReset, this, [this] {
        listChanged();
        if (isVisible())
            prepareSearchWhenIdle();
    });
    openTree();
    resize(1100, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Tchanpin_frm::openTree()
{
    try {
        // The category rows are kept in m_treeRows for the tree to read. A database error is
        // shown, and the window still opens.
        m_treeRows = TzorDBTreeMan::openRows(m_catalog.dm(), QStringLiteral("select * from sptype order by ParentID"));
        m_tree->OpenTree(m_treeRows.get(), QStringLiteral("CataID"), tr("全部产品"), true, QStringLiteral("CataName"),
                         QStringLiteral("ParentID"));
    } catch (const DbError &e) {
        m_catalog.dialogs().error(QStringLiteral("发生错误: ") + e.message());
    }
}

void Tchanpin_frm::done(int result)
{
    // accept and reject both end here, so the tree's manager is made inactive on every way of
    // closing.
    m_tree->DBTreeMan()->SetActive(false);
    QDialog::done(result);
}

void Tchanpin_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Preparation is scheduled on each show; prepareSearchWhenIdle returns early once the index is
    // complete or slices are being read.
    prepareSearchWhenIdle();
}

void Tchanpin_frm::prepareSearchWhenIdle()
{
    // The keyword index is read in slices while nothing else happens, a
    // moment after the rows are on screen; a search before it is complete
    // reads the rest at once.
    if (!m_idleWork) {
        // With an interval of 0, the timer fires whenever the event loop has nothing else to do,
        // reading one slice each time. prepareSearchStep returns true once the index is complete.
        m_idleWork = new QTimer(this);
        m_idleWork->setInterval(0);
        connect(m_idleWork, &QTimer::timeout, this, [this] {
            try {
                if (m_catalog.list().prepareSearchStep())
                    m_idleWork->stop();
            } catch (const DbError &) {
                // The first search reads the rows itself and reports the failure.
                m_idleWork->stop();
            }
        });
    }
    if (m_catalog.list().isSearchPrepared() || m_idleWork->isActive())
        return;
    // The 300 ms delay lets the rows paint first. The state is checked again when the delay ends,
    // because a search in the meantime may have completed the index.
    QTimer::singleShot(300, m_idleWork, [this] {
        if (!m_catalog.list().isSearchPrepared())
            m_idleWork->start();
    });
}

void Tchanpin_frm::listChanged()
{
    // The count comes from the list itself: the grid must not read every row for it.
    m_grid->setFooterValues({{QStringLiteral("产品名称"), m_catalog.list().rowCount()}});
    // Row 0 is selected only when the list has rows and none is current.
    if (m_catalog.list().rowCount() > 0 && m_grid->currentRow() < 0)
        setCurrentRow(0);
}

QString Tchanpin_frm::statusText() const
{
    return m_statusText->text();
}

QStringList Tchanpin_frm::shownTitles() const
{
    QStringList titles;
    // Collects the titles of the columns that GridExport counts as visible, in its order.
    for (const GridExport::Column &c : GridExport::visibleColumns(m_grid->model()))
        titles << c.title;
    return titles;
}

int Tchanpin_frm::currentRow() const
{
    return m_grid->currentRow();
}

void Tchanpin_frm::setCurrentRow(int row)
{
    // Rows out of range are ignored, so callers may pass -1. deleteGoods relies on this when the
    // list becomes empty: min(0, -1) = -1 and nothing is selected.
    if (row < 0 || row >= m_catalog.list().rowCount())
        return;
    m_grid->setCurrentRow(row);
}

void Tchanpin_frm::refreshKeeping(const QString &code)
{
    // Reloads first; an empty code leaves whatever row the reload made current.
    m_catalog.refresh();
    if (code.isEmpty())
        return;
    try {
        // rowOfCode can throw a DbError; a failure only loses the reselection.
        const int row = m_catalog.list().rowOfCode(code);
        if (row >= 0)
            setCurrentRow(row);
    } catch (const DbError &) {
        // The position is a convenience; the list itself is shown.
    }
}

bool Tchanpin_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both Return and the keypad's Enter run the search and are consumed; other keys, Tab
        // included, go on to QDialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_barcode) {
                searchBarcode();
                return true;
            }
            if (watched == m_keyword) {
                searchKeyword();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- actions --------------------------------------------------------------------------

void Tchanpin_frm::searchBarcode()
{
    m_catalog.searchBarcode(m_barcode->text());
}

void Tchanpin_frm::searchKeyword()
{
    m_catalog.searchKeyword(m_keyword->text());
}

void Tchanpin_frm::addGoods()
{
    // Without a category no dialog opens.
    const std::optional<QString> category = m_catalog.categoryForNewGoods(m_tree->selectedNode());
    if (!category)
        return;
    Tnew_cp_frm dialog(m_catalog.dm(), m_catalog.dialogs(), *category, this);
    // A dialog that is not ready is never shown.
    if (!dialog.isReady())
        return;
    if (dialog.exec() == QDialog::Accepted)
        refreshKeeping(dialog.code());
}

void Tchanpin_frm::editGoods()
{
    // existingGoods turns the current row into a code; when it returns nothing, the action ends.
    const std::optional<QString> code = m_catalog.existingGoods(currentRow());
    if (!code)
        return;
    Tedit_cp_frm dialog(m_catalog.dm(), m_catalog.dialogs(), *code, this);
    if (!dialog.isReady())
        return;
    if (dialog.exec() == QDialog::Accepted)
        refreshKeeping(*code);
}

void Tchanpin_frm::deleteGoods()
{
    const int row = currentRow();
    // After a delete the same row index stays current, clamped to the new last row. Example: of 10
    // rows, row 9 is deleted, leaving 9 rows, and min(9, 8) = 8 becomes current.
    if (m_catalog.deleteGoods(row))
        setCurrentRow(std::min(row, m_catalog.list().rowCount() - 1));
}

void Tchanpin_frm::printList()
{
    TDM_frm &dm = m_catalog.dm();
    // The report receives the company and the print date in the named fields Memo16 and Memo17.
    printGrid(dm, *m_grid,
              ReportRequest(QStringLiteral("chanpin_list.rmf"), tr("产品资料"))
                  .company(dm, QStringLiteral("Memo16"))
                  .printDate(dm, QStringLiteral("Memo17")),
              this);
}

void Tchanpin_frm::exportList()
{
    exportGrid(m_catalog.dialogs(), *m_grid);
}

void Tchanpin_frm::chooseCurrent()
{
    // Outside a chooser, choosing means editing, so a double-click or 选定 opens the edit dialog.
    if (!isChooser()) {
        editGoods();
        return;
    }
    const std::optional<GoodsRecord> goods = m_catalog.choose(currentRow());
    // With no goods or no handler, the chooser stays open.
    if (!goods || !m_onChosen)
        return;
    // The handler decides: any answer other than CloseChooser keeps the chooser open for more
    // choices.
    if (m_onChosen(*goods) == AfterChoice::CloseChooser)
        accept();
}

void Tchanpin_frm::showSalesHistory()
{
    // Each history window opens modally for the current row and is skipped when the catalogue
    // returns no history.
    const std::optional<PriceHistory> history = m_catalog.salesPriceHistory(currentRow());
    if (!history)
        return;
    Tlishijiage_frm window(m_catalog.dm(), m_catalog.dialogs(), *history, this);
    window.exec();
}

void Tchanpin_frm::showPurchaseHistory()
{
    const std::optional<PriceHistory> history = m_catalog.purchasePriceHistory(currentRow());
    if (!history)
        return;
    Tlishijiage_frm window(m_catalog.dm(), m_catalog.dialogs(), *history, this);
    window.exec();
}

void Tchanpin_frm::changeCategory()
{
    // The row is read once and used both to look up the code and to make the change, so the goods
    // that is reselected afterwards is the goods that was changed.
    const int row = currentRow();
    const std::optional<QString> code = m_catalog.existingGoods(row);
    if (!code)
        return;
    QString key;
    // A false return ends the action. On true, key holds the chosen category's key, taken from the
    // CataID field of sptype.
    if (!TfrmSelectCatalog::choose(m_catalog.dm(), QStringLiteral("CataID"), QStringLiteral("CataName"),
                                   QStringLiteral("ParentID"), QStringLiteral("sptype"), &key, nullptr, this))
        return;
    // The list is reloaded only when the change succeeded.
    if (m_catalog.changeCategory(row, key))
        refreshKeeping(*code);
}
