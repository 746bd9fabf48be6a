#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QThreadPool;
class TDM_frm;

// The three password screens: "修改密码" (my own password), "分配职员密码"
// (give a staff member a login) and "修改职员密码" (change a staff login).
// Passwords are stored hashed and never shown.
class StaffPasswords
{
public:
    struct Staff
    {
        int id = 0;         // zyinfo.ID
        QString code;       // zyinfo.编号
        QString name;       // zyinfo.姓名
        QString pinyin;     // zyinfo.姓名拼音间码
        QString category;   // users.leibie (staff with a login only)
    };

    struct OwnAccount
    {
        QString code;
        QString name;
        QString category;
    };

    explicit StaffPasswords(TDM_frm &dm);
    // Waits for a password check still running (passwordState).
    ~StaffPasswords();

    // --- 修改密码 -----------------------------------------------------------
    OwnAccount ownAccount() const;
    // Stores the new password (trimmed; an empty one is allowed) of the
    // logged-in user and shows "修改成功。". The category is not changed here:
    // a staff member must not be able to raise his own category. Returns false
    // (with a message) when the login row is gone or the database refuses.
    bool changeOwnPassword(const QString &newPassword);

    // --- 分配职员密码 ------------------------------------------------------
    // Staff members without a login.
    QList<Staff> staffWithoutLogin() const;
    // Gives the staff member a login; shows "本次分配密码成功". An empty
    // password is stored only after the user said yes to emptyPasswordQuestion;
    // the category "系统管理员" is refused (see administratorCategoryText).
    bool assignPassword(const Staff *staff, const QString &category, const QString &password);

    // --- 修改职员密码 ------------------------------------------------------
    // Staff members with a login.
    QList<Staff> staffWithLogin() const;
    // What the field "原密码：" shows: whether a password is set, never the
    // password. The stored value is read here; telling whether a hash is that
    // of the empty password takes a hash run, so that runs on a worker
    // thread and the future delivers the text. A newer call drops a check
    // that has not started yet (its future is cancelled). Throws DbError.
    QFuture<QString> passwordState(const Staff &staff) const;
    // Sets the category and, when a new password was typed, the password;
    // shows "本次修改密码成功". With the new password empty the password
    // stays: a changed category is stored ("类别已修改，密码未修改。"), an
    // unchanged one stores nothing ("密码未修改。") and returns false. The
    // category "系统管理员" is refused.
    bool changeStaffPassword(const Staff *staff, const QString &category, const QString &newPassword);

    static QString passwordSetText() { return QStringLiteral("已设置"); }
    static QString passwordEmptyText() { return QStringLiteral("未设置（空密码）"); }
    static QString passwordCheckingText() { return QStringLiteral("正在检查…"); }
    static QString noStaffSelectedText() { return QStringLiteral("请先选择一个职员。"); }
    // That category passes every permission check; it belongs to the built-in
    // administrator alone.
    static QString administratorCategoryText()
    {
        return QStringLiteral("类别不能是“系统管理员”：这个类别不受任何权限限制，只属于系统管理员本人。"
                              "请选择“管理人员”或“普通职员”。");
    }
    static QString emptyPasswordQuestion(const QString &staffName)
    {
        return QStringLiteral("密码为空：职员“%1”不用密码就能登录。\n确定要分配空密码吗？").arg(staffName);
    }
    static QString passwordUnchangedText() { return QStringLiteral("密码未修改。"); }
    static QString onlyCategoryChangedText() { return QStringLiteral("类别已修改，密码未修改。"); }

private:
    bool refuseAdministratorCategory(const QString &category) const;

    TDM_frm &m_dm;
    // One worker for passwordState, so that a quick run through the list
    // does not queue a hash per row.
    std::unique_ptr<QThreadPool> m_checks;
};
