/*
 * Carries out the actions of the goods list screen on a GoodsListModel. Every database call
 * catches DbError and shows it as "发生错误: " plus the message. Row actions first check the row is in
 * the list. When the goods is no longer on file, they say "该产品已经不存在！" and read the list again. The
 * category chosen in categorySelected is the one categoryForNewGoods checks and hands back. choose
 * reads the whole spinfo row through GoodsRecord::read, then applies the refusals of the chooser's
 * purpose.
 */
#include "masterdata/GoodsCatalog.h"

#include "data/DbError.h"
#include "data/RoleRule.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "masterdata/TzorDBTreeMan.h"
#include "util/Dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>

QString GoodsRecord::descriptionLines() const
{
    // Empty fields still take their line, so the result always has four lines.
    return QStringList{name, model, spec, description}.join(QLatin1Char('\n'));
}

std::optional<GoodsRecord> GoodsRecord::read(const TDM_frm &dm, const QString &code)
{
    // select * is read by field name through the record, not by position.
    QSqlQuery q = dm.OpenQuery(QStringLiteral("select * from spinfo where bianhao = :bianhao"),
                               {{QStringLiteral("bianhao"), code}});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    auto text = [&](const char *field) { return r.value(QString::fromLatin1(field)).toString(); };
    auto number = [&](const char *field) { return r.value(QString::fromLatin1(field)).toDouble(); };
    GoodsRecord g;
    g.code = text("bianhao");
    g.category = text("pbianhao");
    g.name = text("mingcheng");
    g.pinyin = text("pinyin");
    g.barcode = text("tiaoxingma");
    g.model = text("xinghao");
    g.spec = text("guige");
    g.description = text("miaoshu");
    g.unit = text("jiliangdanwei");
    g.purchasePrice = number("jinjia");
    g.referencePrice = number("cankaoshoujia");
    g.remark = text("beizhu");
    g.kind = text("cptype");
    g.commission = number("PosDiscount");
    g.discount = number("Discount");
    g.bottom = r.value(QStringLiteral("bottom2")).toInt();
    g.top = r.value(QStringLiteral("top2")).toInt();
    g.stock = number("kucun");
    // Kept as a QVariant so that a null average price stays apart from a price of 0.
    g.averagePrice = r.value(QStringLiteral("AvgPrice"));
    return g;
}

// ---------------------------------------------------------------------------

GoodsCatalog::GoodsCatalog(TDM_frm &dm, Dialogs &dialogs, GoodsPurpose purpose)
    : m_dm(dm)
    , m_dialogs(dialogs)
    , m_purpose(purpose)
    , m_list(dm)
{}

void GoodsCatalog::showDbError(const QString &message) const
{
    m_dialogs.error(QStringLiteral("发生错误: ") + message);
}

bool GoodsCatalog::refresh()
{
    try {
        // The list model's refresh may throw DbError.
        m_list.refresh();
        return true;
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
}

bool GoodsCatalog::hasRows() const
{
    return m_list.rowCount() > 0;
}

bool GoodsCatalog::requireRow(int row) const
{
    if (row >= 0 && row < m_list.rowCount())
        return true;
    m_dialogs.warning(QStringLiteral("没有数据"));
    return false;
}

void GoodsCatalog::goodsGone()
{
    m_dialogs.warning(QStringLiteral("该产品已经不存在！"));
    refresh();
}

void GoodsCatalog::categorySelected(const TzorDBTreeMan &tree, const QModelIndex &node)
{
    // An invalid node returns before the filter, so the filter and the current category stay as
    // they were.
    m_nodeSelected = node.isValid();
    if (!node.isValid())
        return;
    const std::optional<TTreeData> data = TzorDBTreeMan::treeData(node);
    // A node without tree data is the root: the filter is still set from it, but the current
    // category keeps its last value.
    m_rootSelected = !data;
    if (data)
        m_currentCategory = data->Key;
    try {
        m_list.setCategoryFilter(tree.filterKeys(node));
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

std::optional<QString> GoodsCatalog::categoryForNewGoods(const QModelIndex &selected)
{
    if (!selected.isValid()) {
        m_dialogs.warning(QStringLiteral("请点选一下您要新增产品所属的分类，谢谢！"));
        return std::nullopt;
    }
    // The order of the checks decides the message: no node selected, then the root, then a
    // category that has subcategories.
    if (!TzorDBTreeMan::treeData(selected)) {
        m_dialogs.warning(
            QStringLiteral("对不起，只能在某一个类别里面新增具体的产品，如果还没有产品类别，请选添加产品的分类！"));
        return std::nullopt;
    }
    try {
        // Uses m_currentCategory, not the key of `selected`, so categorySelected must have been
        // called for the same node beforehand.
        if (m_dm.scalar(QStringLiteral("select 1 from sptype where ParentID =:ParentID limit 1"),
                        {{QStringLiteral("ParentID"), m_currentCategory}})
                .isValid()) {
            m_dialogs.warning(QStringLiteral("对不起，只能在最后一个类别里面新增具体的产品！"));
            return std::nullopt;
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return std::nullopt;
    }
    return m_currentCategory;
}

void GoodsCatalog::searchBarcode(const QString &text)
{
    try {
        m_list.setBarcode(text);
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

void GoodsCatalog::searchKeyword(const QString &text)
{
    try {
        m_list.setKeywordFilter(text);
    } catch (const DbError &e) {
        showDbError(e.message());
    }
}

bool GoodsCatalog::deleteGoods(int row)
{
    if (!requireRow(row))
        return false;
    const QString code = m_list.code(row);
    const QString name = m_list.value(row, GoodsListModel::Name).toString();
    const QString hasSales = QStringLiteral("此产品已经发生过消费业务，不能删除！");
    const QString salesSql = QStringLiteral("select 1 from xf where chanpinbianhao = :code limit 1");
    const QVariantMap byCode{{QStringLiteral("code"), code}};
    const QString existsSql = QStringLiteral("select 1 from spinfo where bianhao = :code");
    try {
        // A blank row with an empty code is treated like a goods that no longer exists.
        if (code.isEmpty() || !m_dm.scalar(existsSql, byCode).isValid()) {
            goodsGone();
            return false;
        }
        // Checked before the question, so the user is not asked about goods that cannot be
        // deleted.
        if (m_dm.scalar(salesSql, byCode).isValid()) {
            m_dialogs.warning(hasSales);
            return false;
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
    if (!m_dialogs.question(code + QLatin1Char('\n') + name, QStringLiteral("询问：要删除此商品吗？")))
        return false;

    // Checked again under the write lock: a sale recorded by another till
    // while the question was open must still block the deletion, and a
    // deletion there makes this one nothing to report as done.
    enum class Outcome { Deleted, SoldMeanwhile, Gone } outcome = Outcome::Deleted;
    try {
        // Only the Deleted path commits; the two other outcomes leave the transaction uncommitted.
        Transaction tx(m_dm);
        if (m_dm.scalar(salesSql, byCode).isValid()) {
            outcome = Outcome::SoldMeanwhile;
        } else if (m_dm.ExecuteSQL(QStringLiteral("delete from spinfo where bianhao = :code"), byCode) == 0) {
            outcome = Outcome::Gone;
        } else {
            // Pictures and extra prices go in the same transaction as the spinfo row.
            m_dm.ExecuteSQL(QStringLiteral("delete from chanpinpic where bianhao = :code"), byCode);
            m_dm.ExecuteSQL(QStringLiteral("delete from SpJianGe where GoodsID = :code"), byCode);
            tx.commit();
        }
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
    // Messages are shown only after the transaction has ended.
    switch (outcome) {
    case Outcome::SoldMeanwhile:
        m_dialogs.warning(hasSales);
        return false;
    case Outcome::Gone:
        goodsGone();
        return false;
    case Outcome::Deleted:
        break;
    }
    // The list is read again before the success message.
    refresh();
    m_dialogs.information(QStringLiteral("删除成功！"));
    return true;
}

bool GoodsCatalog::changeCategory(int row, const QString &categoryCode)
{
    if (!requireRow(row))
        return false;
    const QString code = m_list.code(row);
    int changed = 0;
    try {
        // With an empty code no update runs, and changed stays 0, which is then reported as a
        // goods that is gone.
        if (!code.isEmpty())
            changed = m_dm.ExecuteSQL(QStringLiteral("update spinfo set pbianhao = :pbianhao where bianhao = :bianhao"),
                                      {{QStringLiteral("pbianhao"), categoryCode}, {QStringLiteral("bianhao"), code}});
    } catch (const DbError &e) {
        showDbError(e.message());
        return false;
    }
    if (changed == 0) {
        goodsGone();
        return false;
    }
    // The list is read again so that the goods leaves or joins the
    // category shown.
    refresh();
    return true;
}

std::optional<QString> GoodsCatalog::existingGoods(int row)
{
    if (!requireRow(row))
        return std::nullopt;
    const QString code = m_list.code(row);
    try {
        // A row is handed over only when its code is non-empty and spinfo still holds it.
        if (!code.isEmpty()
            && m_dm.scalar(QStringLiteral("select 1 from spinfo where bianhao = :code"),
                           {{QStringLiteral("code"), code}})
                   .isValid())
            return code;
    } catch (const DbError &e) {
        showDbError(e.message());
        return std::nullopt;
    }
    goodsGone();
    return std::nullopt;
}

std::optional<PriceHistory> GoodsCatalog::salesPriceHistory(int row) const
{
    // Checks the row against the list only; unlike existingGoods, it does not look up whether the
    // goods still exists.
    if (row < 0 || row >= m_list.rowCount()) {
        m_dialogs.warning(QStringLiteral("没有数据"));
        return std::nullopt;
    }
    return PriceHistory{QStringLiteral("查看历史销售价格"),
                        QStringLiteral("select riqi as 日期,xiaoshoudanjia as 成交价格 from xf"
                                       " where chanpinbianhao=:chanpinbianhao order by riqi, ID"),
                        {{QStringLiteral("chanpinbianhao"), m_list.code(row)}}};
}

std::optional<PriceHistory> GoodsCatalog::purchasePriceHistory(int row) const
{
    // The role check comes first, so a refused user never sees "没有数据".
    if (!RoleRule::allowedBeyondOrdinaryStaff(m_dm.CurrentUserRole, m_dialogs))
        return std::nullopt;
    if (row < 0 || row >= m_list.rowCount()) {
        m_dialogs.warning(QStringLiteral("没有数据"));
        return std::nullopt;
    }
    // Only inout lines whose leibei is '进货' count; ID breaks ties between lines of the same day.
    return PriceHistory{QStringLiteral("查看历史进货价格"),
                        QStringLiteral("select riqi as 日期,jtjg as 成交价格 from inout"
                                       " where leibei='进货' and cpbh=:cpbh order by riqi, ID"),
                        {{QStringLiteral("cpbh"), m_list.code(row)}}};
}

PriceHistory GoodsCatalog::customerPriceHistory(const QString &customerCode, const QString &goodsCode)
{
    return PriceHistory{QStringLiteral("查看历史销售价格"),
                        QStringLiteral("select riqi as 日期,xiaoshoudanjia as 成交价格 from xf"
                                       " where kehubianhao=:kehubianhao and chanpinbianhao=:chanpinbianhao"
                                       " order by riqi, ID"),
                        {{QStringLiteral("kehubianhao"), customerCode}, {QStringLiteral("chanpinbianhao"), goodsCode}}};
}

std::optional<GoodsRecord> GoodsCatalog::choose(int row)
{
    if (!requireRow(row))
        return std::nullopt;
    const QString code = m_list.code(row);
    // Stays nullopt for an empty code, which then falls through to goodsGone.
    std::optional<GoodsRecord> goods;
    try {
        if (!code.isEmpty())
            goods = GoodsRecord::read(m_dm, code);
    } catch (const DbError &e) {
        showDbError(e.message());
        return std::nullopt;
    }
    if (!goods) {
        goodsGone();
        return std::nullopt;
    }
    // Only Purchase and SupplierReturn refuse goods whose stock is not counted; every other
    // purpose gets them.
    if (goods->kind == GoodsKind::notCounted()) {
        if (m_purpose == GoodsPurpose::Purchase) {
            m_dialogs.warning(QStringLiteral("“不计库存产品，公司不需要进货，请重新选择。”"));
            return std::nullopt;
        }
        if (m_purpose == GoodsPurpose::SupplierReturn) {
            m_dialogs.warning(QStringLiteral("“不计库存产品，公司不需要退货，请重新选择。”"));
            return std::nullopt;
        }
    }
    return goods;
}
