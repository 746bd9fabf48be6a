#pragma once

#include "purchasing/PurchaseLists.h"

#include "widgets/ListScreen.h"

class DataGrid;
class QLabel;
class QLineEdit;
class TDM_frm;

// The purchase or return lines of one goods; Tjinhuo_m_frm and Ttuihuo_m_frm
// are this screen for one kind each. Opened for the current goods of the
// stock screen (all data) or of a summary (its period); "条形码：" switches
// to another goods, with all of its lines.
class MovementDetailScreen : public ListScreen
{
    Q_OBJECT

public:
    MovementDetailScreen(TDM_frm &dm, MovementKind kind, const QString &goodsCode, const DateRange &range,
                         QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QLineEdit *barcodeEdit() const { return m_barcode; }
    QString goodsCode() const { return m_goods.code; }
    QLabel *codeLabel() const { return m_code; }
    QLabel *descriptionLabel() const { return m_description; }

public Q_SLOTS:
    void barcodeEntered();
    void print();

private:
    void showGoods(const QString &code, const DateRange &range);

    TDM_frm &m_dm;
    PurchaseLists m_lists;
    GoodsDescription m_goods;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_description = nullptr;
};

class Tjinhuo_m_frm : public MovementDetailScreen
{
    Q_OBJECT

public:
    Tjinhuo_m_frm(TDM_frm &dm, const QString &goodsCode, const DateRange &range, QWidget *parent = nullptr)
        : MovementDetailScreen(dm, MovementKind::Purchase, goodsCode, range, parent)
    {}
};

class Ttuihuo_m_frm : public MovementDetailScreen
{
    Q_OBJECT

public:
    Ttuihuo_m_frm(TDM_frm &dm, const QString &goodsCode, const DateRange &range, QWidget *parent = nullptr)
        : MovementDetailScreen(dm, MovementKind::Return, goodsCode, range, parent)
    {}
};
