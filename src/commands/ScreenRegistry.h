#pragma once

#include "commands/CommandTable.h"

#include <QHash>
#include <QString>
#include <functional>

class Dialogs;
class QWidget;
class TDM_frm;

// Which screen each command opens. Screens live in the ui layer and register
// an opener under the command's action name; the opener creates the screen,
// shows it modally and destroys it. A command without an opener passes its
// permission check and then does nothing visible.
class ScreenRegistry
{
public:
    using Opener = std::function<void(const Command &command)>;

    void add(const QString &action, Opener opener);
    void add(const QStringList &actions, const Opener &opener);
    bool contains(const QString &action) const { return m_openers.contains(action); }
    // Runs the opener; false when none is registered.
    bool open(const Command &command) const;

private:
    QHash<QString, Opener> m_openers;
};

// What a screen opener may use. Each subsystem's ui/ folder registers its own
// screens with a register…Screens(ScreenRegistry &, const ScreenContext &).
struct ScreenContext
{
    TDM_frm &dm;
    Dialogs &dialogs;
    QWidget *parent;   // the main window
};
