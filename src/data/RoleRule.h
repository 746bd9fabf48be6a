#pragma once

#include <QString>

class TDM_frm;

// Ordinary staff may not print lists, delete documents or see purchase
// prices. One place for the rule and its message, so every screen refuses
// the same way.
namespace RoleRule {

QString ordinaryStaffRole();   // "普通职员"
QString refusalText();         // "您的权限不够，不能操作此项！"

bool isOrdinaryStaff(const QString &role);

// True when the logged-in user may go on; otherwise the refusal has been
// shown and the caller stops.
bool allowedBeyondOrdinaryStaff(const TDM_frm &dm);

}
