/*
 * Lists sales lines from xf for one of six kinds: one customer, staff member or goods (filtered by
 * :code), one customer's returns, or all sales or all returns. The kind decides the joins, the
 * sign of the quantity filter, the shown columns, the texts from SalesLineTexts::of, the grid
 * columns and the report template. statement() and footerValues() share fromWhere() and params(),
 * so the footer sums the same lines the list shows. openLines() runs both reads together.
 */
#include "statistics/SalesLines.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>

namespace {

// The two list kinds cover every customer: they get no :code filter and join the customer and
// staff names.
bool isList(SalesLineKind kind)
{
    return kind == SalesLineKind::AllSales || kind == SalesLineKind::AllReturns;
}

// A return is a line with negative quantity; sales kinds take only positive ones.
bool isReturns(SalesLineKind kind)
{
    return kind == SalesLineKind::CustomerReturns || kind == SalesLineKind::AllReturns;
}

// The list kinds get an empty key, but fromWhere() uses the key only for the other kinds.
QString keyColumn(SalesLineKind kind)
{
    switch (kind) {
    case SalesLineKind::CustomerSales:
    case SalesLineKind::CustomerReturns:
        return QStringLiteral("xf.kehubianhao");
    case SalesLineKind::StaffSales:
        return QStringLiteral("xf.zhiyuanbianhao");
    case SalesLineKind::GoodsSales:
        return QStringLiteral("xf.chanpinbianhao");
    default:
        return QString();
    }
}

// The amount is rounded to four places: price 1.23456 at quantity 2 gives 2.46912, shown as
// 2.4691. The same expression is used in the list and in its footer sum.
const QString amount = QStringLiteral("ROUND(xf.xiaoshoudanjia * xf.xiaoshoushuliang, 4)");

}

const SalesLineTexts &SalesLineTexts::of(SalesLineKind kind)
{
    // The texts are built once, on the first call, and returned by reference. Only the two list
    // kinds name a range object ("Memo22"), so only their reports print the period.
    static const SalesLineTexts customer{QStringLiteral("客户消费明细"), QStringLiteral("kehu_xiaos_m.rmf"),
                                         QStringLiteral("客户消费明细"), QString(),
                                         QStringLiteral("日期"),         QStringLiteral("数量"),
                                         QStringLiteral("金额"),         true};
    static const SalesLineTexts staff{QStringLiteral("职员经办销售明细"),
                                      QStringLiteral("zhiyuan_xiaos_m.rmf"),
                                      QStringLiteral("职员经办销售明细"),
                                      QString(),
                                      QStringLiteral("销售日期"),
                                      QStringLiteral("销售数量"),
                                      QStringLiteral("金额"),
                                      false};
    static const SalesLineTexts goods{QStringLiteral("产品销售明细"), QStringLiteral("chanpin_xiaos_m.rmf"),
                                      QStringLiteral("产品销售明细"), QString(),
                                      QStringLiteral("销售日期"),     QStringLiteral("销售数量"),
                                      QStringLiteral("销售金额"),     false};
    static const SalesLineTexts returns{QStringLiteral("客户退货明细"), QStringLiteral("kehu_tuihuo_m.rmf"),
                                        QStringLiteral("客户退货明细"), QString(),
                                        QStringLiteral("日期"),         QStringLiteral("数量"),
                                        QStringLiteral("金额"),         false};
    static const SalesLineTexts allSales{QStringLiteral("销售明细"),     QStringLiteral("xiaofei_m_all.rmf"),
                                         QStringLiteral("客户消费明细"), QStringLiteral("Memo22"),
                                         QStringLiteral("日期"),         QStringLiteral("数量"),
                                         QStringLiteral("本单实收金额"), true};
    static const SalesLineTexts allReturns{QStringLiteral("客户退货明细"), QStringLiteral("xiaofeituihuo_m_all.rmf"),
                                           QStringLiteral("客户消费明细"), QStringLiteral("Memo22"),
                                           QStringLiteral("日期"),         QStringLiteral("数量"),
                                           QStringLiteral("总金额"),       false};
    switch (kind) {
    case SalesLineKind::CustomerSales:
        return customer;
    case SalesLineKind::StaffSales:
        return staff;
    case SalesLineKind::GoodsSales:
        return goods;
    case SalesLineKind::CustomerReturns:
        return returns;
    case SalesLineKind::AllSales:
        return allSales;
    case SalesLineKind::AllReturns:
        return allReturns;
    }
    // Reached only for a value outside the six enumerators.
    return customer;
}

SalesLines::SalesLines(const TDM_frm &dm, SalesLineKind kind, QString code)
    : m_dm(dm)
    , m_kind(kind)
    , m_code(std::move(code))
{}

QString SalesLines::title() const
{
    // When m_fromCustomerList is set, the title is "仅显示数量" whatever the kind.
    return m_fromCustomerList ? QStringLiteral("仅显示数量") : texts().title;
}

QString SalesLines::statement(const DateRange &range) const
{
    const SalesLineTexts &t = texts();
    // Every kind starts with the goods code, serial number and remark under fixed names, ahead of
    // the columns it shows.
    QStringList shown{QStringLiteral("xf.chanpinbianhao AS bianhao"), QStringLiteral("xf.luishuihao AS luishuihao"),
                      QStringLiteral("xf.beizhu AS beizhu")};
    if (isList(m_kind)) {
        shown << QStringLiteral("xf.luishuihao AS 流水号") << QStringLiteral("khinfo.客户名称 AS 客户名称")
              << QStringLiteral("spinfo.mingcheng AS 产品名称") << QStringLiteral("xf.riqi AS 日期")
              << QStringLiteral("xf.xiaoshoudanjia AS 价格") << QStringLiteral("xf.xiaoshoushuliang AS 数量")
              << (m_kind == SalesLineKind::AllSales ? QStringLiteral("xf.bdss AS 本单实收金额")
                                                    : amount + QStringLiteral(" AS 总金额"))
              << QStringLiteral("zyinfo.姓名 AS 经办职员");
    } else if (m_kind == SalesLineKind::GoodsSales) {
        shown << QStringLiteral("xf.riqi AS 销售日期") << QStringLiteral("xf.xiaoshoushuliang AS 销售数量")
              << amount + QStringLiteral(" AS 销售金额");
    } else {
        // Customer sales, staff sales and customer returns take their date and quantity names from
        // the texts. For example, staff gets 销售日期 and 销售数量 and customers get 日期 and 数量, which
        // matches the names used by columns() and footerValues().
        shown << QStringLiteral("xf.riqi AS ") + t.dateField << QStringLiteral("spinfo.mingcheng AS 产品名称")
              << QStringLiteral("xf.xiaoshoushuliang AS ") + t.quantityField
              << QStringLiteral("xf.xiaoshoudanjia AS 单价") << amount + QStringLiteral(" AS 金额");
    }
    // xf.ID orders lines of the same riqi, so their order is the same from one read to the next.
    return QStringLiteral("SELECT %1 %2 ORDER BY xf.riqi, xf.ID")
        .arg(shown.join(QStringLiteral(", ")), fromWhere(range));
}

QString SalesLines::fromWhere(const DateRange &range) const
{
    // Because this is an inner join, lines whose goods code is not in spinfo are left out of both
    // the list and the footer.
    QString from = QStringLiteral("xf JOIN spinfo ON spinfo.bianhao = xf.chanpinbianhao");
    if (isList(m_kind))
        from += QStringLiteral(" JOIN khinfo ON khinfo.编号 = xf.kehubianhao"
                               " JOIN zyinfo ON zyinfo.编号 = xf.zhiyuanbianhao");
    // Lines of quantity 0 belong to neither sales nor returns.
    QString where =
        isReturns(m_kind) ? QStringLiteral("xf.xiaoshoushuliang < 0") : QStringLiteral("xf.xiaoshoushuliang > 0");
    // Only the single-code kinds get this condition; params() adds :code under the same test, so
    // the statement and its bindings agree.
    if (!isList(m_kind))
        where += QStringLiteral(" AND %1 = :code").arg(keyColumn(m_kind));
    return QStringLiteral("FROM %1 WHERE %2%3").arg(from, where, range.andCondition(QStringLiteral("xf.riqi")));
}

QVariantMap SalesLines::params(const DateRange &range) const
{
    QVariantMap p = range.params();
    // Must stay in step with the condition in fromWhere(), which binds :code only for the same
    // kinds.
    if (!isList(m_kind))
        p.insert(QStringLiteral("code"), m_code);
    return p;
}

std::unique_ptr<QSqlQueryModel> SalesLines::lines(const DateRange &range) const
{
    return m_dm.OpenDataSet(statement(range), params(range));
}

QVariantMap SalesLines::footerValues(const DateRange &range) const
{
    const SalesLineTexts &t = texts();
    // The hidden 本单实收金额 of the sales list sums its column as listed.
    const QString sum = m_kind == SalesLineKind::AllSales ? QStringLiteral("xf.bdss") : amount;
    // Gives one aggregate row over the same FROM and WHERE as the list; the order of rows does not
    // matter for it.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("SELECT COUNT(*), TOTAL(xf.xiaoshoushuliang), ROUND(TOTAL(%1), 4) %2")
                                     .arg(sum, fromWhere(range)),
                                 params(range));
    // If no row comes back, every footer value falls back to zero.
    const bool any = q.next();
    // The values are keyed by the texts' field names so they land under the matching grid columns.
    // For the sales list the amount goes under the hidden 本单实收金额; for all returns it goes under
    // 总金额.
    QVariantMap footer{{t.quantityField, any ? q.value(1).toDouble() : 0.0},
                       {t.amountField, any ? q.value(2).toDouble() : 0.0}};
    if (isList(m_kind))
        footer.insert(t.dateField, any ? q.value(0).toLongLong() : 0);
    return footer;
}

std::optional<ListRows> SalesLines::openLines(const DateRange &range) const
{
    return readOrReport(m_dm.dialogs(), [&] {
        // The list is read before the footer. Both reads run inside the callable given to
        // readOrReport, so a failure in either one is handled there.
        ListRows listed{lines(range), {}};
        listed.footer = footerValues(range);
        return listed;
    });
}

QList<GridColumn> SalesLines::columns() const
{
    const QString total = QStringLiteral("合计：");
    switch (m_kind) {
    case SalesLineKind::CustomerSales:
        return {GridColumn(QStringLiteral("日期")).footerLabel(total), GridColumn(QStringLiteral("产品名称")),
                GridColumn(QStringLiteral("数量")).sum(), GridColumn(QStringLiteral("单价")),
                GridColumn(QStringLiteral("金额")).sum()};
    case SalesLineKind::StaffSales:
        return {GridColumn(QStringLiteral("销售日期")).footerLabel(total), GridColumn(QStringLiteral("产品名称")),
                GridColumn(QStringLiteral("销售数量")).sum(), GridColumn(QStringLiteral("单价")),
                GridColumn(QStringLiteral("金额")).sum()};
    case SalesLineKind::GoodsSales:
        return {GridColumn(QStringLiteral("销售日期")).footerLabel(total), GridColumn(QStringLiteral("销售数量")).sum(),
                GridColumn(QStringLiteral("销售金额")).sum()};
    case SalesLineKind::CustomerReturns:
        // Returns carry negative quantities and amounts, and both are shown in red.
        return {GridColumn(QStringLiteral("日期")).footerLabel(total), GridColumn(QStringLiteral("产品名称")),
                GridColumn(QStringLiteral("数量")).sum().negativesRed(), GridColumn(QStringLiteral("单价")),
                GridColumn(QStringLiteral("金额")).sum().negativesRed()};
    case SalesLineKind::AllSales:
        // In both lists the footer label sits on 产品名称 and the date column counts rows.
        return {GridColumn(QStringLiteral("流水号")),
                GridColumn(QStringLiteral("客户名称")),
                GridColumn(QStringLiteral("产品名称")).footerLabel(total),
                GridColumn(QStringLiteral("日期")).count(),
                GridColumn(QStringLiteral("价格")),
                GridColumn(QStringLiteral("数量")).sum(),
                GridColumn(QStringLiteral("本单实收金额")).sum().hide(),
                GridColumn(QStringLiteral("经办职员"))};
    case SalesLineKind::AllReturns:
        return {GridColumn(QStringLiteral("流水号")),
                GridColumn(QStringLiteral("客户名称")),
                GridColumn(QStringLiteral("产品名称")).footerLabel(total),
                GridColumn(QStringLiteral("日期")).count(),
                GridColumn(QStringLiteral("价格")),
                GridColumn(QStringLiteral("数量")).sum().negativesRedOnly(),
                GridColumn(QStringLiteral("总金额")).sum().negativesRed(),
                GridColumn(QStringLiteral("经办职员"))};
    }
    return {};
}

ReportRequest SalesLines::report(const DateRange &range) const
{
    const SalesLineTexts &t = texts();
    // A report opened from the customer list uses its own template, puts the customer name in
    // Memo16 instead of the company, and prints no period.
    if (m_fromCustomerList)
        return ReportRequest(QStringLiteral("kehu_xiaos_m_sl.rmf"), t.reportTitle)
            .set(QStringLiteral("Memo16"), m_customerName)
            .printDate(m_dm, QStringLiteral("Memo17"));
    ReportRequest request = ReportRequest(t.templateName, t.reportTitle)
                                .company(m_dm, QStringLiteral("Memo16"))
                                .printDate(m_dm, QStringLiteral("Memo17"));
    // Only kinds with a range object, that is the two lists, print the period.
    if (!t.rangeObject.isEmpty())
        request.range(t.rangeObject, range);
    return request;
}

QString SalesLines::statusText(const QString &goodsCode, const QString &document, const QString &remark) const
{
    QStringList goods;
    try {
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select * from spinfo where bianhao=:bianhao"),
                                     {{QStringLiteral("bianhao"), goodsCode}});
        // The text is empty when the goods is gone or the read fails.
        if (!q.next())
            return QString();
        // The barcode is added after the code, name, model, specification and description.
        for (const char *field : {"bianhao", "mingcheng", "xinghao", "guige", "miaoshu", "tiaoxingma"})
            goods << q.value(QString::fromLatin1(field)).toString();
    } catch (const DbError &) {
        return QString();
    }
    QString text = QStringLiteral("本产品为") + goods.join(QLatin1Char(','));
    // The single-code kinds add the document serial number and the remark; the list kinds show
    // only the goods.
    if (!isList(m_kind))
        text += QStringLiteral("  单据流水号：") + document + QLatin1Char(' ') + remark;
    return text;
}
