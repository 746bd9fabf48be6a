/*
 * Carries out the database work of the three password screens against the users table, which is
 * matched to staff by zyinfo.编号 = users.bianhao. Each write method first checks its input (a
 * selected staff member, a category other than the administrator one), then hashes the trimmed
 * password and runs one statement. It reports the outcome through the data module's dialogs and
 * returns true only on success, catching DbError and showing it as 发生错误. The read methods let
 * DbError reach their caller. passwordState queues hash checks on a one-thread pool that the
 * destructor drains before it is destroyed.
 */
#include "security/StaffPasswords.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "security/PasswordHasher.h"
#include "security/UserRoles.h"
#include "util/Dialogs.h"

#include <QPromise>
#include <QSqlQuery>
#include <QThreadPool>

// The pool is owned here and capped at one thread, so at most one check runs at a time and later
// requests wait behind it.
StaffPasswords::StaffPasswords(TDM_frm &dm) : m_dm(dm), m_checks(std::make_unique<QThreadPool>())
{
    m_checks->setMaxThreadCount(1);
}

StaffPasswords::~StaffPasswords()
{
    // Queued checks are dropped first, so the wait below covers only a check that is already
    // running; dropping a check releases its promise, which cancels that future.
    m_checks->clear();
    // Waiting here keeps a running check from outliving the pool it runs on.
    m_checks->waitForDone();
}

bool StaffPasswords::refuseAdministratorCategory(const QString &category) const
{
    // The typed text is trimmed before the comparison, so " 系统管理员 " is refused too; any other text
    // passes, an empty one included.
    if (category.trimmed() != UserRoles::administrator())
        return false;
    // The warning is shown here, so callers only have to return false.
    m_dm.dialogs().warning(administratorCategoryText());
    return true;
}

StaffPasswords::OwnAccount StaffPasswords::ownAccount() const
{
    // Taken from the data module's current-login fields; no query runs.
    return {m_dm.CurrentUserCode, m_dm.CurrentUserName, m_dm.CurrentUserRole};
}

bool StaffPasswords::changeOwnPassword(const QString &newPassword)
{
    try {
        // The hash is made once, before either branch; an empty trimmed password is hashed and
        // stored like any other.
        const QString hashed = PasswordHasher::hash(newPassword.trimmed());
        int changed = 0;
        // The built-in administrator's row is found by its name in mingc, and its category is
        // written back as the administrator one; any other user is matched by staff code and only
        // pw changes.
        if (m_dm.IsAdministratorLogin()) {
            changed =
                m_dm.ExecuteSQL(QStringLiteral("update users set pw = :pw, leibie = :leibie where mingc = :mingc"),
                                {{QStringLiteral("pw"), hashed},
                                 {QStringLiteral("leibie"), UserRoles::administrator()},
                                 {QStringLiteral("mingc"), UserRoles::administrator()}});
        } else if (!m_dm.CurrentUserCode.isEmpty()) {
            changed =
                m_dm.ExecuteSQL(QStringLiteral("update users set pw = :pw where bianhao = :bianhao"),
                                {{QStringLiteral("pw"), hashed}, {QStringLiteral("bianhao"), m_dm.CurrentUserCode}});
        }
        // changed stays 0 both when no row matched and when neither branch ran because the user
        // has no staff code, so both cases end in this warning.
        if (changed == 0) {
            m_dm.dialogs().warning(QStringLiteral("找不到当前用户的登录记录，密码没有修改。"));
            return false;
        }
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        return false;
    }
    // Reached only after an update that changed a row; every failure path above has already
    // returned.
    m_dm.dialogs().information(QStringLiteral("修改成功。"));
    return true;
}

QList<StaffPasswords::Staff> StaffPasswords::staffWithoutLogin() const
{
    // The not exists subquery leaves out staff who already have a users row. Columns are read by
    // position (ID, 编号, 姓名, 拼音), and the category is left empty.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("select zyinfo.ID, zyinfo.[编号], zyinfo.[姓名], zyinfo.[姓名拼音间码] from zyinfo"
                       " where not exists (select 1 from users where zyinfo.[编号] = users.bianhao)"
                       " order by zyinfo.[编号]"));
    QList<Staff> list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), {}});
    return list;
}

QList<StaffPasswords::Staff> StaffPasswords::staffWithLogin() const
{
    // The join keeps only staff that have a users row, and users.leibie fills category;
    // changeStaffPassword later compares that value with the chosen category.
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral(
        "select zyinfo.ID, zyinfo.[编号], zyinfo.[姓名], zyinfo.[姓名拼音间码], users.leibie from zyinfo, users"
        " where zyinfo.[编号] = users.bianhao order by zyinfo.[编号]"));
    QList<Staff> list;
    while (q.next()) {
        list.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString()});
    }
    return list;
}

bool StaffPasswords::assignPassword(const Staff *staff, const QString &category, const QString &password)
{
    // A null pointer is what StaffTable::current gives when no row is selected.
    if (!staff) {
        m_dm.dialogs().information(noStaffSelectedText());
        return false;
    }
    if (refuseAdministratorCategory(category))
        return false;
    // Asked before the write lock is taken.
    const QString typed = password.trimmed();
    // An empty trimmed password needs a yes from the user; a no returns false and writes nothing.
    if (typed.isEmpty() && !m_dm.dialogs().question(emptyPasswordQuestion(staff->name)))
        return false;
    try {
        // The hash is made before the Transaction is created, so the hash run is not inside it.
        const QString hashed = PasswordHasher::hash(typed);
        Transaction tx(m_dm);
        // Another copy of the program may have given the login meanwhile.
        const int added = m_dm.ExecuteSQL(
            QStringLiteral("insert into users (bianhao, mingc, leibie, pw) select :bianhao, :mingc, :leibie, :pw"
                           " where not exists (select 1 from users where bianhao = :bianhao)"),
            {{QStringLiteral("bianhao"), staff->code},
             {QStringLiteral("mingc"), QStringLiteral("")},
             {QStringLiteral("leibie"), category.trimmed()},
             {QStringLiteral("pw"), hashed}});
        tx.commit();
        // The guarded insert adds one row, or none when this code already has a login; 0 sends the
        // user to the change screen instead.
        if (added == 0) {
            m_dm.dialogs().warning(
                QStringLiteral("职员“%1”已经有登录密码，请在“修改职员密码”中修改。").arg(staff->name));
            return false;
        }
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        return false;
    }
    m_dm.dialogs().information(QStringLiteral("本次分配密码成功"));
    return true;
}

// A missing users row gives a ready empty string, which blanks the field.
QFuture<QString> StaffPasswords::passwordState(const Staff &staff) const
{
    QSqlQuery q = m_dm.OpenQuery(QStringLiteral("select pw from users where bianhao = :bianhao"),
                                 {{QStringLiteral("bianhao"), staff.code}});
    if (!q.next())
        return QtFuture::makeReadyFuture(QString());
    const QString stored = q.value(0).toString();
    // A stored value that is not in hash form is judged directly: empty means no password, and
    // anything else means a password is set.
    if (!PasswordHasher::isHashed(stored))
        return QtFuture::makeReadyFuture(stored.isEmpty() ? passwordEmptyText() : passwordSetText());

    // Only hashed values need a verify run; the worker lambda shares the promise, which keeps it
    // alive until the task finishes or is dropped.
    auto promise = std::make_shared<QPromise<QString>>();
    QFuture<QString> state = promise->future();
    promise->start();
    // This drops a check from an earlier call that has not started, so its future is cancelled and
    // only the latest row's check stays queued.
    m_checks->clear();
    m_checks->start([promise, stored] {
        // Verifying the empty string against the hash tells whether the empty password was stored.
        promise->addResult(PasswordHasher::verify(QString(), stored) ? passwordEmptyText() : passwordSetText());
        promise->finish();
    });
    return state;
}

bool StaffPasswords::changeStaffPassword(const Staff *staff, const QString &category, const QString &newPassword)
{
    if (!staff) {
        m_dm.dialogs().information(noStaffSelectedText());
        return false;
    }
    if (refuseAdministratorCategory(category))
        return false;
    // The stored password is never shown, so an empty field keeps it: an
    // administrator who only changes the category does not wipe the password.
    const QString typed = newPassword.trimmed();
    const QString newCategory = category.trimmed();
    // Example: the staff member's category is 普通职员, the combo still shows 普通职员 and the new
    // password is blank; there is nothing to store, so the method returns false. With 管理人员 chosen
    // instead, the leibie-only update below runs.
    if (typed.isEmpty() && newCategory == staff->category) {
        m_dm.dialogs().information(passwordUnchangedText());
        return false;
    }
    try {
        int changed = 0;
        // This statement has no pw column, so the stored hash stays.
        if (typed.isEmpty()) {
            changed =
                m_dm.ExecuteSQL(QStringLiteral("update users set leibie = :leibie where bianhao = :bianhao"),
                                {{QStringLiteral("leibie"), newCategory}, {QStringLiteral("bianhao"), staff->code}});
        } else {
            changed =
                m_dm.ExecuteSQL(QStringLiteral("update users set leibie = :leibie, pw = :pw where bianhao = :bianhao"),
                                {{QStringLiteral("leibie"), newCategory},
                                 {QStringLiteral("pw"), PasswordHasher::hash(typed)},
                                 {QStringLiteral("bianhao"), staff->code}});
        }
        // 0 rows means the login row was removed after the list was read.
        if (changed == 0) {
            m_dm.dialogs().warning(QStringLiteral("职员“%1”的登录记录已不存在。").arg(staff->name));
            return false;
        }
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        return false;
    }
    // The message tells which of the two updates ran.
    m_dm.dialogs().information(typed.isEmpty() ? onlyCategoryChangedText() : QStringLiteral("本次修改密码成功"));
    return true;
}
