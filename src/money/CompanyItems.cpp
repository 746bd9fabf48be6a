/*
 * Keeps the income and expense items in the item table, including the transfer item that
 * CompanyLedger books transfers against. Items can be listed, whole or by kind, and the distinct
 * kinds are gathered for the tree. The new and edit dialogs save through saveNew and saveEdit.
 * These trim all four fields, refuse blanks through refuseBlank and refuse duplicate names inside
 * a Transaction. Editing or deleting the transfer item is refused, and that item is recognised by
 * its stored name. Deletion checks for refusal both before asking the user and again under the
 * transaction.
 */
#include "money/CompanyItems.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "money/CompanyLedger.h"
#include "util/Dialogs.h"

#include <QSqlQueryModel>

namespace {

// No where or order clause, so openList can append its own.
const char kListSql[] = "select bianhao as 编号,itemname as 收支项目名称,py as 名称拼音简码,leibie as 类别 from item";

QString duplicateText()
{
    return QStringLiteral("此\"收入支出项目\"已经输入，请检查！");
}

// All four fields are trimmed, including the code that saveEdit uses in its where clause.
ItemForm trimmedForm(const ItemForm &typed)
{
    return {typed.code.trimmed(), typed.name.trimmed(), typed.pinyin.trimmed(), typed.kind.trimmed()};
}

}

CompanyItems::CompanyItems(TDM_frm &dm) : m_dm(dm) {}

// The item is found by name only. When it is missing, the next SZ code is drawn and only bianhao
// and itemname are written, so py and leibie are not given.
QString CompanyItems::ensureTransferItem(const TDM_frm &dm)
{
    // With no such row, the value is invalid and the item is inserted.
    const QVariant code = dm.scalar(QStringLiteral("select bianhao from item where itemname=:itemname"),
                                    {{QStringLiteral("itemname"), transferItemName()}});
    if (code.isValid())
        return code.toString();
    const QString fresh = dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("item"), QStringLiteral("SZ"));
    dm.ExecuteSQL(QStringLiteral("insert into item (bianhao,itemname) values (:bianhao,:itemname)"),
                  {{QStringLiteral("bianhao"), fresh}, {QStringLiteral("itemname"), transferItemName()}});
    return fresh;
}

QList<GridColumn> CompanyItems::listColumns()
{
    return {GridColumn(QStringLiteral("编号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("收支项目名称")).count(), GridColumn(QStringLiteral("名称拼音简码")),
            GridColumn(QStringLiteral("类别"))};
}

// There are three cases. nullopt lists every item. "" matches rows whose leibie is null or empty,
// through coalesce. Any other kind, for example "收入", is compared as a bound parameter: " where
// leibie=:leibie order by bianhao".
std::unique_ptr<QSqlQueryModel> CompanyItems::openList(const std::optional<QString> &kind) const
{
    return readOrReport(m_dm.dialogs(),
                        [this, &kind] {
                            const QString order = QStringLiteral(" order by bianhao");
                            if (!kind)
                                return m_dm.OpenDataSet(QString::fromUtf8(kListSql) + order);
                            if (kind->isEmpty())
                                return m_dm.OpenDataSet(QString::fromUtf8(kListSql)
                                                        + QStringLiteral(" where coalesce(leibie,'')=''") + order);
                            return m_dm.OpenDataSet(QString::fromUtf8(kListSql)
                                                        + QStringLiteral(" where leibie=:leibie") + order,
                                                    {{QStringLiteral("leibie"), *kind}});
                        })
        .value_or(nullptr);
}

// coalesce folds null and empty leibie into one "" entry, which openList("") maps back to both.
// distinct with order by 1 gives a sorted list without repeats.
QStringList CompanyItems::kinds() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            QSqlQuery q = m_dm.OpenQuery(
                                QStringLiteral("select distinct coalesce(leibie,'') from item order by 1"));
                            QStringList out;
                            while (q.next())
                                out << q.value(0).toString();
                            return out;
                        })
        .value_or(QStringList());
}

QString CompanyItems::previewCode() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("item"),
                                                 QStringLiteral("SZ"));
                        })
        .value_or(QString());
}

QString CompanyItems::pinyinFor(const QString &name) const
{
    return m_dm.PinyinInitials(name);
}

// Only the first blank field, in the order name, pinyin, kind, gets a message. The name message is
// passed in because the new and edit dialogs word it differently. Returns true when the form is
// refused.
bool CompanyItems::refuseBlank(const ItemForm &form, const QString &nameRequiredText) const
{
    QString text;
    if (form.name.isEmpty())
        text = nameRequiredText;
    else if (form.pinyin.isEmpty())
        text = QStringLiteral("名称拼音简码不能为空");
    else if (form.kind.isEmpty())
        text = QStringLiteral("类别不能为空");
    if (text.isEmpty())
        return false;
    m_dm.dialogs().warning(text);
    return true;
}

// Matches the exact trimmed name against every item, the transfer item included.
bool CompanyItems::nameTaken(const QString &name) const
{
    return m_dm
        .scalar(QStringLiteral("select 1 from item where itemname=:itemname limit 1"),
                {{QStringLiteral("itemname"), name}})
        .isValid();
}

std::optional<QString> CompanyItems::saveNew(const ItemForm &typed) const
{
    Dialogs &dialogs = m_dm.dialogs();
    const ItemForm form = trimmedForm(typed);
    // The blank check runs before any transaction is opened.
    if (refuseBlank(form, QStringLiteral("收入支出项目名称不能为空")))
        return std::nullopt;
    QString code;
    try {
        // The duplicate check, the code draw and the insert run in one transaction. The early
        // return leaves before commit().
        Transaction tx(m_dm);
        if (nameTaken(form.name)) {
            dialogs.warning(duplicateText());
            return std::nullopt;
        }
        // May differ from what previewCode showed when the dialog opened.
        code = m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("item"), QStringLiteral("SZ"));
        m_dm.ExecuteSQL(
            QStringLiteral("insert into item (bianhao,itemname,py,leibie) values (:bianhao,:itemname,:py,:leibie)"),
            {{QStringLiteral("bianhao"), code},
             {QStringLiteral("itemname"), form.name},
             {QStringLiteral("py"), form.pinyin},
             {QStringLiteral("leibie"), form.kind}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    dialogs.information(QStringLiteral("新增成功！"));
    return code;
}

bool CompanyItems::saveEdit(const ItemForm &typed) const
{
    Dialogs &dialogs = m_dm.dialogs();
    const ItemForm form = trimmedForm(typed);
    if (refuseBlank(form, QStringLiteral("收支项目名称不能为空")))
        return false;
    try {
        Transaction tx(m_dm);
        // Read inside the transaction, so a row deleted elsewhere is caught here rather than by an
        // update that changes nothing.
        const QVariant stored = m_dm.scalar(QStringLiteral("select itemname from item where bianhao=:bh"),
                                            {{QStringLiteral("bh"), form.code}});
        if (!stored.isValid()) {
            dialogs.warning(CompanyLedger::rowGoneText());
            return false;
        }
        // The stored name is compared, not the typed one, so the transfer item stays blocked
        // whatever new name is typed.
        if (stored.toString() == transferItemName()) {
            dialogs.warning(QStringLiteral("公司帐号之间划转不能修改！"));
            return false;
        }
        // The item's own unchanged name counts as taken too.
        if (nameTaken(form.name)) {
            dialogs.warning(duplicateText());
            return false;
        }
        m_dm.ExecuteSQL(QStringLiteral("update item set itemname=:itemname,py=:py,leibie=:leibie where bianhao=:bh"),
                        {{QStringLiteral("itemname"), form.name},
                         {QStringLiteral("py"), form.pinyin},
                         {QStringLiteral("leibie"), form.kind},
                         {QStringLiteral("bh"), form.code}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return false;
    }
    dialogs.information(QStringLiteral("修改成功！"));
    return true;
}

MoneyDeleteResult CompanyItems::remove(const QString &code, const QString &name) const
{
    Dialogs &dialogs = m_dm.dialogs();
    if (code.isEmpty()) {
        dialogs.warning(QStringLiteral("没有记录可供删除！"));
        return MoneyDeleteResult::NothingToDelete;
    }
    // Both texts are captured by refuse, which picks one by the result.
    const QString protectedText = QStringLiteral("公司帐号之间划转不能删除！");
    const QString inUseText = QStringLiteral("此\"收支项目名称\"已经发生过操作，不能删除！");
    // Checked before the question and again under the write lock.
    const auto refusal = [this, &code]() -> std::optional<MoneyDeleteResult> {
        if (m_dm.scalar(QStringLiteral("select itemname from item where bianhao=:bh"), {{QStringLiteral("bh"), code}})
                .toString()
            == transferItemName())
            return MoneyDeleteResult::Protected;
        // One ledger row booked on the item makes it in use.
        if (m_dm.scalar(QStringLiteral("select 1 from gongshizijin where itemnamebianhao=:itemnamebianhao limit 1"),
                        {{QStringLiteral("itemnamebianhao"), code}})
                .isValid())
            return MoneyDeleteResult::InUse;
        return std::nullopt;
    };
    // Shows the message that matches the result and passes the result on.
    const auto refuse = [&](MoneyDeleteResult r) {
        dialogs.warning(r == MoneyDeleteResult::Protected ? protectedText : inUseText);
        return r;
    };
    try {
        // The displayed name, trimmed, is checked first, without a query.
        if (name.trimmed() == transferItemName())
            return refuse(MoneyDeleteResult::Protected);
        if (const auto r = refusal())
            return refuse(*r);
        // The question shows the code and the name on two lines.
        if (!dialogs.question(code + QLatin1Char('\n') + name, QStringLiteral("询问：要删除此\"收支项目名称\"吗？")))
            return MoneyDeleteResult::Declined;
        Transaction tx(m_dm);
        // Repeats the checks under the transaction, after the user has answered.
        if (const auto r = refusal())
            return refuse(*r);
        m_dm.ExecuteSQL(QStringLiteral("delete from item where bianhao=:bh"), {{QStringLiteral("bh"), code}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return MoneyDeleteResult::Failed;
    }
    dialogs.information(QStringLiteral("删除成功！"));
    return MoneyDeleteResult::Deleted;
}
