/*
 * Maps action names to opener callbacks, and open runs the callback registered for a command's
 * action.
 */
#include "commands/ScreenRegistry.h"

void ScreenRegistry::add(const QString &action, Opener opener)
{
    // QHash::insert replaces any opener already registered under the same action.
    m_openers.insert(action, std::move(opener));
}

void ScreenRegistry::add(const QStringList &actions, const Opener &opener)
{
    for (const QString &action : actions)
        add(action, opener);
}

bool ScreenRegistry::open(const Command &command) const
{
    const auto it = m_openers.constFind(command.action);
    // An empty std::function counts as no opener, so it is never called and open reports false.
    if (it == m_openers.cend() || !*it)
        return false;
    (*it)(command);
    return true;
}
