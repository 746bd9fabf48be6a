/*
 * Keeps the company accounts in zhanghao: the list, balances summed from the gongshizijin ledger,
 * and adding, renaming and deleting accounts. Reads go through readOrReport, and a failed read
 * returns null or empty. Each write first trims and checks the typed input. It then runs its
 * checks and the write inside one Transaction and commits. Outcomes are shown through the dialogs
 * of m_dm, and a caught DbError is reported and turns into the empty result.
 */
#include "money/CompanyAccounts.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "money/CompanyLedger.h"
#include "util/Dialogs.h"

#include <QSqlQueryModel>

namespace {

// The :bh placeholder name used by nameOf, saveEdit and remove; it must match the text of their
// SQL.
QString codeParam()
{
    return QStringLiteral("bh");
}

}

CompanyAccounts::CompanyAccounts(TDM_frm &dm) : m_dm(dm) {}

QList<GridColumn> CompanyAccounts::listColumns()
{
    // The footer reads "合计：" under the code and the number of accounts under the name.
    return {GridColumn(QStringLiteral("编号")).footerLabel(QStringLiteral("合计：")),
            GridColumn(QStringLiteral("收支帐号名称")).count()};
}

QList<GridColumn> CompanyAccounts::balanceColumns()
{
    // bianhao is hidden but stays in the model, so the code of the chosen line can still be read.
    return {GridColumn(QStringLiteral("bianhao")).hide(), GridColumn(QStringLiteral("收支帐号名称")).count(),
            GridColumn(QStringLiteral("剩余金额")).money().sum()};
}

std::unique_ptr<QSqlQueryModel> CompanyAccounts::openList() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            return m_dm.OpenDataSet(QStringLiteral(
                                "select bianhao as 编号,itemname as 收支帐号名称 from zhanghao order by bianhao"));
                        })
        .value_or(nullptr);
}

std::unique_ptr<QSqlQueryModel> CompanyAccounts::openBalances() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            // The inner join and group by leave out accounts with no ledger rows.
                            // Each balance is the signed sum of its rows, rounded to 4 decimals.
                            return m_dm.OpenDataSet(QStringLiteral(
                                "select zhanghao.bianhao, zhanghao.itemname as 收支帐号名称,"
                                " round(sum(gongshizijin.jine),4) as 剩余金额"
                                " from gongshizijin join zhanghao on zhanghao.bianhao=gongshizijin.zhanghaobianhao"
                                " group by zhanghao.bianhao, zhanghao.itemname order by zhanghao.bianhao"));
                        })
        .value_or(nullptr);
}

QString CompanyAccounts::previewCode() const
{
    return readOrReport(m_dm.dialogs(),
                        [this] {
                            // Drawn outside any transaction. saveNew draws again, so another till
                            // saving first makes the stored code differ from this one.
                            return m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("zhanghao"),
                                                 QStringLiteral("ZH"));
                        })
        .value_or(QString());
}

bool CompanyAccounts::nameTaken(const QString &name) const
{
    // A found row gives a valid value; no row leaves the result invalid.
    return m_dm
        .scalar(QStringLiteral("select 1 from zhanghao where itemname=:itemname limit 1"),
                {{QStringLiteral("itemname"), name}})
        .isValid();
}

bool CompanyAccounts::inUse(const QString &code) const
{
    // A single ledger row booked on the account is enough to block deletion.
    return m_dm
        .scalar(QStringLiteral("select 1 from gongshizijin where zhanghaobianhao=:zhanghaobianhao limit 1"),
                {{QStringLiteral("zhanghaobianhao"), code}})
        .isValid();
}

QString CompanyAccounts::nameOf(const QString &code) const
{
    // With no row, toString of the invalid QVariant gives the empty string.
    return m_dm.scalar(QStringLiteral("select itemname from zhanghao where bianhao=:bh"), {{codeParam(), code}})
        .toString();
}

std::optional<QString> CompanyAccounts::saveNew(const QString &typedName) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // A name of blanks would be stored empty.
    const QString name = typedName.trimmed();
    // For example, "   " trims to "" and is refused before any query.
    if (name.isEmpty()) {
        dialogs.warning(QStringLiteral("收入支出帐号名称不能为空"));
        return std::nullopt;
    }
    QString code;
    try {
        // The name check, the code draw and the insert share one transaction, so they see the same
        // rows. The early return leaves before commit().
        Transaction tx(m_dm);
        if (nameTaken(name)) {
            dialogs.warning(QStringLiteral("此\"收入支出帐号\"已经输入，请检查！"));
            return std::nullopt;
        }
        // This code can differ from the one previewCode showed.
        code = m_dm.NextCode(QStringLiteral("bianhao"), QStringLiteral("zhanghao"), QStringLiteral("ZH"));
        m_dm.ExecuteSQL(QStringLiteral("insert into zhanghao (bianhao,itemname) values (:bianhao,:itemname)"),
                        {{QStringLiteral("bianhao"), code}, {QStringLiteral("itemname"), name}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return std::nullopt;
    }
    // Shown only after a successful commit.
    dialogs.information(QStringLiteral("新增成功！"));
    return code;
}

bool CompanyAccounts::saveEdit(const QString &code, const QString &typedName) const
{
    Dialogs &dialogs = m_dm.dialogs();
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        dialogs.warning(QStringLiteral("收支帐号名称不能为空"));
        return false;
    }
    try {
        Transaction tx(m_dm);
        // The account's own unchanged name counts as taken too.
        if (nameTaken(name)) {
            dialogs.warning(QStringLiteral("此\"收入支出帐号\"已经输入，请检查！"));
            return false;
        }
        // ExecuteSQL returns the affected row count here. 0 means no account has this code any
        // more, for example after it was deleted at another till.
        if (m_dm.ExecuteSQL(QStringLiteral("update zhanghao set itemname=:itemname where bianhao=:bh"),
                            {{QStringLiteral("itemname"), name}, {codeParam(), code.trimmed()}})
            == 0) {
            dialogs.warning(CompanyLedger::rowGoneText());
            return false;
        }
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return false;
    }
    dialogs.information(QStringLiteral("修改成功！"));
    return true;
}

MoneyDeleteResult CompanyAccounts::remove(const QString &code, const QString &name) const
{
    Dialogs &dialogs = m_dm.dialogs();
    // An empty code stands for an empty list.
    if (code.isEmpty()) {
        dialogs.warning(QStringLiteral("没有记录可供删除！"));
        return MoneyDeleteResult::NothingToDelete;
    }
    const QString inUseText = QStringLiteral("此\"收支帐号名称\"已经发生过操作，不能删除！");
    try {
        // Checked before the question, so the user is not asked about an account that cannot go.
        if (inUse(code)) {
            dialogs.warning(inUseText);
            return MoneyDeleteResult::InUse;
        }
        // The question shows the code and the name on two lines.
        if (!dialogs.question(code + QLatin1Char('\n') + name, QStringLiteral("询问：要删除此\"收支帐号名称\"吗？")))
            return MoneyDeleteResult::Declined;
        // The transaction opens only after the answer, so none is held while the dialog waits.
        Transaction tx(m_dm);
        // Another till may have booked on it while the question was open.
        if (inUse(code)) {
            dialogs.warning(inUseText);
            return MoneyDeleteResult::InUse;
        }
        m_dm.ExecuteSQL(QStringLiteral("delete from zhanghao where bianhao=:bh"), {{codeParam(), code}});
        tx.commit();
    } catch (const DbError &e) {
        reportDbError(dialogs, e);
        return MoneyDeleteResult::Failed;
    }
    dialogs.information(QStringLiteral("删除成功！"));
    return MoneyDeleteResult::Deleted;
}
