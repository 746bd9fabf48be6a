#pragma once

#include "data/RoleRule.h"

#include <QString>
#include <QStringList>

// The user categories and the built-in administrator's name.
namespace UserRoles {

inline QString administrator()
{
    return QStringLiteral("系统管理员");
}
inline QString manager()
{
    return QStringLiteral("管理人员");
}
inline QString ordinaryStaff()
{
    return RoleRule::ordinaryStaffRole();
}

// What the category drop-downs of the password screens offer.
inline QStringList staffCategories()
{
    return {manager(), ordinaryStaff()};
}

}
