#pragma once

#include "masterdata/PartyRecords.h"
#include "money/CompanyItems.h"
#include "money/CompanyLedger.h"
#include "widgets/ListScreen.h"

#include <QDialog>
#include <optional>

class DataGrid;
class DateRangeBar;
class AmountEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDM_frm;

using ChosenItem = ChosenParty;

// "本公司收支项目设置": the income and expense items beside a tree of their
// kinds; as a picker for a booking it lists the booking's kind only.
class Tgongshi_inout_set_frm : public QDialog
{
    Q_OBJECT

public:
    // Managing the items; with a kind, picking an item of that kind.
    Tgongshi_inout_set_frm(TDM_frm &dm, const std::optional<QString> &pickKind = std::nullopt,
                           QWidget *parent = nullptr);

    static std::optional<ChosenItem> chooseItem(TDM_frm &dm, const QString &kind, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    const std::optional<ChosenItem> &chosen() const { return m_chosen; }

    void addItem();
    void editItem();
    void deleteItem();
    void requery();

private:
    void buildTree();
    void rowActivated();
    QString currentCode() const;
    QString currentName() const;

    TDM_frm &m_dm;
    std::optional<QString> m_pickKind;
    CompanyItems m_items;
    QTreeWidget *m_tree = nullptr;
    DataGrid *m_grid = nullptr;
    // The kind the list shows; nullopt: every item.
    std::optional<QString> m_shownKind;
    std::optional<ChosenItem> m_chosen;
};

// "新增收入支出项目" and "修改收入支出项目".
class ItemDialog : public QDialog
{
    Q_OBJECT

public:
    // An empty form code: a new item. A locked kind cannot be changed (an
    // edit, or a new item for a booking of that kind).
    ItemDialog(TDM_frm &dm, const ItemForm &start, bool kindLocked, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pinyinEdit() const { return m_pinyin; }
    QComboBox *kindBox() const { return m_kind; }
    void save();

private:
    CompanyItems m_items;
    bool m_new;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pinyin = nullptr;
    QComboBox *m_kind = nullptr;
};

// "公司收入" or "公司支出": one booking on a company account.
class Tgongshi_in_frm : public QDialog
{
    Q_OBJECT

public:
    Tgongshi_in_frm(TDM_frm &dm, CompanyLedger::EntryKind kind, QWidget *parent = nullptr);

    EntryForm form() const;
    void setItem(const ChosenItem &item);
    void setAccount(const ChosenParty &account);
    AmountEdit *amountEdit() const { return m_amount; }
    QLabel *capitalLabel() const { return m_capital; }
    QLineEdit *numberEdit() const { return m_number; }
    void save();

private:
    void showCapital();

    TDM_frm &m_dm;
    CompanyLedger::EntryKind m_kind;
    CompanyLedger m_ledger;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_item = nullptr;
    QString m_itemCode;
    QLineEdit *m_account = nullptr;
    QString m_accountCode;
    AmountEdit *m_amount = nullptr;
    QLabel *m_capital = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_staff = nullptr;
    QString m_staffCode;
};

// The ledger rows of one kind, one account or one item, with their total.
class Tgongshi_sz_m_frm : public ListScreen
{
    Q_OBJECT

public:
    Tgongshi_sz_m_frm(TDM_frm &dm, const LedgerFilter &filter, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    DateRangeBar *rangeBar() const { return m_range; }
    QPushButton *addButton() const { return m_add; }
    void requery();
    void addEntry();
    void deleteEntry();
    void print();

private:
    TDM_frm &m_dm;
    LedgerFilter m_filter;
    CompanyLedger m_ledger;
    DateRangeBar *m_range = nullptr;
    DataGrid *m_grid = nullptr;
    QPushButton *m_add = nullptr;
};

// "本公司资金状况": the ledger summed by item, by kind and period.
class Tgongshi_zijin_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Tgongshi_zijin_frm(TDM_frm &dm, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    DateRangeBar *rangeBar() const { return m_range; }
    void showDetails();
    void treeChosen(QTreeWidgetItem *node);
    // "查询": the node's totals over the picked days.
    void query(const DateRange &range);

private:
    void showTotals(CompanyLedger::TotalsView view, const QString &kind, const DateRange &range);

    TDM_frm &m_dm;
    CompanyLedger m_ledger;
    QTreeWidget *m_tree = nullptr;
    DateRangeBar *m_range = nullptr;
    DataGrid *m_grid = nullptr;
    CompanyLedger::TotalsView m_view = CompanyLedger::TotalsView::Opening;
    QString m_kind;
    DateRange m_shown;
};
