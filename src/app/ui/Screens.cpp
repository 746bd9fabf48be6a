#include "app/ui/Screens.h"

#include "app/ScreenRegistry.h"
#include "app/ui/Tnote_frm.h"
#include "app/ui/Tuser_unit_frm.h"
#include "data/TDM_frm.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tghs_frm.h"
#include "masterdata/ui/Tkehu_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "purchasing/ui/PurchasingScreens.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"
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

    // Master data
    registry.add(QStringList{QStringLiteral("jib_khzl")}, [&dm, parent](const Command &c) {
        // The sales details and the customer statement are linked here once
        // their screens exist; until then the list's menu shows them disabled.
        const CustomerListLinks links;
        Tkehu_frm screen(dm, links, parent);
        execScreen(screen, c);
    });
    registry.add(QStringList{QStringLiteral("jib_zyzl")}, [&dm, parent](const Command &c) {
        Tzhiyuan_frm screen(dm, Tzhiyuan_frm::Mode::Manage, parent);
        execScreen(screen, c);
    });
    registry.add(CommandTable::suppliersAction(), [&dm, parent](const Command &c) {
        Tghs_frm screen(dm, parent);
        execScreen(screen, c);
    });

    // Goods
    registry.add(QStringList{QStringLiteral("jib_cpzl")}, [&dm, &dialogs, parent](const Command &c) {
        Tchanpin_frm screen(dm, dialogs, parent);
        execScreen(screen, c);
    });

    // Purchasing documents
    registry.add(QStringList{QStringLiteral("caig_gsjhdj")}, [&dm, &dialogs, parent](const Command &c) {
        Tjinhuo_frm screen(dm, dialogs, parent);
        connectGoodsChooser(screen, dm, dialogs);
        execScreen(screen, c);
    });
    registry.add(QStringList{QStringLiteral("caig_gsthdj")}, [&dm, &dialogs, parent](const Command &c) {
        Ttuihuo_frm screen(dm, dialogs, parent);
        connectGoodsChooser(screen, dm, dialogs);
        execScreen(screen, c);
    });
}
