/*
 * Records a return of one goods to its supplier in the inout and spinfo tables. reserve draws a
 * GSTH-prefixed document number and inserts a placeholder inout row whose cpbh is NoGoods. One of
 * the choose or takeOver methods then fills the goods fields from spinfo through load. save turns
 * the placeholder into the return line and lowers kucun in one transaction, or inserts a new line
 * under a fresh number when no placeholder matches. release, which the destructor also runs,
 * deletes the placeholder only while it is reserved and unsaved; each DbError is caught and shown
 * through Dialogs with kErrorPrefix rather than passed on.
 */
#include "purchasing/SupplierReturn.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"
#include "util/Money.h"

#include <QSqlQuery>

// Both the code hasGoods compares against and the cpbh of the placeholder row; release and save
// find the placeholder by this value.
const QString SupplierReturn::NoGoods = QStringLiteral("产品编号");

namespace {

// Prefix handed to NextDocumentNumber, both when reserving and when save has to draw a new number.
const QString kPrefix = QStringLiteral("GSTH");
// Bound as :cptype in the barcode query, so a barcode only finds goods of this type.
const QString kCounted = QStringLiteral("计库存产品");
// The cptype value that makes chooseGoods refuse a goods.
const QString kUncounted = QStringLiteral("不计库存产品");
const QString kErrorPrefix = QStringLiteral("发生错误: ");

// Fallback text passed to Money's refusal when a field's text does not parse.
QString notANumber(const QString &field, const QString &text)
{
    return QStringLiteral("%1“%2”不是有效的数值，请重新输入。").arg(field, text);
}

}

SupplierReturn::SupplierReturn(TDM_frm &dm, Dialogs &dialogs) : m_dm(dm), m_dialogs(dialogs) {}

SupplierReturn::~SupplierReturn()
{
    // Leaves no placeholder behind when the object goes away unsaved; release does nothing after a
    // save or without a reservation.
    release();
}

bool SupplierReturn::reserve()
{
    // A second call keeps the number already drawn instead of inserting another placeholder.
    if (m_reserved)
        return true;
    try {
        // commit is only reached when both drawing the number and the insert succeeded.
        Transaction tx(m_dm);
        const QString number =
            m_dm.NextDocumentNumber(QStringLiteral("liushuihao"), QStringLiteral("inout"), kPrefix).trimmed();
        m_dm.ExecuteSQL(QStringLiteral("insert into inout (liushuihao,cpbh) values (:liushuihao,:cpbh)"),
                        {{QStringLiteral("liushuihao"), number}, {QStringLiteral("cpbh"), NoGoods}});
        tx.commit();
        // State changes only after commit, so after a DbError the object stays unreserved,
        // m_number is unchanged and reserve can be called again.
        m_number = number;
        m_reserved = true;
        return true;
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return false;
    }
}

void SupplierReturn::release()
{
    // After a save the placeholder has become the return line and must stay.
    if (!m_reserved || m_saved)
        return;
    // Cleared before the delete, so a failing delete is reported once and the destructor does not
    // try it again.
    m_reserved = false;
    try {
        // Matching cpbh as well as the number deletes only the still-empty placeholder, never a
        // line saved under the same number.
        m_dm.ExecuteSQL(QStringLiteral("delete from inout where liushuihao=:liushuihao and cpbh=:cpbh"),
                        {{QStringLiteral("liushuihao"), m_number}, {QStringLiteral("cpbh"), NoGoods}});
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
    }
}

bool SupplierReturn::load(const QString &sql, const QString &param, const QString &value, Check check)
{
    QVariantMap params{{param, value}};
    // Only the barcode query names :cptype; the other checks bind just the one parameter.
    if (check == Check::CountedOnly)
        params.insert(QStringLiteral("cptype"), kCounted);
    try {
        QSqlQuery q = m_dm.OpenQuery(sql, params);
        // With CountedOnly a missing barcode and an uncounted goods both return no row, so one
        // message covers both.
        if (!q.next()) {
            if (check == Check::CountedOnly)
                m_dialogs.warning(QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。"));
            else
                m_dialogs.warning(QStringLiteral("没有编号为“%1”的产品，请重新选择。").arg(value));
            return false;
        }
        // Column 7 is cptype in every caller's select list; the check runs before any field is
        // overwritten, so a refused goods leaves the earlier choice in place.
        if (check == Check::RefuseUncounted && q.value(7).toString() == kUncounted) {
            m_dialogs.warning(QStringLiteral("“不计库存产品，公司不需要退货，请重新选择。”"));
            return false;
        }
        // Columns 0 to 6 follow bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma, kucun as
        // all three callers select them; only the first row is read.
        m_code = q.value(0).toString();
        m_name = q.value(1).toString();
        m_model = q.value(2).toString();
        m_specification = q.value(3).toString();
        m_description = q.value(4).toString();
        m_barcode = q.value(5).toString();
        m_stock = q.value(6).toDouble();
        return true;
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return false;
    }
}

bool SupplierReturn::chooseByBarcode(const QString &barcode)
{
    const QString text = barcode.trimmed();
    // An empty field gets the same message as an unknown barcode, without a query.
    if (text.isEmpty()) {
        m_dialogs.warning(QStringLiteral("对不起，没有该条形码的产品或者该产品是“不计库存产品”，请重新输入。"));
        return false;
    }
    return load(QStringLiteral("select bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma, kucun, cptype"
                               " from spinfo where tiaoxingma=:tiaoxingma and cptype =:cptype"),
                QStringLiteral("tiaoxingma"), text, Check::CountedOnly);
}

bool SupplierReturn::chooseGoods(const QString &code)
{
    return load(QStringLiteral("select bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma, kucun, cptype"
                               " from spinfo where bianhao=:bianhao"),
                QStringLiteral("bianhao"), code, Check::RefuseUncounted);
}

bool SupplierReturn::chooseGoodsByTypedCode()
{
    const std::optional<QString> code = m_dialogs.textInput(QStringLiteral("选择产品"), QStringLiteral("产品编号："));
    // Cancelling, or entering only spaces, returns false with no message.
    if (!code || code->trimmed().isEmpty())
        return false;
    return chooseGoods(code->trimmed());
}

bool SupplierReturn::takeOverGoods(const QString &code)
{
    // No cptype check: the goods handed over from the stock screen is accepted as it is.
    return load(QStringLiteral("select bianhao, mingcheng, xinghao, guige, miaoshu, tiaoxingma, kucun, cptype"
                               " from spinfo where bianhao=:bianhao"),
                QStringLiteral("bianhao"), code, Check::None);
}

QString SupplierReturn::stockText() const
{
    // Four fixed decimals, then trailing zeros and a bare point are dropped: 12.5 gives 12.5000
    // and then 12.5, and 3 gives 3.0000 and then 3. A small negative value that rounds to -0.0000
    // ends as -0 and is shown as 0.
    QString s = QString::number(m_stock, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool SupplierReturn::confirmDiscard() const
{
    // No question once saved or while no goods is chosen; otherwise confirmDiscardDocument
    // decides.
    return m_saved || !hasGoods() || confirmDiscardDocument(m_dialogs);
}

bool SupplierReturn::save(const QDate &date, const QString &quantityText, const QString &priceText)
{
    // A second save reports success without writing, so the stock is lowered only once.
    if (m_saved)
        return true;
    if (!hasGoods()) {
        m_dialogs.warning(QStringLiteral("请选择要进货的产品！"));
        return false;
    }
    // Quantities and prices without a sign: a return only lowers the stock.
    const QString qText = quantityText.trimmed();
    // The message on failure comes from the rule's refusal, with the notANumber text as its
    // fallback.
    const Money::Typed typedQuantity = Money::parseTyped(qText, Money::TypedRule::quantity(4));
    if (!typedQuantity.ok()) {
        m_dialogs.warning(typedQuantity.refusal(notANumber(QStringLiteral("数量"), qText)));
        return false;
    }
    // "0.0" is as empty a return as "0".
    if (typedQuantity.value.isZero()) {
        m_dialogs.warning(QStringLiteral("请输入退货的数量！"));
        return false;
    }
    // Bound as a double, just as the price further on.
    const double quantity = typedQuantity.value.toDouble();
    const QString pText = priceText.trimmed();
    const Money::Typed typedPrice = Money::parseTyped(pText, Money::TypedRule::amount());
    if (!typedPrice.ok()) {
        m_dialogs.warning(typedPrice.refusal(notANumber(QStringLiteral("退货价"), pText)));
        return false;
    }
    const Money price = typedPrice.value;

    // Starts as the reserved number and changes only when no placeholder matches; m_number takes
    // it only after commit.
    QString number = m_number;
    try {
        Transaction tx(m_dm);
        // riqi is written as yyyy-MM-dd text; leibei marks the line as a return.
        QVariantMap row{{QStringLiteral("rq"), date.toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("cpbh"), m_code},
                        {QStringLiteral("shuliang"), quantity},
                        {QStringLiteral("leibei"), QStringLiteral("退货")},
                        {QStringLiteral("jtjg"), price.toDouble()},
                        {QStringLiteral("liushuihao"), number}};
        // Only the update needs the placeholder parameter; row stays without it for the insert.
        QVariantMap fill = row;
        fill.insert(QStringLiteral("placeholder"), NoGoods);
        const int filled = m_dm.ExecuteSQL(
            QStringLiteral("update inout set riqi=:rq,cpbh=:cpbh,shuliang=:shuliang,leibei=:leibei,jtjg=:jtjg"
                           " where liushuihao=:liushuihao and cpbh=:placeholder"),
            fill);
        // Zero rows means there is no placeholder under this number with cpbh NoGoods, for
        // instance after release or a failed reserve; the new number and the insert stay in the
        // same transaction.
        if (filled == 0) {
            // The reservation is gone (or was never made): the return takes
            // the next free number instead of sharing one.
            number = m_dm.NextDocumentNumber(QStringLiteral("liushuihao"), QStringLiteral("inout"), kPrefix).trimmed();
            row.insert(QStringLiteral("liushuihao"), number);
            m_dm.ExecuteSQL(QStringLiteral("insert into inout (liushuihao,cpbh,riqi,shuliang,leibei,jtjg)"
                                           " values (:liushuihao,:cpbh,:rq,:shuliang,:leibei,:jtjg)"),
                            row);
        }
        // Relative to the stock in the database, not to the one on screen:
        // a purchase saved since the goods was chosen stays counted.
        const int changed =
            m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = kucun - :q where bianhao = :bianhao"),
                            {{QStringLiteral("q"), quantity}, {QStringLiteral("bianhao"), m_code}});
        // Zero rows means the goods no longer exists; the throw skips commit, so the line written
        // above is not committed either.
        if (changed == 0)
            throw DbError(QStringLiteral("产品 %1 已不存在").arg(m_code));
        tx.commit();
    } catch (const DbError &e) {
        m_dialogs.error(kErrorPrefix + e.message());
        return false;
    }
    // From here release keeps the row and confirmDiscard no longer asks.
    m_number = number;
    m_saved = true;
    m_dialogs.information(QStringLiteral("本次退货成功！"));
    return true;
}
