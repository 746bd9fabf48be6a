#include "sales/SalesList.h"

#include "data/CustomerBalance.h"
#include "data/DbError.h"
#include "data/RoleRule.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"
#include "util/Money.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

const QString kNoDocument = QStringLiteral("没有单据可供退货！");

QVariantMap lsh(const QString &number)
{
    return {{QStringLiteral("lsh"), number}};
}

}

SalesList::SalesList(const TDM_frm &dm, Mode mode) : m_dm(dm), m_mode(mode) {}

namespace {

// The picked days, or today's sales; the other views read every day.
bool dated(SalesList::Mode mode, SalesList::View view)
{
    return view == SalesList::View::Dated || (view == SalesList::View::Opening && mode == SalesList::Mode::Sales);
}

// The lines a view reads, as a condition on xf: what the remarks are read
// from, and what xf_doc_total's sums below stand for.
QString lineCondition(SalesList::Mode mode, SalesList::View view)
{
    const bool repair = mode == SalesList::Mode::Repair;
    // Goods lines of a sale only: returns (negative) never, nor the
    // placeholder a repair without parts keeps.
    QString where = repair ? QStringLiteral("xf.weixiufei > 0")
                           : QStringLiteral("xf.xiaoshoushuliang > 0 AND xf.chanpinbianhao IS NOT NULL");
    if (view == SalesList::View::Opening && !repair)
        where += QStringLiteral(" AND coalesce(xf.weixiufei,0) = 0");
    if (dated(mode, view))
        where += QStringLiteral(" AND xf.riqi BETWEEN :begindate AND :enddate");
    return where;
}

// The same lines as lineCondition(), as a condition on the rows of running
// totals d that hold them: a row sums the lines of one document that agree
// in every header value, goods lines apart.
QString documentCondition(SalesList::Mode mode, SalesList::View view)
{
    const bool repair = mode == SalesList::Mode::Repair;
    QString where = repair ? QStringLiteral("d.weixiufei > 0") : QStringLiteral("d.goods_lines > 0");
    if (view == SalesList::View::Opening && !repair)
        where += QStringLiteral(" AND coalesce(d.weixiufei,0) = 0");
    if (dated(mode, view))
        where += QStringLiteral(" AND d.riqi BETWEEN :begindate AND :enddate");
    return where;
}

// A sale lists its goods lines only; a repair every line.
QString quantityOf(SalesList::Mode mode)
{
    return mode == SalesList::Mode::Repair ? QStringLiteral("d.qty") : QStringLiteral("d.goods_qty");
}

QString amountOf(SalesList::Mode mode)
{
    return mode == SalesList::Mode::Repair ? QStringLiteral("d.amount") : QStringLiteral("d.goods_amount");
}

// A document counts when its customer and staff exist, as the list's joins
// require. Looking both up for each of millions of documents would double
// the time; the few codes that no longer exist are found from the per-code
// totals instead, and their documents left out.
const QString kPartiesExist = QStringLiteral(
    " AND d.kehubianhao IS NOT NULL AND d.kehubianhao NOT IN (SELECT k.code FROM xf_kehu_total AS k"
    "  WHERE NOT EXISTS (SELECT 1 FROM khinfo WHERE khinfo.编号 = k.code))"
    " AND d.zhiyuanbianhao IS NOT NULL AND d.zhiyuanbianhao NOT IN (SELECT z.code FROM xf_zhiyuan_total AS z"
    "  WHERE NOT EXISTS (SELECT 1 FROM zyinfo WHERE zyinfo.编号 = z.code))");

// A document's lines normally give it one row of totals; lines that differ
// in the amount received give it one row each, so a list row is a group:
// by number for all data, by day and number for a period (a document's
// lines share its day, and the day index yields those groups in order).
QString groupOf(SalesList::Mode mode, SalesList::View view)
{
    return dated(mode, view) ? QStringLiteral("d.riqi, d.luishuihao") : QStringLiteral("d.luishuihao");
}

// The groups of rows of totals that are one document, as a condition on
// xf_doc_total: a period's are found from the day index alone.
QString severalRows(SalesList::Mode mode, SalesList::View view)
{
    const bool byDay = dated(mode, view);
    return QStringLiteral("SELECT %1luishuihao FROM xf_doc_total WHERE %2 GROUP BY %1luishuihao HAVING count(*) > 1")
        .arg(byDay ? QStringLiteral("riqi, ") : QString(),
             byDay ? QStringLiteral("riqi BETWEEN :begindate AND :enddate") : QStringLiteral("1"));
}

}

QString SalesList::splitStatement(View view) const
{
    return QStringLiteral("SELECT EXISTS (%1)").arg(severalRows(m_mode, view));
}

bool SalesList::documentsSplit(View view, const DateRange &picked) const
{
    return m_dm.scalar(splitStatement(view), params(view, picked)).toBool();
}

QString SalesList::statement(View view, bool split) const
{
    // The documents' sums come from the running totals, in number order:
    // all data straight from the totals' number index, so the first screen
    // shows before the last document is read; a period from the day index,
    // only its documents sorted. Names are joined and the texts the totals
    // do not keep read from the lines for each row as it is shown.
    const QString lines = QString(lineCondition(m_mode, view)).replace(QStringLiteral("xf."), QStringLiteral("x."));
    const bool byDay = dated(m_mode, view);
    const QString where = documentCondition(m_mode, view) + kPartiesExist;
    // Unary plus: a period is sorted, never read through the number index.
    // The documents stay a subquery of their own (an aggregate, or LIMIT
    // -1, is never merged into the joins), so the texts are read only for
    // the rows shown, not for every document before the sort.
    const QString order = byDay ? QStringLiteral("+d.luishuihao") : QStringLiteral("d.luishuihao");
    const QString documents = split
        ? QStringLiteral("SELECT d.luishuihao AS lsh, d.riqi AS riqi, d.kehubianhao AS kh, d.zhiyuanbianhao AS zy,"
                         " TOTAL(%2) AS quantity, TOTAL(%3) AS amount, min(d.bdss) AS received,"
                         " min(coalesce(d.weixiufei,0)) AS fee FROM xf_doc_total AS d WHERE %1 GROUP BY %4"
                         " ORDER BY %5")
              .arg(where, quantityOf(m_mode), amountOf(m_mode), groupOf(m_mode, view), order)
        : QStringLiteral("SELECT d.luishuihao AS lsh, d.riqi AS riqi, d.kehubianhao AS kh, d.zhiyuanbianhao AS zy,"
                         " %2 AS quantity, %3 AS amount, d.bdss AS received, coalesce(d.weixiufei,0) AS fee"
                         " FROM xf_doc_total AS d WHERE %1 ORDER BY %4 LIMIT -1")
              .arg(where, quantityOf(m_mode), amountOf(m_mode), order);
    return QStringLiteral(
               "SELECT d.lsh AS 流水号, d.riqi AS 日期, khinfo.编号 AS 编号, khinfo.客户名称 AS 客户名称,"
               " round(d.quantity,4) AS 总数量, round(d.amount,4) AS 总金额, d.received AS 本单实收金额,"
               " zyinfo.姓名 AS 经办职员,"
               " (SELECT min(x.beizhu) FROM xf AS x WHERE x.luishuihao = d.lsh AND %2) AS 备注, d.fee AS 维修工时费,"
               " (SELECT min(x.weixiuxiangmu) FROM xf AS x WHERE x.luishuihao = d.lsh AND %2) AS 维修项目,"
               " (SELECT min(x.weixiubeizhu) FROM xf AS x WHERE x.luishuihao = d.lsh AND %2) AS 维修备注"
               " FROM (%1) AS d CROSS JOIN khinfo ON khinfo.编号 = d.kh CROSS JOIN zyinfo ON zyinfo.编号 = d.zy")
        .arg(documents, lines);
}

QString SalesList::footerStatement(View view, bool split) const
{
    // The same documents as statement(), without grouping millions of rows:
    // every row is summed once; split documents give back their extra
    // rows' count, amount received and fee.
    const bool byDay = dated(m_mode, view);
    const QString where = documentCondition(m_mode, view) + kPartiesExist;
    const QString rows =
        QStringLiteral("SELECT count(*) AS n, TOTAL(%2) AS quantity, TOTAL(%3) AS amount, TOTAL(d.bdss) AS received,"
                       " TOTAL(coalesce(d.weixiufei,0)) AS fee FROM xf_doc_total AS d WHERE %1")
            .arg(where, quantityOf(m_mode), amountOf(m_mode));
    if (!split)
        return QStringLiteral("SELECT n, round(quantity,4), round(amount,4), round(received,4), fee FROM (%1)")
            .arg(rows);
    return QStringLiteral(
               "SELECT CAST(a.n - c.n AS INTEGER), round(a.quantity,4), round(a.amount,4),"
               " round(a.received - c.received,4), a.fee - c.fee FROM (%2) AS a,"
               " (SELECT TOTAL(n - 1) AS n, TOTAL(received - first_received) AS received, TOTAL(fee - first_fee) AS fee"
               "  FROM (SELECT count(*) AS n, TOTAL(d.bdss) AS received, min(d.bdss) AS first_received,"
               "   TOTAL(coalesce(d.weixiufei,0)) AS fee, min(coalesce(d.weixiufei,0)) AS first_fee"
               "   FROM (%3) AS m CROSS JOIN xf_doc_total AS d ON d.luishuihao = m.luishuihao%4"
               "   WHERE %1 GROUP BY %5m.luishuihao)) AS c")
        .arg(where, rows, severalRows(m_mode, view), byDay ? QStringLiteral(" AND d.riqi = m.riqi") : QString(),
             byDay ? QStringLiteral("m.riqi, ") : QString());
}

QVariantMap SalesList::params(View view, const DateRange &picked) const
{
    if (view == View::Dated)
        return DateRange::between(picked.from, picked.to).params();
    if (view == View::Opening && m_mode == Mode::Sales)
        return DateRange::between(m_dm.today(), m_dm.today()).params();
    return {};
}

std::unique_ptr<QSqlQueryModel> SalesList::documents(View view, const DateRange &picked, bool split) const
{
    return m_dm.OpenDataSet(statement(view, split), params(view, picked));
}

QVariantMap SalesList::footerValues(View view, const DateRange &picked, bool split) const
{
    QSqlQuery q = m_dm.OpenQuery(footerStatement(view, split), params(view, picked));
    q.next();
    return {{QStringLiteral("客户名称"), q.value(0).toLongLong()},
            {QStringLiteral("总数量"), q.value(1).toDouble()},
            {QStringLiteral("总金额"), q.value(2).toDouble()},
            {QStringLiteral("本单实收金额"), q.value(3).toDouble()},
            {QStringLiteral("维修工时费"), q.value(4).toDouble()}};
}

std::optional<ListRows> SalesList::open(View view, const DateRange &picked) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        const bool split = documentsSplit(view, picked);
        ListRows listed{documents(view, picked, split), {}};
        listed.footer = footerValues(view, picked, split);
        return listed;
    });
}

QList<GridColumn> SalesList::columns() const
{
    const bool sales = m_mode == Mode::Sales;
    return {GridColumn(QStringLiteral("流水号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("日期")),
            GridColumn(QStringLiteral("客户名称")).count(),
            GridColumn(QStringLiteral("总数量")).sum(),
            GridColumn(QStringLiteral("总金额")).amount().sum(GridColumn::moneyFormat()),
            GridColumn(QStringLiteral("本单实收金额")).amount().sum(GridColumn::moneyFormat()),
            GridColumn(QStringLiteral("经办职员")),
            GridColumn(QStringLiteral("备注")),
            GridColumn(QStringLiteral("维修工时费")).sum().hide(sales),
            GridColumn(QStringLiteral("维修项目")).hide(sales),
            GridColumn(QStringLiteral("维修备注")).hide(sales),
            GridColumn(QStringLiteral("编号")).hide()};
}

QString SalesList::title() const
{
    return m_mode == Mode::Repair ? QStringLiteral("维修记录列表") : QStringLiteral("销售列表");
}

ReportRequest SalesList::report(const DateRange &range) const
{
    return ReportRequest(QStringLiteral("xfgl.rmf"), QStringLiteral("客户消费列表"))
        .company(m_dm, QStringLiteral("Memo16"))
        .printDate(m_dm, QStringLiteral("Memo17"))
        .range(QStringLiteral("Memo14"), range);
}

QString SalesList::daysText(const QDate &from, const QDate &to)
{
    return QStringLiteral("您查看的天数是：%1天").arg(std::abs(from.daysTo(to)));
}

Deletion SalesList::deleteDocument(const std::optional<QString> &number) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm))
        return Deletion::Refused;
    if (!runOrReport(dialogs, [this] {
            Transaction tx(m_dm);
            m_dm.RemoveSettledAccount();
            tx.commit();
        }))
        return Deletion::Failed;
    if (!number || number->isEmpty()) {
        dialogs.warning(kNoDocument);
        return Deletion::Refused;
    }
    if (!dialogs.question(QStringLiteral("真的要将这条张消费单据删除吗？"), QStringLiteral("询问：要删除吗？")))
        return Deletion::Cancelled;
    try {
        Transaction tx(m_dm);
        // Everything below is read from the stored rows, never from the grid.
        QSqlQuery doc =
            m_dm.OpenQuery(QStringLiteral("select count(*), min(kehubianhao),"
                                          " round(total(case when chanpinbianhao is not null then xiaojijine end),4),"
                                          " max(coalesce(weixiufei,0)) from xf where luishuihao=:lsh"),
                           lsh(*number));
        doc.next();
        const int rows = doc.value(0).toInt();
        const QString customer = doc.value(1).toString();
        const Money due = Money::fromVariant(doc.value(2)) + Money::fromVariant(doc.value(3));
        doc.finish();
        if (rows == 0) {
            dialogs.warning(QStringLiteral("该单据已经被删除，不能重复删除！"));
            return Deletion::Stale;
        }
        m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + (select total(x.xiaoshoushuliang)"
                                       " from xf x where x.luishuihao=:lsh and x.chanpinbianhao=spinfo.bianhao)"
                                       " where bianhao in (select chanpinbianhao from xf where luishuihao=:lsh)"),
                        lsh(*number));

        // The first payment of this very document: the journal text starts
        // with the number and the words after it, so no other number matches.
        const QString prefix = QStringLiteral("单据号") + *number + QStringLiteral("第一次交费");
        const QVariantMap journalKey{{QStringLiteral("u"), customer},
                                     {QStringLiteral("prefix"), prefix},
                                     {QStringLiteral("n"), int(prefix.size())}};
        const QString journalWhere =
            QStringLiteral(" from khjiaofei_m where kehubianhao=:u and substr(zhaiyao,1,:n)=:prefix");
        QSqlQuery journal = m_dm.OpenQuery(QStringLiteral("select shijijine, zhaiyao") + journalWhere, journalKey);
        Money fromBalance, paidOnCredit;
        bool credit = false;
        while (journal.next()) {
            const Money amount = Money::fromVariant(journal.value(0));
            const QString text = journal.value(1).toString();
            if (text.contains(QLatin1String(";;"))) {
                fromBalance += amount;
            } else if (text.contains(QStringLiteral("::欠款结算方式"))) {
                credit = true;
                paidOnCredit += amount;
            }
        }
        journal.finish();
        if (fromBalance > Money())
            adjustCustomerBalance(m_dm, customer, fromBalance);
        if (credit) {
            // The debt the settlement booked goes; a debt paid off since then
            // leaves that payment as balance.
            const Money booked = due - paidOnCredit;
            if (booked > Money())
                adjustCustomerBalance(m_dm, customer, booked);
        }
        m_dm.ExecuteSQL(QStringLiteral("delete") + journalWhere, journalKey);
        m_dm.ExecuteSQL(QStringLiteral("delete from xf where luishuihao=:lsh"), lsh(*number));
        if (!customer.isEmpty())
            m_dm.OffsetCustomerAccount(customer);
        m_dm.RemoveSettledAccount();
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return Deletion::Failed;
    }
    dialogs.information(QStringLiteral("删除成功！"));
    return Deletion::Deleted;
}
