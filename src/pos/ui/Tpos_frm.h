#pragma once

#include "pos/PosReceipt.h"
#include "pos/PosSale.h"

#include <QDialog>
#include <QLineEdit>

class PosGoodsSearch;
class QLabel;
class QTableView;
class QTimer;
class TDM_frm;

// The till's barcode box: letters are commands and never typed (either
// case), Enter and the arrow keys go to the till. The input method is off so
// that a letter reaches the till as the key it is.
class PosBarcodeEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PosBarcodeEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    void command(QChar letter);
    void enter();
    void moveLine(int step);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The fuzzy search box: typing filters the goods list; Enter, the arrows,
// F6, F11 and F12 go to the till.
class PosSearchEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PosSearchEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    void enter();
    void moveLine(int step);
    void functionKey(int key);
    void left();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// "ＰＯＳ销售终端": the full-screen till for walk-in sales, driven from the
// keyboard. The sale itself is PosSale; this screen passes keys to it.
class Tpos_frm : public QDialog
{
    Q_OBJECT

public:
    Tpos_frm(TDM_frm &dm, const QString &company, QWidget *parent = nullptr);
    ~Tpos_frm() override;

    // Opens the till (groups, number); false after a message.
    bool start();

    PosSale &sale() { return *m_sale; }
    PosReceipt &receipt() { return *m_receipt; }
    PosGoodsSearch &search() { return *m_search; }
    PosBarcodeEdit *barcodeEdit() const { return m_barcode; }
    PosSearchEdit *searchEdit() const { return m_searchEdit; }
    QLineEdit *numberEdit() const { return m_number; }
    QTableView *grid() const { return m_grid; }
    QTableView *searchList() const { return m_searchList; }
    QLabel *modeLabel() const { return m_mode; }
    QLabel *operatorLabel() const { return m_operator; }
    QLabel *totalsLabel() const { return m_totals; }
    QLabel *groupLabel() const { return m_group; }

    // The input dialog of a change; tests answer it.
    using InputAsker = std::function<std::optional<QString>(PosSale::Change, const QString &initial)>;
    void setInputAsker(InputAsker asker) { m_askInput = std::move(asker); }
    void checkout();
    void change(PosSale::Change change);
    // F7, F9 and F10.
    void salesQuery();
    void printSettings();
    void designReceipt();

public Q_SLOTS:
    // Esc and closing the window ask first.
    void reject() override;

private:
    void onCommand(QChar letter);
    void onBarcodeEnter();
    void onSearchEnter();
    void onSearchText(const QString &text);
    void moveLine(int step);
    void moveSearch(int step);
    void hideSearch();
    void focusBarcode(bool clear);
    void selectRow(int row);
    void showTotals();
    void showMode();
    std::optional<QString> askInput(PosSale::Change change, const QString &initial);

    TDM_frm &m_dm;
    PosSale *m_sale;
    std::unique_ptr<PosReceipt> m_receipt;
    PosGoodsSearch *m_search;
    PosBarcodeEdit *m_barcode;
    PosSearchEdit *m_searchEdit;
    QLineEdit *m_number;
    QTableView *m_grid;
    QTableView *m_searchList;
    QLabel *m_totals;
    QLabel *m_operator;
    QLabel *m_mode;
    QLabel *m_clock;
    QLabel *m_group;
    QTimer *m_indexTimer;
    QTimer *m_clockTimer;
    InputAsker m_askInput;
    bool m_closing = false;
};
