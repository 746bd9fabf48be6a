/*
 * Applies one role rule: a role equal to the ordinary staff role is refused with a warning through
 * the given Dialogs, and every other role, empty included, passes silently.
 */
#include "data/RoleRule.h"

#include "data/TDM_frm.h"
#include "util/Dialogs.h"

namespace RoleRule {

QString ordinaryStaffRole()
{
    return QStringLiteral("普通职员");
}

QString refusalText()
{
    return QStringLiteral("您的权限不够，不能操作此项！");
}

bool isOrdinaryStaff(const QString &role)
{
    return role == ordinaryStaffRole();
}

bool allowedBeyondOrdinaryStaff(const QString &role, Dialogs &dialogs)
{
    if (!isOrdinaryStaff(role))
        return true;
    dialogs.warning(refusalText());
    return false;
}

bool allowedBeyondOrdinaryStaff(const TDM_frm &dm)
{
    return allowedBeyondOrdinaryStaff(dm.CurrentUserRole, dm.dialogs());
}

}
