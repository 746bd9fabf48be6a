#pragma once

#include "masterdata/GoodsCatalog.h"

#include <QDialog>
#include <memory>

class QSqlQueryModel;
class QTableView;
class TDM_frm;
class Dialogs;

// A small list of past prices: "日期" and "成交价格" of the query its caller
// gives, under the caller's title and header.
class Tlishijiage_frm : public QDialog
{
    Q_OBJECT

public:
    Tlishijiage_frm(TDM_frm &dm, const PriceHistory &history, QWidget *parent = nullptr);
    ~Tlishijiage_frm() override;

    QTableView *view() const { return m_view; }
    QSqlQueryModel *rows() const { return m_rows.get(); }

private:
    std::unique_ptr<QSqlQueryModel> m_rows;
    QTableView *m_view;
};
