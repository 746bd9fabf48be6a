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

QString SalesList::statement(View view) const
{
    // One group per number: the header values are the same on every row of
    // a document, so the groups stream from the number index and the first
    // screen shows before the last document is read.
    const bool repair = m_mode == Mode::Repair;
    QString sql = QStringLiteral(
        "SELECT xf.luishuihao AS 流水号, min(xf.riqi) AS 日期, min(khinfo.编号) AS 编号,"
        " min(khinfo.客户名称) AS 客户名称, TOTAL(xf.xiaoshoushuliang) AS 总数量,"
        " TOTAL(xf.xiaoshoudanjia * xf.xiaoshoushuliang) AS 总金额, min(xf.bdss) AS 本单实收金额,"
        " min(zyinfo.姓名) AS 经办职员, min(xf.beizhu) AS 备注, min(coalesce(xf.weixiufei,0)) AS 维修工时费,"
        " min(xf.weixiuxiangmu) AS 维修项目, min(xf.weixiubeizhu) AS 维修备注"
        " FROM xf JOIN khinfo ON khinfo.编号 = xf.kehubianhao JOIN zyinfo ON zyinfo.编号 = xf.zhiyuanbianhao");
    if (repair) {
        sql += QStringLiteral(" WHERE xf.weixiufei > 0");
    } else {
        // Only goods lines of a sale; returns (negative) never.
        sql += QStringLiteral(" JOIN spinfo ON spinfo.bianhao = xf.chanpinbianhao WHERE xf.xiaoshoushuliang > 0");
        if (view == View::Opening)
            sql += QStringLiteral(" AND coalesce(xf.weixiufei,0) = 0");
    }
    const bool dated = view == View::Dated || (view == View::Opening && !repair);
    if (dated)
        sql += QStringLiteral(" AND xf.riqi BETWEEN :begindate AND :enddate");
    sql += QStringLiteral(" GROUP BY xf.luishuihao ORDER BY xf.luishuihao");
    return sql;
}

QVariantMap SalesList::params(View view, const DateRange &picked) const
{
    if (view == View::Dated)
        return DateRange::between(picked.from, picked.to).params();
    if (view == View::Opening && m_mode == Mode::Sales)
        return DateRange::between(m_dm.today(), m_dm.today()).params();
    return {};
}

std::unique_ptr<QSqlQueryModel> SalesList::documents(View view, const DateRange &picked) const
{
    return m_dm.OpenDataSet(statement(view), params(view, picked));
}

QVariantMap SalesList::footerValues(View view, const DateRange &picked) const
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT count(*), TOTAL(总数量), TOTAL(总金额), TOTAL(本单实收金额),"
                                                " TOTAL(维修工时费) FROM (")
                                     + statement(view) + QLatin1Char(')'),
                                 params(view, picked));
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
        ListRows listed{documents(view, picked), {}};
        listed.footer = footerValues(view, picked);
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
