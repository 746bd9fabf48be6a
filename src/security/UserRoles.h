#pragma once

#include <QString>
#include <QStringList>

// The user categories and the built-in administrator's name.
namespace UserRoles {

inline QString administrator() { return QStringLiteral("系统管理员"); }
inline QString manager() { return QStringLiteral("管理人员"); }
inline QString ordinaryStaff() { return QStringLiteral("普通职员"); }

// What the category drop-downs of the password screens offer.
inline QStringList staffCategories() { return {manager(), ordinaryStaff()}; }

// The refusal of the role rule (printing, deleting documents, purchase prices).
inline QString roleRefusal() { return QStringLiteral("您的权限不够，不能操作此项！"); }

}
