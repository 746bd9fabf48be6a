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
#include "util/Money.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {

const QString kChooserHint = QStringLiteral("双击鼠标左键或者单击鼠标右键点[选定]进行选择");

// Money columns: "￥#,##0.00".
class MoneyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return value.isNull() ? QString() : Money::fromVariant(value).toDisplay(true);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// The grid's columns: field, title, shown.
struct ShownColumn
{
    int column;
    const char16_t *title;
    bool shown;
};

const ShownColumn kGridColumns[] = {
    {GoodsListModel::Code, u"编号", true},
    {GoodsListModel::Name, u"产品名称", true},
    {GoodsListModel::Pinyin, u"名称拼音简码", false},
    {GoodsListModel::Barcode, u"条形码", true},
    {GoodsListModel::Model, u"型号", true},
    {GoodsListModel::Spec, u"规格", true},
    {GoodsListModel::Description, u"描述", true},
    {GoodsListModel::Unit, u"计量单位", true},
    {GoodsListModel::PurchasePrice, u"进价", false},
    {GoodsListModel::ReferencePrice, u"参考销售价格", true},
    {GoodsListModel::Remark, u"备注", false},
    {GoodsListModel::Commission, u"折扣率", true},
};

}

Tchanpin_frm::Tchanpin_frm(TDM_frm &dm, Dialogs &dialogs, QWidget *parent)
    : Tchanpin_frm(dm, dialogs, GoodsPurpose::Catalogue, nullptr, parent)
{
}

Tchanpin_frm::Tchanpin_frm(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose, GoodsChosenHandler onChosen,
                           QWidget *parent)
    : QDialog(parent)
    , m_catalog(dm, dialogs, purpose)
    , m_onChosen(std::move(onChosen))
{
    setWindowTitle(tr("产品"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    build();
    m_catalog.refresh();
    listChanged();
}

Tchanpin_frm::~Tchanpin_frm() = default;

std::optional<GoodsRecord> Tchanpin_frm::chooseGoods(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose,
                                                     QWidget *parent)
{
    std::optional<GoodsRecord> chosen;
    Tchanpin_frm chooser(dm, dialogs, purpose,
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
    connect(m_tree, &TzorDBTreeView::nodeChanged, this, [this](const QModelIndex &node) {
        m_catalog.categorySelected(*m_tree->DBTreeMan(), node);
    });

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
    m_barcode->installEventFilter(this);
    m_keyword->installEventFilter(this);

    m_grid = new QTableView(right);
    m_grid->setModel(&m_catalog.list());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->setWordWrap(false);
    m_grid->setAlternatingRowColors(true);
    QHeaderView *titles = m_grid->horizontalHeader();
    titles->setSortIndicatorShown(true);
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    titles->setSectionsClickable(true);
    m_grid->setSortingEnabled(true);
    auto *money = new MoneyDelegate(m_grid);
    m_grid->setItemDelegateForColumn(GoodsListModel::PurchasePrice, money);
    m_grid->setItemDelegateForColumn(GoodsListModel::ReferencePrice, money);
    // Columns in the grid's order; those not listed are never shown.
    for (int c = 0; c < GoodsListModel::ColumnCount; ++c)
        m_grid->setColumnHidden(c, true);
    for (int i = 0; i < int(std::size(kGridColumns)); ++i) {
        const ShownColumn &sc = kGridColumns[i];
        m_grid->setColumnHidden(sc.column, !sc.shown);
        const int visual = titles->visualIndex(sc.column);
        titles->moveSection(visual, i);
    }
    m_grid->model()->setHeaderData(GoodsListModel::Commission, Qt::Horizontal, tr("折扣率"));
    rightLayout->addWidget(m_grid, 1);

    // The footer row: "合计：" under the code, the row count under the name.
    m_footer = new QWidget(right);
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(4, 2, 4, 2);
    auto *totalLabel = new QLabel(tr("合计："), m_footer);
    auto *countLabel = new QLabel(m_footer);
    m_footerCells = {totalLabel, countLabel};
    footerLayout->addWidget(totalLabel);
    footerLayout->addWidget(countLabel);
    footerLayout->addStretch(1);
    m_footer->setAutoFillBackground(true);
    rightLayout->addWidget(m_footer);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 900});

    connect(m_grid, &QAbstractItemView::doubleClicked, this, &Tchanpin_frm::chooseCurrent);

    // --- grid menu; also on a right click on "修改"
    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(tr("选定"), this, &Tchanpin_frm::chooseCurrent);
    m_gridMenu->addAction(tr("查看历史销售价格"), this, &Tchanpin_frm::showSalesHistory);
    m_gridMenu->addAction(tr("查看历史进货价格"), this, &Tchanpin_frm::showPurchaseHistory);
    m_gridMenu->addAction(tr("更改类别"), this, &Tchanpin_frm::changeCategory);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex at = m_grid->indexAt(pos);
        if (at.isValid())
            setCurrentRow(at.row());
        m_gridMenu->popup(m_grid->viewport()->mapToGlobal(pos));
    });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint &pos) { m_gridMenu->popup(edit->mapToGlobal(pos)); });

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_statusText = new QLabel(isChooser() ? kChooserHint : QString(), m_status);
    m_status->addWidget(m_statusText, 1);
    outer->addWidget(m_status);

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
        m_treeRows = TzorDBTreeMan::openRows(m_catalog.dm(), QStringLiteral("select * from sptype order by ParentID"));
        m_tree->OpenTree(m_treeRows.get(), QStringLiteral("CataID"), tr("全部产品"), true, QStringLiteral("CataName"),
                         QStringLiteral("ParentID"));
    } catch (const DbError &e) {
        m_catalog.dialogs().error(QStringLiteral("发生错误: ") + e.message());
    }
}

void Tchanpin_frm::done(int result)
{
    m_tree->DBTreeMan()->SetActive(false);
    QDialog::done(result);
}

void Tchanpin_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_columnsFitted) {
        m_columnsFitted = true;
        fitColumns();
    }
    prepareSearchWhenIdle();
}

void Tchanpin_frm::prepareSearchWhenIdle()
{
    // The keyword index is read in slices while nothing else happens, once
    // the first rows are on screen; a search before it is complete reads
    // the rest at once.
    if (!m_idleWork) {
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
    if (!m_catalog.list().isSearchPrepared())
        m_idleWork->start();
}

void Tchanpin_frm::fitColumns()
{
    // Wide enough for the title and for the rows in view.
    QHeaderView *titles = m_grid->horizontalHeader();
    const QFontMetrics titleMetrics(titles->font());
    const QFontMetrics cellMetrics(m_grid->font());
    const int rows = std::min(m_catalog.list().rowCount(), 40);
    for (const ShownColumn &sc : kGridColumns) {
        const QString title = m_grid->model()->headerData(sc.column, Qt::Horizontal).toString();
        int width = titleMetrics.horizontalAdvance(title) + 28;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = m_grid->model()->index(r, sc.column);
            const QString text = m_grid->itemDelegateForIndex(index)
                                     ? static_cast<QStyledItemDelegate *>(m_grid->itemDelegateForIndex(index))
                                           ->displayText(index.data(), locale())
                                     : index.data().toString();
            width = std::max(width, cellMetrics.horizontalAdvance(text) + 16);
        }
        m_grid->setColumnWidth(sc.column, std::min(width, 320));
    }
}

void Tchanpin_frm::listChanged()
{
    m_footerCells.at(1)->setText(QString::number(m_catalog.list().rowCount()));
    if (m_catalog.list().rowCount() > 0 && !m_grid->currentIndex().isValid())
        setCurrentRow(0);
}

QString Tchanpin_frm::statusText() const
{
    return m_statusText->text();
}

QString Tchanpin_frm::footerText(int column) const
{
    if (column == GoodsListModel::Code)
        return m_footerCells.at(0)->text();
    if (column == GoodsListModel::Name)
        return m_footerCells.at(1)->text();
    return QString();
}

QStringList Tchanpin_frm::shownTitles() const
{
    QStringList titles;
    const QHeaderView *header = m_grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << m_grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

int Tchanpin_frm::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Tchanpin_frm::setCurrentRow(int row)
{
    if (row < 0 || row >= m_catalog.list().rowCount())
        return;
    m_grid->setCurrentIndex(m_catalog.list().index(row, GoodsListModel::Code));
}

void Tchanpin_frm::refreshKeeping(const QString &code)
{
    m_catalog.refresh();
    if (code.isEmpty())
        return;
    try {
        const int row = m_catalog.list().rowOfCode(code);
        if (row >= 0) {
            setCurrentRow(row);
            m_grid->scrollTo(m_grid->currentIndex());
        }
    } catch (const DbError &) {
        // The position is a convenience; the list itself is shown.
    }
}

bool Tchanpin_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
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
    const std::optional<QString> category = m_catalog.categoryForNewGoods(m_tree->selectedNode());
    if (!category)
        return;
    Tnew_cp_frm dialog(m_catalog.dm(), m_catalog.dialogs(), *category, this);
    if (!dialog.isReady())
        return;
    if (dialog.exec() == QDialog::Accepted)
        refreshKeeping(dialog.code());
}

void Tchanpin_frm::editGoods()
{
    const QString code = m_catalog.list().code(currentRow());
    Tedit_cp_frm dialog(m_catalog.dm(), m_catalog.dialogs(), code, this);
    if (!dialog.isReady())
        return;
    if (dialog.exec() == QDialog::Accepted)
        refreshKeeping(code);
}

void Tchanpin_frm::deleteGoods()
{
    const int row = currentRow();
    if (m_catalog.deleteGoods(row))
        setCurrentRow(std::min(row, m_catalog.list().rowCount() - 1));
}

void Tchanpin_frm::printList()
{
    if (!m_catalog.mayPrint())
        return;
}

void Tchanpin_frm::exportList()
{
}

void Tchanpin_frm::chooseCurrent()
{
    const int row = currentRow();
    if (!isChooser()) {
        if (!m_catalog.hasRows()) {
            m_catalog.dialogs().warning(QStringLiteral("没有数据"));
            return;
        }
        editGoods();
        return;
    }
    const std::optional<GoodsRecord> goods = m_catalog.choose(row);
    if (!goods || !m_onChosen)
        return;
    if (m_onChosen(*goods) == AfterChoice::CloseChooser)
        accept();
}

void Tchanpin_frm::showSalesHistory()
{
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
    const int row = currentRow();
    if (row < 0) {
        m_catalog.dialogs().warning(QStringLiteral("没有数据"));
        return;
    }
    const QString code = m_catalog.list().code(row);
    QString key;
    if (!TfrmSelectCatalog::choose(m_catalog.dm(), QStringLiteral("CataID"), QStringLiteral("CataName"),
                                   QStringLiteral("ParentID"), QStringLiteral("sptype"), &key, nullptr, this))
        return;
    if (m_catalog.changeCategory(row, key))
        refreshKeeping(code);
}
