#pragma once

#include "data/DateRange.h"
#include "data/GridColumn.h"
#include "data/ListRows.h"
#include "data/ListReport.h"
#include "purchasing/MovementKind.h"
#include "util/Money.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// A goods as the detail screens describe it.
struct GoodsDescription
{
    QString code;
    QString name;
    QString model;
    QString specification;
    QString description;
    QString barcode;

    // 产品名称, 型号, 规格, 描述, one a line.
    QString lines() const;
};

// The lists over the stock movements of one kind (purchases or returns to
// suppliers): the summary by goods, the lines of one goods and the list of
// all lines, from which a line can be deleted. The purchase and the return
// screens are the same screens over this class with another kind.
//
// A period includes its whole last day.
class PurchaseLists
{
public:
    PurchaseLists(const TDM_frm &dm, MovementKind kind);

    MovementKind kind() const { return m_kind; }
    const MovementTexts &texts() const { return MovementTexts::of(m_kind); }

    // --- summary by goods ---------------------------------------------------
    // One row per goods with its summed quantity, in code order; the column
    // footerQuantityField() of every row holds the total of all rows.
    QString summaryStatement(const DateRange &range) const;
    QVariantMap summaryParams(const DateRange &range) const;
    // The quantity per goods code (cpbh, quantity) the summary and its
    // ranking read.
    QString perGoods(const DateRange &range) const;
    // Throws DbError.
    std::unique_ptr<QSqlQueryModel> summary(const DateRange &range) const;
    // The footer of a summary() by field, from its first row: no need to
    // read every row of a long list.
    QVariantMap summaryFooterValues(const QSqlQueryModel &rows) const;
    static QString footerQuantityField() { return QStringLiteral("total_quantity"); }
    // "前10名": the goods ranked 1 to 10 by quantity, ties at the tenth
    // place included. Throws DbError.
    std::unique_ptr<QSqlQueryModel> summaryTop(const DateRange &range) const;
    QList<GridColumn> summaryColumns() const;
    // "  打印  " of the summary; the period in Memo14.
    ReportRequest summaryReport(const DateRange &range) const;

    // --- lines of one goods -------------------------------------------------
    // nullopt when there is no such goods. Throws DbError.
    std::optional<GoodsDescription> goods(const QString &code) const;
    // "条形码：" of the detail screens: a goods whose stock is counted, by its
    // trimmed barcode. None: the message is shown and nullopt returned.
    std::optional<GoodsDescription> countedGoodsByBarcode(const QString &barcode) const;
    std::unique_ptr<QSqlQueryModel> goodsLines(const QString &code, const DateRange &range) const;
    QList<GridColumn> goodsLineColumns() const;
    // "打印" of the detail screen; the goods the lines belong to (code, name,
    // and model and specification where it has them) in GoodsInfo, since the
    // printed lines carry only dates and quantities.
    ReportRequest goodsLinesReport(const GoodsDescription &goods) const;
    static QString goodsInfoText(const GoodsDescription &goods);

    // --- all lines ----------------------------------------------------------
    // Prices and amounts are left out (NULL) for ordinary staff.
    std::unique_ptr<QSqlQueryModel> lines(const DateRange &range) const;
    QString linesStatement(const DateRange &range) const;
    struct LineTotals
    {
        qint64 lines = 0;
        double quantity = 0;
        Money amount;
    };
    LineTotals lineTotals(const DateRange &range) const;
    QVariantMap lineFooterValues(const LineTotals &totals) const;
    // The price and amount columns are hidden for ordinary staff.
    QList<GridColumn> lineColumns() const;
    static QString lineIdField() { return QStringLiteral("line_id"); }
    // "  打印  " of the line list; the period in Memo4.
    ReportRequest lineListReport(const DateRange &range) const;
    // The status line of a row: "本产品为" and the goods' code, name, model,
    // specification, description and barcode. Empty when the goods is gone
    // or cannot be read (the status line only helps).
    QString goodsStatusText(const QString &code) const;

    enum class Deletion { Refused, Cancelled, Deleted, Failed };
    // "删除单据" on the line with this id (nullopt: the list is empty). The
    // stock of the goods is moved back by the line's quantity, relative to
    // what is stored now, the line deleted and the goods' average cost
    // worked out again from the movements left (AverageCost), in one
    // transaction; only that line goes, never the other lines of its
    // document. Every message is shown here.
    Deletion deleteLine(std::optional<qint64> lineId) const;

    // --- what the screens show -----------------------------------------------
    // Each reads what one screen shows; after a database error it reports
    // "发生错误: …" and returns nullopt (or null), and the screen keeps what
    // it had.
    std::optional<ListRows> openSummary(const DateRange &range) const;
    std::unique_ptr<QSqlQueryModel> openSummaryTop(const DateRange &range) const;
    std::optional<ListRows> openLines(const DateRange &range) const;
    struct GoodsLines
    {
        GoodsDescription goods;   // only the code when the goods is gone
        std::unique_ptr<QSqlQueryModel> rows;
    };
    std::optional<GoodsLines> openGoodsLines(const QString &code, const DateRange &range) const;
    // countedGoodsByBarcode; the outer nullopt after a reported error.
    std::optional<std::optional<GoodsDescription>> findCountedGoods(const QString &barcode) const;

private:
    const TDM_frm &m_dm;
    MovementKind m_kind;
};
