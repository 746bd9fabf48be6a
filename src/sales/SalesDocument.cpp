/*
 * Handles one sales or repair document, numbered with an SF number in xf, from opening to
 * settlement or abandonment. open draws the number and inserts a placeholder row; addLine and
 * deleteLine change stock by the quantity as goods lines are written or removed; settle stamps a
 * date, customer and staff on every row, writes a khjiaofei_m journal row and adjusts the
 * customer's zhuangwu balance or debt. Until settle succeeds, the destructor, cancel and giveBack
 * return the stock and delete every row of the number. m_open, m_settled and m_number are the
 * shared state: every writing method except open needs m_open. removeAbandoned clears undated SF
 * documents left from earlier days.
 */
#include "sales/SalesDocument.h"

#include "data/DbError.h"
#include "data/SqlValues.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "masterdata/ExtraPriceModel.h"
#include "masterdata/GoodsCatalog.h"
#include "util/Dialogs.h"

#include <QLoggingCategory>
#include <QSqlQuery>
#include <QSqlQueryModel>

// removeAbandoned logs its recovery count under this category.
Q_LOGGING_CATEGORY(lcSales, "stationer.sales")

namespace {

// Passed to NextDocumentNumber; the glob in removeAbandoned also expects SF followed by six
// digits, so both must stay in step.
const QString kPrefix = QStringLiteral("SF");
const QString kCustomer = QStringLiteral("客户");
const QString kDeleted = QStringLiteral("删除成功！");
const QString kAlreadySettled = QStringLiteral("本单据已经结算过了，不能重复结算！");
const QString kNothingToSettle = QStringLiteral("本单据还没有消费名目，不能结算！");

QString notANumber(const QString &field, const QString &text)
{
    return QStringLiteral("%1“%2”不是有效的数值，请重新输入。").arg(field, text);
}

// Credit breaks out of the switch to the final return, and so does any value the switch does not
// list.
QString kindName(SettlementKind kind)
{
    switch (kind) {
    case SettlementKind::Full:
        return QStringLiteral("全款结算");
    case SettlementKind::Discounted:
        return QStringLiteral("优惠结算");
    case SettlementKind::Credit:
        break;
    }
    return QStringLiteral("欠款结算");
}

// The texts later screens read back: "::" marks money received, ";;" a
// deduction from the prepaid balance.
struct SettlementTexts
{
    QString beizhu;
    QString zhaiyao;
};

// Credit, or the Direct method, marks the payment with "::"; Cash adds "::现金结算"; Balance adds
// ";;冲减结余金额". The paid text is included only for Discounted. For example, Discounted with Cash,
// discounted text "90" and remark "x" gives beizhu "优惠结算::现金结算  实收：90,x" and zhaiyao
// "单据号N第一次交费::优惠结算方式".
SettlementTexts settlementTexts(SettlementKind kind, SettlementMethod method, const QString &number,
                                const QString &remark, const QString &discountedText)
{
    const QString name = kindName(kind);
    const QString paid = QStringLiteral("  实收：") + discountedText + QLatin1Char(',');
    const bool discounted = kind == SettlementKind::Discounted;
    if (kind == SettlementKind::Credit || method == SettlementMethod::Direct)
        return {name + QStringLiteral("::") + remark,
                QStringLiteral("单据号") + number + QStringLiteral("第一次交费::") + name + QStringLiteral("方式")};
    if (method == SettlementMethod::Cash)
        return {name + QStringLiteral("::现金结算") + (discounted ? paid : QString()) + remark,
                QStringLiteral("单据号") + number + QStringLiteral("第一次交费::") + name + QStringLiteral("方式")};
    return {name + QStringLiteral(";;冲减结余金额") + (discounted ? paid : QString()) + remark,
            QStringLiteral("单据号") + number + QStringLiteral("第一次交费,") + name
                + QStringLiteral("方式;;冲减结余金额")};
}

QVariantMap lsh(const QString &number)
{
    return {{QStringLiteral("lsh"), number}};
}

}

SalesDocument::SalesDocument(TDM_frm &dm, Dialogs &dialogs, Mode mode) : m_dm(dm), m_dialogs(dialogs), m_mode(mode) {}

// Only an open document gives back its rows. DbError is reported here rather than rethrown,
// because an exception that leaves a destructor ends the program.
SalesDocument::~SalesDocument()
{
    if (!m_open)
        return;
    try {
        giveBack();
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
    }
}

std::optional<Money> SalesDocument::parseTyped(const QString &text)
{
    const Money::Typed typed = Money::parseTyped(text);
    if (!typed.ok())
        return std::nullopt;
    return typed.value;
}

// The value is formatted with four decimals, then trailing zeros and a bare dot are removed:
// 12.5000 becomes "12.5" and 3.0000 becomes "3". The dot test stops a text without a dot, such as
// "100", from losing its zeros.
QString SalesDocument::plainText(Money amount)
{
    QString s = amount.toString(4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

// Calling open again while a document is open keeps the same number. The members change only after
// commit, so a failed insert leaves the document closed.
bool SalesDocument::open()
{
    if (m_open)
        return true;
    try {
        // Number and placeholder together: another till, or a POS sale, cannot
        // draw the same number in between.
        Transaction tx(m_dm);
        const QString number =
            m_dm.NextDocumentNumber(QStringLiteral("luishuihao"), QStringLiteral("xf"), kPrefix).trimmed();
        m_dm.ExecuteSQL(QStringLiteral("insert into xf (luishuihao) values (:luishuihao)"),
                        {{QStringLiteral("luishuihao"), number}});
        tx.commit();
        m_number = number;
        m_open = true;
        m_settled = false;
        return true;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
}

// Checks run in this order: price, quantity, zero quantity, then product size; each failure shows
// its own message and writes nothing. For example, a price of 2.5 and a quantity of 4 store
// xiaojijine 10.
bool SalesDocument::addLine(const QString &goodsCode, const QString &priceText, const QString &quantityText)
{
    if (!m_open)
        return false;
    const std::optional<Money> price = parseTyped(priceText);
    if (!price) {
        m_dialogs.warning(notANumber(QStringLiteral("单价"), priceText.trimmed()));
        return false;
    }
    const std::optional<Money> quantity = parseTyped(quantityText);
    if (!quantity) {
        m_dialogs.warning(notANumber(QStringLiteral("数量"), quantityText.trimmed()));
        return false;
    }
    // A zero line would be invisible in the grid yet block the goods.
    if (quantity->isZero()) {
        m_dialogs.warning(QStringLiteral("数量必须大于0，请重新输入。"));
        return false;
    }
    const double q = quantity->toDouble();
    const std::optional<Money> lineAmount = Money::checkedMultiply(*price, q);
    if (!lineAmount) {
        m_dialogs.warning(Money::tooLargeText(Money::TypedRule::amount()));
        return false;
    }
    // The duplicate check and the goods lookup run inside the same transaction as the writes, so
    // one goods can appear only once per number.
    try {
        Transaction tx(m_dm);
        if (m_dm.scalar(QStringLiteral("select 1 from xf where luishuihao=:lsh and chanpinbianhao=:cpbh"),
                        {{QStringLiteral("lsh"), m_number}, {QStringLiteral("cpbh"), goodsCode}})
                .isValid()) {
            m_dialogs.warning(QStringLiteral("此消费名目本次已经存在，请检查！"));
            return false;
        }
        // The goods' current AvgPrice is copied onto the line, so later changes to spinfo do not
        // alter this sale's cost.
        QSqlQuery goods = m_dm.OpenQuery(QStringLiteral("select AvgPrice from spinfo where bianhao=:bianhao"),
                                         {{QStringLiteral("bianhao"), goodsCode}});
        if (!goods.next()) {
            m_dialogs.warning(QStringLiteral("没有编号为“%1”的产品，请重新选择。").arg(goodsCode));
            return false;
        }
        const Money average = Money::fromVariant(goods.value(0));
        // The result set is closed before the update and insert run.
        goods.finish();
        // Relative: a POS sale or a purchase on another till stays counted.
        m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) - :q where bianhao=:bianhao"),
                        {{QStringLiteral("q"), q}, {QStringLiteral("bianhao"), goodsCode}});
        m_dm.ExecuteSQL(QStringLiteral("insert into xf (luishuihao,chanpinbianhao,xiaoshoudanjia,xiaoshoushuliang,"
                                       "xiaojijine,AvgPrice) values (:lsh,:bh,:dj,:sl,:xjje,:AvgPrice)"),
                        {{QStringLiteral("lsh"), m_number},
                         {QStringLiteral("bh"), goodsCode},
                         {QStringLiteral("dj"), price->toDouble()},
                         {QStringLiteral("sl"), q},
                         {QStringLiteral("xjje"), lineAmount->toDouble()},
                         {QStringLiteral("AvgPrice"), average.toDouble()}});
        tx.commit();
        return true;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
}

// An empty code is refused before anything is asked, and nothing is written unless the user
// confirms.
bool SalesDocument::deleteLine(const QString &goodsCode)
{
    if (!m_open)
        return false;
    if (goodsCode.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("没有商品可供删除！"));
        return false;
    }
    if (!m_dialogs.question(QStringLiteral("商品编号:") + goodsCode, QStringLiteral("询问：要删除此条销售明细吗？")))
        return false;
    try {
        Transaction tx(m_dm);
        const QVariantMap key{{QStringLiteral("lsh"), m_number}, {QStringLiteral("bh"), goodsCode}};
        // The stored quantity, not the grid's: a stale grid cannot raise
        // stock twice.
        const QVariant stored = m_dm.scalar(
            QStringLiteral("select total(xiaoshoushuliang) from xf where luishuihao=:lsh and chanpinbianhao=:bh"
                           " having count(*) > 0"),
            key);
        // Because of "having count(*) > 0", no matching row gives an invalid value, while an
        // existing row always gives a total, even a total of zero.
        if (!stored.isValid()) {
            m_dialogs.warning(QStringLiteral("没有商品可供删除！"));
            return false;
        }
        // The rows are deleted first, and then stock is raised by the stored total inside the same
        // transaction.
        m_dm.ExecuteSQL(QStringLiteral("delete from xf where chanpinbianhao=:bh and luishuihao=:lsh"), key);
        m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + :q where bianhao=:bh"),
                        {{QStringLiteral("q"), stored.toDouble()}, {QStringLiteral("bh"), goodsCode}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
    m_dialogs.information(kDeleted);
    return true;
}

// DbError propagates to the caller. Each goods in the number gets back its own total quantity, and
// then every row, the placeholder included, is deleted; m_open is cleared only after commit.
void SalesDocument::giveBack()
{
    Transaction tx(m_dm);
    // Every stored goods row, whether or not a grid shows it.
    m_dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + (select total(x.xiaoshoushuliang)"
                                   " from xf x where x.luishuihao=:lsh and x.chanpinbianhao=spinfo.bianhao)"
                                   " where bianhao in (select chanpinbianhao from xf where luishuihao=:lsh)"),
                    lsh(m_number));
    m_dm.ExecuteSQL(QStringLiteral("delete from xf where luishuihao=:lsh"), lsh(m_number));
    tx.commit();
    m_open = false;
}

// A closed document counts as cancelled. Confirmation and the success message come only when goods
// lines exist, so a document holding just its placeholder closes silently.
bool SalesDocument::cancel()
{
    if (!m_open)
        return true;
    try {
        const bool lines = lineCount() > 0;
        if (lines
            && !m_dialogs.question(QStringLiteral("真的要取消这条张消费单据吗？"), QStringLiteral("询问：要删除吗？")))
            return false;
        giveBack();
        if (lines)
            m_dialogs.information(kDeleted);
        return true;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
}

// The placeholder has no goods code and is not counted; zero-quantity rows are not counted either.
int SalesDocument::lineCount() const
{
    return m_dm
        .scalar(QStringLiteral("select count(*) from xf where luishuihao=:lsh and chanpinbianhao is not null"
                               " and xiaoshoushuliang <> 0"),
                lsh(m_number))
        .toInt();
}

std::optional<int> SalesDocument::lineCountOrReport() const
{
    return readOrReport(m_dialogs, [this] { return lineCount(); });
}

std::unique_ptr<QSqlQueryModel> SalesDocument::openLinesOrReport() const
{
    return openLinesOrReport(m_dm, m_dialogs, m_number);
}

// Rows are ordered by xf.ID, so lines appear in the order they were added, and zero-quantity rows
// are hidden. A failed read returns nullptr.
std::unique_ptr<QSqlQueryModel> SalesDocument::openLinesOrReport(const TDM_frm &dm, Dialogs &dialogs,
                                                                 const QString &number)
{
    auto lines = readOrReport(dialogs, [&dm, &number] {
        return dm.OpenDataSet(
            QStringLiteral("select spinfo.bianhao as 编号,spinfo.tiaoxingma as 条形码,spinfo.mingcheng as 商品名称,"
                           "spinfo.xinghao as 型号,spinfo.guige as 规格,spinfo.miaoshu as 描述,"
                           "spinfo.jiliangdanwei as 计量单位,xf.xiaoshoudanjia as 单价,xf.xiaoshoushuliang as 数量,"
                           "xf.xiaojijine as 小计金额\n"
                           "from spinfo, xf\n"
                           "where spinfo.bianhao=xf.chanpinbianhao and luishuihao=:lsh and xiaoshoushuliang <>0"
                           " order by xf.ID"),
            lsh(number));
    });
    return lines ? std::move(*lines) : nullptr;
}

// The newline-separated column values are split with empty entries skipped; a failed read gives an
// empty list.
QStringList SalesDocument::repairItemsOrReport(const TDM_frm &dm, Dialogs &dialogs)
{
    return readOrReport(dialogs,
                        [&dm] {
                            return dm
                                .ColumnValueList(QStringLiteral("weixiuxiangmu"), QStringLiteral("xf"),
                                                 QStringLiteral("where weixiuxiangmu <> ''"), true)
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                        })
        .value_or(QStringList());
}

// Stock is read only for goods of the counted kind; for any other goods, facts.stock keeps its
// default. Each ExtraPriceModel row adds a price, read through EditRole, and its notes.
std::optional<SalesDocument::GoodsFacts> SalesDocument::goodsFactsOrReport(const TDM_frm &dm, Dialogs &dialogs,
                                                                           const QString &goodsCode)
{
    return readOrReport(dialogs, [&dm, &goodsCode] {
        GoodsFacts facts;
        QSqlQuery q =
            dm.OpenQuery(QStringLiteral("select kucun from spinfo where bianhao=:bianhao and cptype=:cptype"),
                         {{QStringLiteral("bianhao"), goodsCode}, {QStringLiteral("cptype"), GoodsKind::counted()}});
        if (q.next())
            facts.stock = Money::fromVariant(q.value(0));
        q.finish();
        ExtraPriceModel extra;
        extra.load(dm, goodsCode);
        for (int row = 0; row < extra.rowCount(); ++row)
            facts.extraPrices.append(
                {Money::fromVariant(extra.data(extra.index(row, ExtraPriceModel::Price), Qt::EditRole)),
                 extra.data(extra.index(row, ExtraPriceModel::Notes)).toString()});
        return facts;
    });
}

// Only goods rows are summed, rounded to four decimals; the placeholder and the repair fee are not
// included.
Money SalesDocument::goodsTotal() const
{
    return Money::fromVariant(m_dm.scalar(
        QStringLiteral(
            "select round(total(xiaojijine),4) from xf where luishuihao=:lsh and chanpinbianhao is not null"),
        lsh(m_number)));
}

bool SalesDocument::goodsInDocument(const QString &goodsCode) const
{
    return m_dm
        .scalar(QStringLiteral("select 1 from xf where luishuihao=:lsh and chanpinbianhao=:bh"),
                {{QStringLiteral("lsh"), m_number}, {QStringLiteral("bh"), goodsCode}})
        .isValid();
}

// The repair fee is added only in Repair mode. A fee text that does not parse counts as zero here,
// whereas checkBeforeSettlement refuses it.
Money SalesDocument::amountDue(const SalesHeader &header) const
{
    Money due = goodsTotal();
    if (m_mode == Mode::Repair)
        due += parseTyped(header.repairFeeText).value_or(Money());
    return due;
}

// Either the code or the name is enough for the customer and for the staff member. Outside Repair
// mode the fee stays zero, so a document without goods lines is always refused.
bool SalesDocument::checkBeforeSettlement(const SalesHeader &header)
{
    if (header.customerCode.trimmed().isEmpty() && header.customerName.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("客户名称不能为空！"));
        return false;
    }
    if (header.staffCode.trimmed().isEmpty() && header.staffName.trimmed().isEmpty()) {
        m_dialogs.warning(QStringLiteral("经办职员不能为空！"));
        return false;
    }
    Money fee;
    if (m_mode == Mode::Repair) {
        const std::optional<Money> typed = parseTyped(header.repairFeeText);
        if (!typed) {
            m_dialogs.warning(notANumber(QStringLiteral("维修工时费"), header.repairFeeText.trimmed()));
            return false;
        }
        fee = *typed;
    }
    try {
        if (lineCount() == 0 && fee.isZero()) {
            m_dialogs.warning(kNothingToSettle);
            return false;
        }
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
    return true;
}

// The offset is committed in its own transaction before the account is read. Without a zhuangwu
// row, exists stays false and the amounts keep their defaults; a DbError gives nullopt.
std::optional<CustomerAccount> SalesDocument::prepareSettlement(const QString &customerCode)
{
    try {
        // Netted before anything is decided: balance 30 against debt 50 is
        // no balance at all.
        Transaction tx(m_dm);
        m_dm.OffsetCustomerAccount(customerCode);
        tx.commit();
        CustomerAccount account;
        QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu"
                                                    " where unitbianhao=:unitbianhao"),
                                     {{QStringLiteral("unitbianhao"), customerCode}});
        if (q.next()) {
            account.exists = true;
            account.balance = Money::fromVariant(q.value(0));
            account.debt = Money::fromVariant(q.value(1));
        }
        return account;
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return std::nullopt;
    }
}

// Credit never asks for a method. For the other kinds this commits an offset of the account, and a
// failed read gives false.
bool SalesDocument::needsMethodChoice(const QString &customerCode, SettlementKind kind)
{
    if (kind == SettlementKind::Credit)
        return false;
    const std::optional<CustomerAccount> account = prepareSettlement(customerCode);
    return account && account->balance > Money();
}

// m_settled is tested before m_open: a successful settle clears m_open, so a second call still
// shows the already-settled message.
bool SalesDocument::settle(const SalesHeader &header, SettlementKind kind, SettlementMethod method,
                           const SettlementAmounts &amounts)
{
    if (m_settled) {
        m_dialogs.warning(kAlreadySettled);
        return false;
    }
    if (!m_open)
        return false;
    if (!checkBeforeSettlement(header))
        return false;
    if (kind == SettlementKind::Credit)
        method = SettlementMethod::Direct;
    // Full uses the full amount, Discounted the discounted amount, and Credit the amount paid now.
    const QString typed = (kind == SettlementKind::Full             ? amounts.full
                               : kind == SettlementKind::Discounted ? amounts.discounted
                                                                    : amounts.paidNow)
                              .trimmed();
    const std::optional<Money> amount = parseTyped(typed);
    if (!amount) {
        m_dialogs.warning(notANumber(kindName(kind), typed));
        return false;
    }
    // This dereference relies on checkBeforeSettlement above, which has already refused a fee that
    // does not parse in Repair mode.
    const Money fee = m_mode == Mode::Repair ? *parseTyped(header.repairFeeText) : Money();
    const QString remark = header.remark.trimmed();
    const SettlementTexts texts = settlementTexts(kind, method, m_number, remark, amounts.discounted.trimmed());
    const QString date = sqlDate(header.date).toString();

    try {
        Transaction tx(m_dm);
        // Settled rows carry a date; the check under the write lock makes a
        // second "确定" (or another till) find nothing to settle.
        if (m_dm.scalar(QStringLiteral("select count(*) from xf where luishuihao=:lsh and riqi is null"), lsh(m_number))
                .toInt()
            == 0) {
            m_dialogs.warning(kAlreadySettled);
            return false;
        }
        // The goods count and total are read again under the transaction, so lines changed since
        // the screen last read them are still counted.
        QSqlQuery goods = m_dm.OpenQuery(QStringLiteral("select count(*), round(total(xiaojijine),4) from xf"
                                                        " where luishuihao=:lsh and chanpinbianhao is not null"),
                                         lsh(m_number));
        goods.next();
        const int goodsRows = goods.value(0).toInt();
        const Money due = Money::fromVariant(goods.value(1)) + fee;
        goods.finish();
        if (goodsRows == 0 && fee.isZero()) {
            m_dialogs.warning(kNothingToSettle);
            return false;
        }
        Money debt;
        // For Credit, what is not paid becomes debt: 100 due with 30 paid gives a debt of 70.
        // Paying more than is due is refused.
        if (kind == SettlementKind::Credit) {
            if (*amount > due) {
                m_dialogs.warning(QStringLiteral("本次付款金额不能大于应收金额！"));
                return false;
            }
            debt = due - *amount;
        }

        const QString customer = header.customerCode;
        // The account is offset before it is read, so the balance tested below is already netted
        // against debt.
        m_dm.OffsetCustomerAccount(customer);
        QSqlQuery acc = m_dm.OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu"
                                                      " where unitbianhao=:u"),
                                       {{QStringLiteral("u"), customer}});
        const bool hasAccount = acc.next();
        const Money balance = hasAccount ? Money::fromVariant(acc.value(0)) : Money();
        const Money oldDebt = hasAccount ? Money::fromVariant(acc.value(1)) : Money();
        acc.finish();
        if (kind == SettlementKind::Credit && balance > Money()) {
            m_dialogs.warning(QStringLiteral("该客户有结余金额，不能欠款结算！"));
            return false;
        }
        // Paying from the balance requires an account row and a balance of at least the amount: a
        // balance of 120 and an amount of 90 leave 30.
        if (method == SettlementMethod::Balance) {
            // Only the chosen kind's amount counts, against the balance as it
            // stands now.
            if (!hasAccount || balance < *amount) {
                m_dialogs.warning(QStringLiteral("结余金额不足，不能冲减！"));
                return false;
            }
            m_dm.ExecuteSQL(QStringLiteral("update zhuangwu set jieyujine=:jieyujine,leibie=:leibie"
                                           " where unitbianhao=:u"),
                            {{QStringLiteral("jieyujine"), (balance - *amount).toDouble()},
                             {QStringLiteral("leibie"), kCustomer},
                             {QStringLiteral("u"), customer}});
        }

        // The voucher gets its own PZ number, and the journal row records the amount received, not
        // the amount due.
        const QString voucher = m_dm.NextDocumentNumber(QStringLiteral("pingzhenghao"), QStringLiteral("khjiaofei_m"),
                                                        QStringLiteral("PZ"));
        m_dm.ExecuteSQL(QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao,jingbanrenbianhao,"
                                       "pingzhenghao) values (:kehubianhao,:riqi,:shijijine,:zhaiyao,"
                                       ":jingbanrenbianhao,:pingzhenghao)"),
                        {{QStringLiteral("kehubianhao"), customer},
                         {QStringLiteral("riqi"), date},
                         {QStringLiteral("shijijine"), amount->toDouble()},
                         {QStringLiteral("zhaiyao"), texts.zhaiyao},
                         {QStringLiteral("jingbanrenbianhao"), header.staffCode},
                         {QStringLiteral("pingzhenghao"), voucher}});

        // A repair without parts keeps its placeholder as the repair row, so
        // the amount received stays with the document.
        if (goodsRows > 0)
            m_dm.ExecuteSQL(QStringLiteral("delete from xf where chanpinbianhao is null and luishuihao=:lsh"),
                            lsh(m_number));
        const bool repair = m_mode == Mode::Repair;
        // Every row of the number gets the same header and the same received amount in bdss. In
        // Repair mode beizhu is "维修::" plus the remark; outside it, the repair item and repair
        // remark are stored as null.
        m_dm.ExecuteSQL(QStringLiteral("update xf set riqi=:rq,kehubianhao=:khbh,zhiyuanbianhao=:zyhb,beizhu=:bz,"
                                       "bdss=:bdss,weixiufei=:fee,weixiuxiangmu=:item,weixiubeizhu=:wxbz"
                                       " where luishuihao=:lsh"),
                        {{QStringLiteral("rq"), date},
                         {QStringLiteral("khbh"), customer},
                         {QStringLiteral("zyhb"), header.staffCode},
                         {QStringLiteral("bz"), repair ? QStringLiteral("维修::") + remark : texts.beizhu},
                         {QStringLiteral("bdss"), amount->toDouble()},
                         {QStringLiteral("fee"), fee.toDouble()},
                         {QStringLiteral("item"), repair ? QVariant(header.repairItem.trimmed()) : QVariant()},
                         {QStringLiteral("wxbz"), repair ? QVariant(header.repairRemark.trimmed()) : QVariant()},
                         {QStringLiteral("lsh"), m_number}});

        // The new debt is added to the existing debt, or a new row is created with a zero balance.
        if (debt > Money()) {
            if (hasAccount)
                m_dm.ExecuteSQL(
                    QStringLiteral("update zhuangwu set quankuanjine=:q,leibie=:leibie where unitbianhao=:u"),
                    {{QStringLiteral("q"), (oldDebt + debt).toDouble()},
                     {QStringLiteral("leibie"), kCustomer},
                     {QStringLiteral("u"), customer}});
            else
                m_dm.ExecuteSQL(QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie)"
                                               " values (:u,0,:q,:leibie)"),
                                {{QStringLiteral("u"), customer},
                                 {QStringLiteral("q"), debt.toDouble()},
                                 {QStringLiteral("leibie"), kCustomer}});
        }
        // The account is offset once more, so a debt just added is netted against any balance.
        m_dm.OffsetCustomerAccount(customer);
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(m_dialogs, e);
        return false;
    }
    // This is reached only after commit, so LastAmountReceived and the state flags change only for
    // a settlement that was saved.
    m_dm.LastAmountReceived = *amount;
    m_settled = true;
    m_open = false;
    return true;
}

// The cutoff is today minus two days in yyMMdd form. The glob guarantees six digits after SF, so
// comparing that substring as text against the cutoff orders it like the number. The count is
// taken first; stock is then restored per goods across all matching documents, and their rows are
// deleted. The method returns the number of documents, not of rows, and DbError propagates.
int SalesDocument::removeAbandoned(const TDM_frm &dm)
{
    // Two days back: a till may keep today's or yesterday's document open
    // across midnight.
    const QVariantMap cutoff{{QStringLiteral("cutoff"), dm.today().addDays(-2).toString(QStringLiteral("yyMMdd"))}};
    const QString abandoned = QStringLiteral(
        "luishuihao in (select luishuihao from xf where riqi is null"
        " and luishuihao glob 'SF[0-9][0-9][0-9][0-9][0-9][0-9]*' and substr(luishuihao,3,6) <= :cutoff)");
    Transaction tx(dm);
    const int documents =
        dm.scalar(QStringLiteral("select count(distinct luishuihao) from xf where ") + abandoned, cutoff).toInt();
    if (documents == 0) {
        // Nothing to do; an uncommitted inner guard would fail the caller's transaction.
        tx.commit();
        return 0;
    }
    dm.ExecuteSQL(QStringLiteral("update spinfo set kucun = coalesce(kucun,0) + (select total(x.xiaoshoushuliang)"
                                 " from xf x where x.chanpinbianhao=spinfo.bianhao and x.")
                      + abandoned + QStringLiteral(") where bianhao in (select chanpinbianhao from xf where ")
                      + abandoned + QLatin1Char(')'),
                  cutoff);
    const int rows = dm.ExecuteSQL(QStringLiteral("delete from xf where ") + abandoned, cutoff);
    tx.commit();
    qCInfo(lcSales) << "recovered" << documents << "abandoned sales documents," << rows
                    << "rows removed, stock restored";
    return documents;
}

// A DbError is reported through the data module's dialogs, and 0 is returned as if nothing had
// been recovered.
int SalesDocument::recoverAbandoned(TDM_frm &dm)
{
    try {
        return removeAbandoned(dm);
    } catch (const DbError &e) {
        reportDbError(dm.dialogs(), e);
        return 0;
    }
}
