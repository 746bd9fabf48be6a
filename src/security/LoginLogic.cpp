/*
 * Checks a login against two tables and counts attempts. confirm trims both inputs. The exact
 * administrator name is checked against users rows by mingc; any other name is looked up as a
 * staff name joined from zyinfo to users. A successful check writes the user context into the data
 * module. A stored password in an older form is then rewritten as a fresh hash.
 */
#include "security/LoginLogic.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "security/PasswordHasher.h"
#include "security/UserRoles.h"
#include "util/Dialogs.h"

#include <QSqlQuery>

namespace {

// Counts presses of "确定", not only failures: a press that ends in a database error also counts.
constexpr int kAllowedFailures = 3;

}

LoginLogic::LoginLogic(TDM_frm &dm, Mode mode) : m_dm(dm), m_mode(mode) {}

QStringList LoginLogic::userNames() const
{
    // Grouping by name lists two staff members who share a name once, and orders the names by
    // their earliest ID.
    QSqlQuery q =
        m_dm.OpenQuery(QStringLiteral("select zyinfo.[姓名] from users, zyinfo where zyinfo.[编号] = users.bianhao"
                                      " group by zyinfo.[姓名] order by min(zyinfo.ID)"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString LoginLogic::userNameForAdministratorHint(bool checked)
{
    return checked ? UserRoles::administrator() : QString();
}

LoginLogic::Outcome LoginLogic::confirm(const QString &userName, const QString &password)
{
    // The press is counted before any check, so an empty name or a database error still uses up an
    // attempt.
    ++m_presses;
    const QString name = userName.trimmed();
    const QString typed = password.trimmed();
    bool ok = false;
    try {
        ok = name == UserRoles::administrator() ? loginAdministrator(typed) : loginStaff(name, typed);
    } catch (const DbError &e) {
        m_dm.dialogs().error(e.message());
        return Outcome::Refused;
    }
    if (ok)
        return Outcome::LoggedIn;
    m_dm.dialogs().warning(wrongPasswordText());
    // Presses 1 and 2 that fail return Refused; a failing third press returns EndProgram.
    return m_presses >= kAllowedFailures ? Outcome::EndProgram : Outcome::Refused;
}

bool LoginLogic::loginStaff(const QString &name, const QString &password)
{
    // An empty name fails without a query.
    if (name.isEmpty())
        return false;
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("select zyinfo.ID, zyinfo.[编号], zyinfo.[姓名], users.leibie, users.pw from users, zyinfo"
                       " where zyinfo.[姓名] = :mingc and users.bianhao = zyinfo.[编号]"
                       " order by zyinfo.ID"),
        {{QStringLiteral("mingc"), name}});
    // Several staff rows may share the name; the first one in ID order whose password verifies
    // logs in.
    while (q.next()) {
        const QString stored = q.value(4).toString();
        if (!PasswordHasher::verify(password, stored))
            continue;
        const int id = q.value(0).toInt();
        const QString code = q.value(1).toString();
        const QString staffName = q.value(2).toString();
        const QString category = q.value(3).toString();
        // The query is finished first, so the update below is not run while this query is still
        // reading the same table.
        q.finish();
        upgradeStoredPassword(QStringLiteral("bianhao = :key"), {{QStringLiteral("key"), code}}, stored, password);
        // The permission list first: if it cannot be read, nobody is logged in.
        m_dm.LoadUserPermissions(id);
        m_dm.CurrentUserName = staffName;
        m_dm.CurrentUserRole = category;
        m_dm.CurrentUserCode = code;
        return true;
    }
    return false;
}

bool LoginLogic::loginAdministrator(const QString &password)
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select mingc, pw from users where mingc = :mingc"),
                                 {{QStringLiteral("mingc"), UserRoles::administrator()}});
    while (q.next()) {
        const QString stored = q.value(1).toString();
        if (!PasswordHasher::verify(password, stored))
            continue;
        const QString name = q.value(0).toString();
        q.finish();
        upgradeStoredPassword(QStringLiteral("mingc = :key"), {{QStringLiteral("key"), name}}, stored, password);
        m_dm.CurrentUserName = name;
        m_dm.CurrentUserRole = UserRoles::administrator();
        return true;
    }
    return false;
}

void LoginLogic::upgradeStoredPassword(const QString &where, const QVariantMap &keys, const QString &stored,
                                       const QString &password)
{
    // A current Argon2id value is left as it is.
    if (!PasswordHasher::needsRehash(stored))
        return;
    QVariantMap params = keys;
    // An old row may hold NULL for "no password".
    params.insert(QStringLiteral("old"), stored.isNull() ? QStringLiteral("") : stored);
    params.insert(QStringLiteral("new"), PasswordHasher::hash(password));
    try {
        // The update matches the value that was just verified, so a password changed meanwhile is
        // not overwritten.
        m_dm.ExecuteSQL(QStringLiteral("update users set pw = :new where ") + where
                            + QStringLiteral(" and coalesce(pw, '') = :old"),
                        params);
    } catch (const DbError &) {
        // The login stands; the value is replaced at a later login.
    }
}
