#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDM_frm;

// What the login dialog ("密码验证") decides: who may log in, the attempt
// counting, and the context values a login leaves. Used at start-up and for a
// shift change.
class LoginLogic
{
public:
    enum class Mode { StartUp, ShiftChange };
    enum class Outcome {
        LoggedIn,     // the dialog closes; the context values are set
        Refused,      // the dialog stays open
        EndProgram,   // the third failed attempt of this showing
    };

    LoginLogic(TDM_frm &dm, Mode mode);

    Mode mode() const { return m_mode; }

    // Called each time the dialog is shown: the failure counter starts at 0.
    void reset() { m_presses = 0; }
    int presses() const { return m_presses; }

    // The staff members that have a login, for the user name drop-down. Empty
    // when they cannot be read: the list only helps typing, and the login
    // itself reports the error.
    QStringList userNames() const;

    // The hint check box "提示：系统管理员登陆".
    static QString userNameForAdministratorHint(bool checked);

    // "确定": counts the press, checks name and password (both trimmed) and on
    // success sets CurrentUserName, CurrentUserRole and, for a staff member,
    // CurrentUserCode and the permission list. A stored value in an older
    // form (plain text, the previous version's PBKDF2) is replaced by a
    // fresh hash.
    Outcome confirm(const QString &userName, const QString &password);

    static QString wrongPasswordText() { return QStringLiteral("对不起，密码输入错误！"); }

private:
    bool loginStaff(const QString &name, const QString &password);
    bool loginAdministrator(const QString &password);
    void upgradeStoredPassword(const QString &where, const QVariantMap &keys, const QString &stored,
                               const QString &password);

    TDM_frm &m_dm;
    Mode m_mode;
    int m_presses = 0;
};
