#pragma once

#include <QString>

class Dialogs;
class TDM_frm;

// Ordinary staff may not print lists, delete documents or see purchase
// prices. The one place for the rule, its message and its icon (a warning),
// so every screen refuses the same way.
namespace RoleRule {

QString ordinaryStaffRole();   // "普通职员"
QString refusalText();         // "您的权限不够，不能操作此项！"

bool isOrdinaryStaff(const QString &role);

// True when the logged-in user may go on; otherwise the refusal has been
// shown and the caller stops.
bool allowedBeyondOrdinaryStaff(const TDM_frm &dm);
// The same for a caller that talks to the user through its own Dialogs.
bool allowedBeyondOrdinaryStaff(const QString &role, Dialogs &dialogs);

}
