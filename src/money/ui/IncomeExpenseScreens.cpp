/*
 * Screens for the company's own income and expense: a list of income and expense items, a dialog
 * that creates or edits one item, a form that books one entry, a list of booked entries, and
 * totals per item. When the item list gets a kind, it works as a picker: the booking form opens it
 * through chooseItem, and a double-click hands back the chosen code and name. The totals screen
 * opens the entry list for the item on the current row. It then reruns its last query, so
 * deletions made there show at once. Every list reloads through the same pattern: it takes a model
 * from CompanyItems or CompanyLedger, falls back to an empty model, fetches all rows, then sets
 * the current row.
 */
#include "money/ui/IncomeExpenseScreens.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "money/ui/AccountScreens.h"
#include "money/ui/MoneyFormParts.h"
#include "util/Dialogs.h"
#include "widgets/AmountEdit.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridActions.h"
#include "widgets/ScreenParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace MoneyFormParts;

namespace {

// The income kind gives 公司收入 and every other kind gives 公司支出. The result serves as window title,
// heading and prefix of the account label.
QString entryCaption(CompanyLedger::EntryKind kind)
{
    return kind == CompanyLedger::EntryKind::Income ? QStringLiteral("公司收入") : QStringLiteral("公司支出");
}

// Maps an entry kind to the item kind text of CompanyItems. The item picker opened from a booking
// form then lists only items of the same kind.
QString entryKindText(CompanyLedger::EntryKind kind)
{
    return kind == CompanyLedger::EntryKind::Income ? CompanyItems::incomeKind() : CompanyItems::expenseKind();
}

// The tree of kinds beside a list: the root "全部收支项目" and one node per kind.
QTreeWidget *kindTree(const QStringList &kinds, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setMaximumWidth(200);
    // Only the root has no parent. Callers test node->parent() to tell "all kinds" from one kind.
    auto *root = new QTreeWidgetItem(tree, QStringList{QObject::tr("全部收支项目")});
    for (const QString &kind : kinds)
        new QTreeWidgetItem(root, QStringList{kind});
    tree->expandAll();
    // The root starts current, which matches the unfiltered first query of each screen.
    tree->setCurrentItem(root);
    return tree;
}

// A tree node chosen by click, Enter or Space; a click on the node that is
// already current runs its choice again.
template<typename Slot>
void onNodeChosen(QTreeWidget *tree, QObject *receiver, Slot slot)
{
    // itemClicked fires even on the node that is already current, unlike a current-item change, so
    // a second click reruns the choice. itemActivated covers the keyboard. Each lambda holds its
    // own copy of slot.
    QObject::connect(tree, &QTreeWidget::itemClicked, receiver, [slot](QTreeWidgetItem *node) { slot(node); });
    QObject::connect(tree, &QTreeWidget::itemActivated, receiver, [slot](QTreeWidgetItem *node) { slot(node); });
}

}

// --- item list --------------------------------------------------------------------

Tgongshi_inout_set_frm::Tgongshi_inout_set_frm(TDM_frm &dm, const std::optional<QString> &pickKind, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_pickKind(pickKind)
    , m_items(dm)
    , m_shownKind(pickKind)
{
    // A pickKind means picker mode. The title changes, the tree is hidden and a double-click
    // chooses a row.
    const QString heading = pickKind ? tr("选择收入支出项目") : tr("本公司收支项目设置");
    setWindowTitle(heading);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(heading, this));
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *add = ScreenParts::button(tr("  新增  "), this, tools);
    QPushButton *edit = ScreenParts::button(tr("  修改  "), this, tools);
    QPushButton *remove = ScreenParts::button(tr("  删除  "), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addStretch();
    layout->addLayout(tools);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    m_tree = kindTree(m_items.kinds(), this);
    m_grid = new DataGrid(this);
    m_grid->setColumns(CompanyItems::listColumns());
    body->addWidget(m_tree);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    // m_shownKind starts as pickKind, so the picker lists only that kind. The tree is hidden so
    // the kind cannot be switched.
    if (pickKind) {
        m_tree->hide();
        m_grid->setStatusHint(tr("双击鼠标左键进行选择"));
        auto *status = new QStatusBar(this);
        status->setSizeGripEnabled(false);
        status->showMessage(m_grid->statusText());
        layout->addWidget(status);
    }

    connect(add, &QPushButton::clicked, this, &Tgongshi_inout_set_frm::addItem);
    connect(edit, &QPushButton::clicked, this, &Tgongshi_inout_set_frm::editItem);
    connect(remove, &QPushButton::clicked, this, &Tgongshi_inout_set_frm::deleteItem);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowActivated, this, &Tgongshi_inout_set_frm::rowActivated);
    // The root gives nullopt, which lists every kind. A kind node filters by its own text.
    onNodeChosen(m_tree, this, [this](QTreeWidgetItem *node) {
        m_shownKind = node->parent() ? std::optional<QString>(node->text(0)) : std::nullopt;
        requery();
    });
    resize(700, 480);
    // No row is current yet, so currentCode() is empty and the first row becomes current.
    requery();
    m_grid->view()->setFocus();
}

// Runs the picker modally. Cancelling or 退出 gives nullopt; otherwise it returns what rowActivated
// stored before accept().
std::optional<ChosenItem> Tgongshi_inout_set_frm::chooseItem(TDM_frm &dm, const QString &kind, QWidget *parent)
{
    Tgongshi_inout_set_frm picker(dm, kind, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.chosen();
}

QString Tgongshi_inout_set_frm::currentCode() const
{
    return m_grid->currentValue(QStringLiteral("编号")).toString();
}

QString Tgongshi_inout_set_frm::currentName() const
{
    return m_grid->currentValue(QStringLiteral("收支项目名称")).toString();
}

void Tgongshi_inout_set_frm::requery()
{
    // The current code is read before the model is replaced so the same item stays selected. If
    // code "0005" sat on row 3 and is on row 4 after the reload, row 4 becomes current. If the
    // code is gone or empty, row 0 becomes current, and with no rows nothing is set.
    const QString code = currentCode();
    std::unique_ptr<QSqlQueryModel> rows = m_items.openList(m_shownKind);
    // A null model from openList becomes an empty one, so the grid always has a model.
    m_grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    // All rows are fetched first so rowCount() and the search below cover the whole result.
    m_grid->model().fetchAll();
    int row = m_grid->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !code.isEmpty() && r < m_grid->rowCount(); ++r)
        if (m_grid->value(r, QStringLiteral("编号")).toString() == code)
            row = r;
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

// Rebuilds the kind nodes after an add or edit, because an item may bring a new kind. The current
// node goes back to the shown kind, or to the root when all kinds are shown.
void Tgongshi_inout_set_frm::buildTree()
{
    const QString shown = m_shownKind.value_or(QString());
    const bool atRoot = !m_shownKind;
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    // takeChildren() detaches the kind nodes and qDeleteAll frees them. The root itself stays, so
    // the parent test in onNodeChosen still holds.
    qDeleteAll(root->takeChildren());
    for (const QString &kind : m_items.kinds()) {
        auto *node = new QTreeWidgetItem(root, QStringList{kind});
        if (!atRoot && kind == shown)
            m_tree->setCurrentItem(node);
    }
    m_tree->expandAll();
    if (atRoot)
        m_tree->setCurrentItem(root);
}

void Tgongshi_inout_set_frm::rowActivated()
{
    // Activating a row chooses it only in picker mode and only when the row has a code. In
    // management mode it does nothing.
    if (!m_pickKind || currentCode().isEmpty())
        return;
    m_chosen = ChosenItem{currentCode(), currentName()};
    accept();
}

void Tgongshi_inout_set_frm::addItem()
{
    ItemForm start;
    // A new item starts with the picker's kind, or the income kind otherwise. In picker mode the
    // kind is also locked, so the new item fits the picker's filter.
    start.kind = m_pickKind.value_or(CompanyItems::incomeKind());
    ItemDialog dialog(m_dm, start, m_pickKind.has_value(), this);
    if (dialog.exec() == QDialog::Accepted) {
        buildTree();
        requery();
    }
    m_grid->view()->setFocus();
}

void Tgongshi_inout_set_frm::editItem()
{
    const QString code = currentCode();
    if (code.isEmpty()) {
        m_dm.dialogs().information(tr("没有数据"));
        return;
    }
    // Fields in ItemForm order: code, name, pinyin, kind. An edit always locks the kind.
    const ItemForm start{code, currentName(), m_grid->currentValue(QStringLiteral("名称拼音简码")).toString(),
                         m_grid->currentValue(QStringLiteral("类别")).toString()};
    ItemDialog dialog(m_dm, start, true, this);
    if (dialog.exec() == QDialog::Accepted) {
        buildTree();
        requery();
    }
    m_grid->view()->setFocus();
}

void Tgongshi_inout_set_frm::deleteItem()
{
    // The current code and name go to remove(), and the list reloads whatever the outcome. The
    // tree is not rebuilt here.
    m_items.remove(currentCode(), currentName());
    requery();
    m_grid->view()->setFocus();
}

// --- new and edit item ------------------------------------------------------------------

ItemDialog::ItemDialog(TDM_frm &dm, const ItemForm &start, bool kindLocked, QWidget *parent)
    : QDialog(parent)
    , m_items(dm)
    , m_new(start.code.isEmpty())
{
    // An empty start code marks a new item.
    setWindowTitle(m_new ? tr("新增收入支出项目") : tr("修改收入支出项目"));
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(tr("本公司收入支出项目"), this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);
    auto *form = new QFormLayout;
    auto *enter = new EnterMovesFocus(this);
    m_code = readOnlyField(this);
    // The code field is read-only. A new item shows previewCode(); an edit shows the stored code.
    m_code->setText(m_new ? m_items.previewCode() : start.code);
    m_name = new QLineEdit(start.name, this);
    m_name->setMinimumWidth(240);
    enter->watch(m_name);
    m_pinyin = new QLineEdit(start.pinyin, this);
    enter->watch(m_pinyin);
    m_kind = new QComboBox(this);
    m_kind->addItem(CompanyItems::incomeKind());
    m_kind->addItem(CompanyItems::expenseKind());
    // A kind outside the two standard ones is added first. Otherwise setCurrentText on this
    // non-editable box could not select it.
    if (m_kind->findText(start.kind) < 0)
        m_kind->addItem(start.kind);
    m_kind->setCurrentText(start.kind);
    m_kind->setEnabled(!kindLocked);
    enter->watch(m_kind);
    form->addRow(tr("编号："), m_code);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    auto *required = new QLabel(tr("（必填）"), this);
    required->setStyleSheet(QStringLiteral("color: #c00000"));
    nameRow->addWidget(required);
    form->addRow(tr("收支项目名称："), nameRow);
    form->addRow(tr("名称拼音间码："), m_pinyin);
    form->addRow(tr("类别："), m_kind);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *saveButton = ScreenParts::button(tr("保存"), this, buttons);
    QPushButton *discard = ScreenParts::button(tr("放弃"), this, buttons);
    layout->addLayout(buttons);
    // Every change to the name overwrites the pinyin with pinyinFor(name). The starting pinyin
    // survives only because the field was filled before this connect.
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_pinyin->setText(m_items.pinyinFor(name)); });
    connect(saveButton, &QPushButton::clicked, this, &ItemDialog::save);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
    m_name->setFocus();
}

void ItemDialog::save()
{
    const ItemForm typed{m_code->text(), m_name->text(), m_pinyin->text(), m_kind->currentText()};
    // New items count as saved when saveNew returns a value, edits when saveEdit returns true. On
    // failure the dialog stays open and focus goes back to the name.
    const bool saved = m_new ? m_items.saveNew(typed).has_value() : m_items.saveEdit(typed);
    if (saved) {
        accept();
        return;
    }
    m_name->setFocus();
}

// --- booking ------------------------------------------------------------------------------

Tgongshi_in_frm::Tgongshi_in_frm(TDM_frm &dm, CompanyLedger::EntryKind kind, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_kind(kind)
    , m_ledger(dm)
{
    // The caption depends on the kind: 公司收入 or 公司支出.
    const QString caption = entryCaption(kind);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    QLabel *head = ScreenParts::heading(caption, this, 1.3);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);

    auto *enter = new EnterMovesFocus(this);
    m_number = readOnlyField(this);
    // The number is shown read-only from previewNumber().
    m_number->setText(m_ledger.previewNumber());
    m_date = new QDateEdit(dm.today(), this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    QLineEdit *company = readOnlyField(this);
    company->setText(dm.UserUnitName);
    m_item = readOnlyField(this);
    QPushButton *findItem = ScreenParts::button(tr("查找"), this);
    m_account = readOnlyField(this);
    QPushButton *findAccount = ScreenParts::button(tr("查找"), this);
    m_amount = new AmountEdit(Money::TypedRule::amount(), this);
    m_amount->setText(QStringLiteral("0"));
    m_capital = new QLabel(this);
    m_capital->setMinimumWidth(220);
    m_remark = new QPlainTextEdit(this);
    m_remark->setTabChangesFocus(true);
    // Sized to four text lines plus 12 pixels.
    m_remark->setFixedHeight(m_remark->fontMetrics().height() * 4 + 12);
    m_staff = readOnlyField(this);
    QPushButton *findStaff = ScreenParts::button(tr("查找"), this);
    // The staff field starts with presetStaff(); its code is kept apart from the shown name.
    const ChosenParty staff = presetStaff(dm);
    m_staffCode = staff.code;
    m_staff->setText(staff.name);

    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(new QLabel(tr("收支编号："), this), row, 0);
    form->addWidget(m_number, row, 1);
    form->addWidget(new QLabel(tr("日期："), this), row, 2);
    form->addWidget(m_date, row++, 3);
    form->addWidget(new QLabel(tr("公司名称"), this), row, 0);
    form->addWidget(company, row++, 1, 1, 3);
    form->addWidget(new QLabel(kind == CompanyLedger::EntryKind::Income ? tr("收入项目") : tr("支出项目"), this), row,
                    0);
    form->addLayout(withFindButton(m_item, findItem), row, 1);
    form->addWidget(new QLabel(caption + tr("帐号："), this), row, 2);
    form->addLayout(withFindButton(m_account, findAccount), row++, 3);
    // The amount, capitals, remark and staff rows go below the rows already placed, starting at
    // row, and the structured binding takes the two foot buttons.
    const auto [ok, cancel] = addEntryFoot(this, layout, form, row, m_amount, m_capital, m_remark, m_staff, findStaff);

    connect(findItem, &QPushButton::clicked, this, [this] {
        // The picker gets this entry's kind, so an income entry chooses only among income items.
        if (const auto item = Tgongshi_inout_set_frm::chooseItem(m_dm, entryKindText(m_kind), this))
            setItem(*item);
    });
    connect(findAccount, &QPushButton::clicked, this, [this] {
        if (const auto a = Tzhanghao_list_frm::chooseAccount(m_dm, this))
            setAccount(*a);
    });
    connect(findStaff, &QPushButton::clicked, this, [this] {
        if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this)) {
            m_staffCode = s->code;
            m_staff->setText(s->name);
        }
    });
    // Enter writes the capitals and moves on, as leaving the field does.
    enter->watch(m_amount);
    connect(m_amount, &QLineEdit::editingFinished, this, &Tgongshi_in_frm::showCapital);
    connect(ok, &QPushButton::clicked, this, &Tgongshi_in_frm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The tab order skips the read-only fields; the find buttons stand in for them.
    chainTabOrder({m_date, findItem, findAccount, m_amount, m_remark, findStaff, ok, cancel});
    resize(640, 380);
    findItem->setFocus();
}

void Tgongshi_in_frm::setItem(const ChosenItem &item)
{
    m_itemCode = item.code;
    m_item->setText(item.name);
}

void Tgongshi_in_frm::setAccount(const ChosenParty &account)
{
    m_accountCode = account.code;
    m_account->setText(account.name);
}

void Tgongshi_in_frm::showCapital()
{
    m_capital->setText(capitalText(m_amount->text()));
}

// Item, account and staff codes come from the members the pickers set, and the names come from the
// fields. The amount goes as typed text, so saveEntry does the parsing.
EntryForm Tgongshi_in_frm::form() const
{
    EntryForm f;
    f.date = m_date->date();
    f.itemCode = m_itemCode;
    f.accountCode = m_accountCode;
    f.accountName = m_account->text();
    f.amountText = m_amount->text();
    f.remark = m_remark->toPlainText();
    f.staffCode = m_staffCode;
    f.staffName = m_staff->text();
    return f;
}

void Tgongshi_in_frm::save()
{
    // Capitals are refreshed before saving, so they match the amount even when editingFinished
    // never fired. On failure the form stays open with focus on the amount.
    showCapital();
    if (m_ledger.saveEntry(m_kind, form())) {
        accept();
        return;
    }
    m_amount->setFocus();
}

// --- detail list -----------------------------------------------------------------------------

Tgongshi_sz_m_frm::Tgongshi_sz_m_frm(TDM_frm &dm, const LedgerFilter &filter, QWidget *parent)
    : ListScreen(filter.caption(), parent)
    , m_dm(dm)
    , m_filter(filter)
    , m_ledger(dm)
{
    // The add button's label follows the filter: 新增收入, 新增支出, or 新增 for any other filter. It shows
    // only when the filter allows adding.
    m_add = addToolButton(filter.by == LedgerFilter::By::Income        ? tr("新增收入")
                              : filter.by == LedgerFilter::By::Expense ? tr("新增支出")
                                                                       : tr("新增"));
    m_add->setVisible(filter.canAdd());
    QPushButton *remove = addToolButton(tr("删除"));
    QPushButton *print = addToolButton(tr("打印"));
    QPushButton *exportButton = addToolButton(tr("导出"));
    QPushButton *close = addToolButton(tr("退出"));
    m_range = addRangeBar(dm.today());
    m_grid = addGrid();
    m_grid->setColumns(CompanyLedger::detailColumns());

    connect(m_add, &QPushButton::clicked, this, &Tgongshi_sz_m_frm::addEntry);
    connect(remove, &QPushButton::clicked, this, &Tgongshi_sz_m_frm::deleteEntry);
    connect(print, &QPushButton::clicked, this, &Tgongshi_sz_m_frm::print);
    // The export is named after the window title.
    connect(exportButton, &QPushButton::clicked, this, [this] { exportGrid(m_dm.dialogs(), *m_grid, windowTitle()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Each range change reloads the rows immediately.
    connect(m_range, &DateRangeBar::rangeChanged, this, &Tgongshi_sz_m_frm::requery);
    resize(900, 520);
    requery();
    m_grid->view()->setFocus();
}

void Tgongshi_sz_m_frm::requery()
{
    std::unique_ptr<QSqlQueryModel> rows = m_ledger.openDetails(m_filter, m_range->range());
    // As in the item list, a null model becomes an empty one and all rows are fetched before row 0
    // is made current.
    m_grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    m_grid->model().fetchAll();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void Tgongshi_sz_m_frm::addEntry()
{
    // The button is hidden then, but the method is public, so the check is repeated here.
    if (!m_filter.canAdd())
        return;
    // An income filter books income; any other filter that allows adding books an expense.
    Tgongshi_in_frm entry(m_dm,
                          m_filter.by == LedgerFilter::By::Income ? CompanyLedger::EntryKind::Income
                                                                  : CompanyLedger::EntryKind::Expense,
                          this);
    if (entry.exec() == QDialog::Accepted)
        requery();
    m_grid->view()->setFocus();
}

void Tgongshi_sz_m_frm::deleteEntry()
{
    const MoneyDeleteResult r = m_ledger.removeEntry(m_grid->currentValue(QStringLiteral("收支编号")).toString());
    // Any other result leaves the range and the rows as they were.
    if (r == MoneyDeleteResult::Deleted || r == MoneyDeleteResult::Refused) {
        // Back to the opening view: all rows, pickers on today.
        m_range->reset();
        requery();
    }
    m_grid->view()->setFocus();
}

void Tgongshi_sz_m_frm::print()
{
    // The report gets the same filter and range bounds as the shown rows.
    printGrid(m_dm, *m_grid, m_ledger.detailReport(m_filter, m_range->from(), m_range->to()), this);
}

// --- totals by item ----------------------------------------------------------------------------

Tgongshi_zijin_frm::Tgongshi_zijin_frm(TDM_frm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_ledger(dm)
    , m_shown(DateRange::allData(dm.today()))
{
    setWindowTitle(tr("本公司资金状况"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScreenParts::heading(tr("本公司资金状况"), this));
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    QPushButton *details = ScreenParts::button(tr("查看明细"), this, tools);
    QPushButton *exportButton = ScreenParts::button(tr("导出"), this, tools);
    QPushButton *close = ScreenParts::button(tr("退出"), this, tools);
    tools->addSpacing(24);
    m_range = new DateRangeBar(dm.today(), this);
    // The all-data view comes from the tree instead of the bar's 全部 button.
    m_range->allButton()->hide();
    tools->addWidget(m_range, 1);
    layout->addLayout(tools);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    m_tree = kindTree(m_ledger.ledgerKinds(), this);
    m_grid = new DataGrid(this);
    m_grid->setColumns(CompanyLedger::totalsColumns());
    body->addWidget(m_tree);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);

    connect(details, &QPushButton::clicked, this, &Tgongshi_zijin_frm::showDetails);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportGrid(m_dm.dialogs(), *m_grid, windowTitle()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowActivated, this, &Tgongshi_zijin_frm::showDetails);
    // Totals reload only on an explicit query request, not on each change of the dates.
    connect(m_range, &DateRangeBar::queryRequested, this, &Tgongshi_zijin_frm::query);
    onNodeChosen(m_tree, this, [this](QTreeWidgetItem *node) { treeChosen(node); });
    resize(640, 480);
    // The opening view uses an empty kind and the all-data range.
    showTotals(CompanyLedger::TotalsView::Opening, QString(), DateRange::allData(dm.today()));
    m_grid->view()->setFocus();
}

void Tgongshi_zijin_frm::showTotals(CompanyLedger::TotalsView view, const QString &kind, const DateRange &range)
{
    // View, kind and range are kept so that showDetails can rerun the same query when the detail
    // list closes.
    m_view = view;
    m_kind = kind;
    m_shown = range;
    std::unique_ptr<QSqlQueryModel> rows = m_ledger.openTotals(view, kind, range);
    m_grid->setSourceModel(rows ? std::move(rows) : std::make_unique<QSqlQueryModel>());
    m_grid->model().fetchAll();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void Tgongshi_zijin_frm::treeChosen(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // A tree choice drops any picked dates and uses the all-data range. A kind node gives the Kind
    // view, the root gives the All view, which differs from the Opening view.
    if (node->parent())
        showTotals(CompanyLedger::TotalsView::Kind, node->text(0), DateRange::allData(m_dm.today()));
    else
        showTotals(CompanyLedger::TotalsView::All, QString(), DateRange::allData(m_dm.today()));
}

void Tgongshi_zijin_frm::query(const DateRange &range)
{
    // The current tree node keeps its kind filter under the new range.
    const QTreeWidgetItem *node = m_tree->currentItem();
    if (node && node->parent())
        showTotals(CompanyLedger::TotalsView::Kind, node->text(0), range);
    else
        showTotals(CompanyLedger::TotalsView::All, QString(), range);
}

void Tgongshi_zijin_frm::showDetails()
{
    // A row without a code, or no row at all, opens nothing.
    const QString code = m_grid->currentValue(QStringLiteral("bianhao")).toString();
    if (code.isEmpty())
        return;
    // The detail list is filtered to this one item and runs modally.
    Tgongshi_sz_m_frm details(m_dm, LedgerFilter::item(code), this);
    details.exec();
    // Entries may have been deleted there.
    showTotals(m_view, m_kind, m_shown);
    m_grid->view()->setFocus();
}
