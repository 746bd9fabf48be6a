#include "app/ui/Screens.h"

#include "app/ScreenRegistry.h"
#include "app/ui/Tnote_frm.h"
#include "app/ui/Tuser_unit_frm.h"
#include "data/TDM_frm.h"
#include "security/ui/Tpass_edit_frm.h"
#include "security/ui/Tpw_set_frm.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int execScreen(QDialog &screen, const Command &command)
{
    if (command.coverWorkArea) {
        const QWidget *parent = screen.parentWidget();
        const QScreen *where = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (where)
            screen.setGeometry(where->availableGeometry());
    }
    return screen.exec();
}

void registerAllScreens(ScreenRegistry &registry, const ScreenContext &context)
{
    TDM_frm &dm = context.dm;
    Dialogs &dialogs = context.dialogs;
    QWidget *parent = context.parent;

    // Application shell
    registry.add(CommandTable::notesAction(), [&dm, &dialogs, parent](const Command &c) {
        Tnote_frm screen(dm.homeDir(), dialogs, parent);
        execScreen(screen, c);
    });
    registry.add(CommandTable::companyNameAction(), [&dm, parent](const Command &c) {
        Tuser_unit_frm screen(dm, parent);
        execScreen(screen, c);
    });

    // Users and permissions
    registry.add(CommandTable::assignPasswordsAction(), [&dm, parent](const Command &c) {
        Tpw_set_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(CommandTable::ownPasswordAction(), [&dm, parent](const Command &c) {
        Tpass_edit_frm screen(dm, parent);
        execScreen(screen, c);
    });
}
