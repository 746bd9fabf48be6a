/*
 * Keeps one customer return document in table xf, numbered with the KHTH prefix. reserve() draws
 * the number and inserts a placeholder row whose goods code is NoGoods. The goods is then chosen
 * by barcode or by code, and confirm() checks the entry and, in one transaction, fills that
 * placeholder, records the refund, raises the stock and credits the customer's account. release(),
 * also run by the destructor, deletes the placeholder unless the return was confirmed. The flags
 * m_reserved and m_confirmed, together with m_number and m_code, carry the state between these
 * calls.
 */
#include "sales/CustomerReturn.h"

#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"
#include "util/Money.h"

#include <QSqlQuery>
#include <QStringList>

const QString CustomerReturn::NoGoods = QStringLiteral("产品编号");
const QString CustomerReturn::Remark = QStringLiteral("客户退货");

namespace {

const QString kPrefix = QStringLiteral("KHTH");
const QString kNoBarcode = QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。");

QString notANumber(const QString &field, const QString &text)
{
    return QStringLiteral("%1“%2”不是有效的数值，请重新输入。").arg(field, text);
}

// Zero is refused with the field's own message, whatever its spelling
// ("0", "0.0", "00"); a sign is read so that a minus can be refused by name.
std::optional<Money> typedValue(Dialogs &dialogs, const QString &field, const QString &text,
                                const Money::TypedRule &rule, const QString &zeroText)
{
    const QString t = text.trimmed();
    const Money::Typed typed = Money::parseTyped(t, rule);
    // A text the rule cannot read is refused with the rule's own text, and the field's
    // not-a-number message is passed along with it.
    if (!typed.ok()) {
        dialogs.warning(typed.refusal(notANumber(field, t)));
        return std::nullopt;
    }
    // Checked by value, so "0.00" is refused here with zeroText before the sign is looked at.
    if (typed.value.isZero()) {
        dialogs.warning(zeroText);
        return std::nullopt;
    }
    if (typed.value.isNegative()) {
        dialogs.warning(QStringLiteral("退货的%1不能是负数，请重新输入。").arg(field));
        return std::nullopt;
    }
    return typed.value;
}

}

CustomerReturn::CustomerReturn(TDM_frm &dm, Dialogs &dialogs) : m_dm(dm), m_dialogs(dialogs) {}

CustomerReturn::~CustomerReturn()
{
    release();
}

bool CustomerReturn::reserve()
{
    // A second call keeps the number it already holds.
    if (m_reserved)
        return true;
    try {
        // Number and placeholder together: no other till draws it in between.
        Transaction tx(m_dm);
        const QString number =
            m_dm.NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), kPrefix).trimmed();
        m_dm.ExecuteSQL(
            QStringLiteral("insert into xf (luishuihao,chanpinbianhao) values (:luishuihao,:chanpinbianhao)"),
            {{QStringLiteral("luishuihao"), number}, {QStringLiteral("chanpinbianhao"), NoGoods}});
        tx.commit();
        // The number and the flag are set only after the commit, so a failed reservation leaves
        // the object unreserved and a later reserve() tries again.
        m_number = number;
        m_reserved = true;
        return true;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
}

void CustomerReturn::release()
{
    // Nothing to give back once confirmed, because the row is now the saved return.
    if (!m_reserved || m_confirmed)
        return;
    // Cleared before the delete, so a failed delete is reported once and never tried again from
    // the destructor.
    m_reserved = false;
    try {
        // Matching the placeholder code as well leaves the row alone once it has been filled.
        m_dm.ExecuteSQL(
            QStringLiteral("delete from xf where luishuihao=:luishuihao and chanpinbianhao=:chanpinbianhao"),
            {{QStringLiteral("luishuihao"), m_number}, {QStringLiteral("chanpinbianhao"), NoGoods}});
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
    }
}

bool CustomerReturn::load(const QString &sql, const QVariantMap &params, bool barcode)
{
    try {
        QSqlQuery q = m_dm.OpenQuery(sql, params);
        if (!q.next()) {
            m_dialogs.warning(barcode ? kNoBarcode
                                      : QStringLiteral("没有编号为“%1”的产品，请重新选择。")
                                            .arg(params.value(QStringLiteral("bianhao")).toString()));
            return false;
        }
        // Columns follow the select lists: code, name, model, specification, description, barcode.
        m_code = q.value(0).toString();
        // The four descriptive fields become one text, one field per line.
        m_lines =
            QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}
                .join(QLatin1Char('\n'));
        m_barcode = q.value(5).toString();
        return true;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
}

bool CustomerReturn::chooseByBarcode(const QString &barcode)
{
    const QString text = barcode.trimmed();
    // An empty scan gets the same message as an unknown barcode, without a query.
    if (text.isEmpty()) {
        m_dialogs.warning(kNoBarcode);
        return false;
    }
    // The cptype filter leaves out goods whose stock is not counted, which is what kNoBarcode
    // tells the user.
    return load(QStringLiteral("select bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma from spinfo"
                               " where tiaoxingma=:tiaoxingma and cptype =:cptype"),
                {{QStringLiteral("tiaoxingma"), text}, {QStringLiteral("cptype"), QStringLiteral("计库存产品")}}, true);
}

bool CustomerReturn::chooseGoods(const QString &code)
{
    // There is no cptype filter by code, so any goods with that code loads.
    return load(QStringLiteral("select bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma from spinfo"
                               " where bianhao=:bianhao"),
                {{QStringLiteral("bianhao"), code}}, false);
}

bool CustomerReturn::confirm(const Entry &entry)
{
    // A confirmed return is never written twice; a repeated call only reports success.
    if (m_confirmed)
        return true;
    if (entry.customerName.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("客户名称不能为空！"));
        return false;
    }
    if (entry.staffName.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("经办职员不能为空！"));
        return false;
    }
    if (!hasGoods()) {
        m_dialogs.warning(QStringLiteral("请选择要退货的产品！"));
        return false;
    }
    // Checks run customer, staff, goods, price and then quantity, and the first refusal stops
    // confirm() with its own message.
    const std::optional<Money> price = typedValue(m_dialogs, QStringLiteral("单价"), entry.priceText,
                                                  Money::TypedRule::amount(true), QStringLiteral("请输入退货的单价！"));
    if (!price)
        return false;
    const std::optional<Money> quantity =
        typedValue(m_dialogs, QStringLiteral("数量"), entry.quantityText, Money::TypedRule::quantity(4, true),
                   QStringLiteral("请输入退货的数量！"));
    if (!quantity)
        return false;
    const double q = quantity->toDouble();
    // Example: price 12.5 and quantity 2 give an amount of 25; an empty result means the product
    // does not fit, and the refusal names the amount rule's limit.
    const std::optional<Money> amount = Money::checkedMultiply(*price, q);
    if (!amount) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
        return false;
    }

    const QString date = sqlDate(entry.date).toString();
    // A local copy, so m_number changes only if the transaction commits.
    QString number = m_number;
    try {
        Transaction tx(m_dm);
        // Read inside the transaction; no row means the goods was deleted after it was chosen.
        const QVariant average = m_dm.scalar(QStringLiteral("select AvgPrice from spinfo where bianhao=:bianhao"),
                                             {{QStringLiteral("bianhao"), m_code}});
        if (!average.isValid())
            throw DbError(QStringLiteral("产品 %1 已不存在").arg(m_code));
        QVariantMap row{{QStringLiteral("rq"), date},
                        {QStringLiteral("chanpinbianhao"), m_code},
                        {QStringLiteral("khbh"), entry.customerCode},
                        {QStringLiteral("zyhb"), entry.staffCode},
                        {QStringLiteral("bz"), Remark},
                        {QStringLiteral("xiaoshoudanjia"), price->toDouble()},
                        {QStringLiteral("xiaoshoushuliang"), -q},
                        {QStringLiteral("AvgPrice"), Money::fromVariant(average).toDouble()},
                        {QStringLiteral("lsh"), number}};
        // fill adds the placeholder code, so only the still-empty reservation row is updated,
        // while row stays without it for the insert below.
        QVariantMap fill = row;
        fill.insert(QStringLiteral("placeholder"), NoGoods);
        const int filled =
            m_dm.ExecuteSQL(QStringLiteral("update xf set riqi=:rq,chanpinbianhao=:chanpinbianhao,kehubianhao=:khbh,"
                                           "zhiyuanbianhao=:zyhb,beizhu=:bz,xiaoshoudanjia=:xiaoshoudanjia,"
                                           "xiaoshoushuliang=:xiaoshoushuliang,AvgPrice=:AvgPrice"
                                           " where luishuihao=:lsh and chanpinbianhao=:placeholder"),
                            fill);
        if (filled == 0) {
            // The reservation is gone: the return takes a fresh number rather
            // than share one.
            number = m_dm.NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), kPrefix).trimmed();
            // insert() replaces the old number under lsh.
            row.insert(QStringLiteral("lsh"), number);
            m_dm.ExecuteSQL(QStringLiteral("insert into xf (luishuihao,riqi,chanpinbianhao,kehubianhao,zhiyuanbianhao,"
                                           "beizhu,xiaoshoudanjia,xiaoshoushuliang,AvgPrice) values (:lsh,:rq,"
                                           ":chanpinbianhao,:khbh,:zyhb,:bz,:xiaoshoudanjia,:xiaoshoushuliang,"
                                           ":AvgPrice)"),
                            row);
        }
        // The refund is a negative payment: a return worth 25 writes shijijine -25, filed under
        // the return's number as pingzhenghao.
        m_dm.ExecuteSQL(QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao,jingbanrenbianhao,"
                                       "pingzhenghao) values (:kehubianhao,:riqi,:shijijine,:zhaiyao,"
                                       ":jingbanrenbianhao,:pingzhenghao)"),
                        {{QStringLiteral("kehubianhao"), entry.customerCode},
                         {QStringLiteral("riqi"), date},
                         {QStringLiteral("shijijine"), (Money() - *amount).toDouble()},
                         {QStringLiteral("zhaiyao"), Remark},
                         {QStringLiteral("jingbanrenbianhao"), entry.staffCode},
                         {QStringLiteral("pingzhenghao"), number}});
        // Relative: a sale on another till since the goods was chosen stays counted.
        if (m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + :q where bianhao=:bianhao"),
                            {{QStringLiteral("q"), q}, {QStringLiteral("bianhao"), m_code}})
            == 0)
            throw DbError(QStringLiteral("产品 %1 已不存在").arg(m_code));

        // The customer's account row is read first so the credit can be added to its balance.
        const QVariantMap customer{{QStringLiteral("u"), entry.customerCode}};
        QSqlQuery acc = m_dm.OpenQuery(
            QStringLiteral("select jieyujine, quankuanjine from zhuangwu where unitbianhao=:u"), customer);
        if (!acc.next()) {
            // The read is finished before the same table is written.
            acc.finish();
            // No account yet: one is opened with the credit as its balance and no debt.
            m_dm.ExecuteSQL(QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie)"
                                           " values (:u,:b,0,:leibie)"),
                            {{QStringLiteral("u"), entry.customerCode},
                             {QStringLiteral("b"), amount->toDouble()},
                             {QStringLiteral("leibie"), QStringLiteral("客户")}});
        } else {
            const Money balance = Money::fromVariant(acc.value(0));
            const Money debt = Money::fromVariant(acc.value(1));
            acc.finish();
            // Example: a balance of 10 plus a return of 25 is stored as 35.
            m_dm.ExecuteSQL(
                QStringLiteral("update zhuangwu set jieyujine=:b where unitbianhao=:u"),
                {{QStringLiteral("u"), entry.customerCode}, {QStringLiteral("b"), (balance + *amount).toDouble()}});
            // The credit pays off debt first.
            if (debt > Money())
                m_dm.OffsetCustomerAccount(entry.customerCode);
        }
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
    // Only after commit does m_number take the possibly new number, and m_confirmed makes
    // release() keep the row.
    m_number = number;
    m_confirmed = true;
    m_dialogs.information(QStringLiteral("退货完成！"));
    return true;
}
