#include "data/TDM_frm.h"

#include "util/THzSpell.h"

// Stateless: nothing is cached between names, so one call per keystroke of a
// name field costs one conversion of that name.
QString TDM_frm::PinyinInitials(const QString &name) const
{
    return THzSpell::GetPyHeadOf(name);
}
