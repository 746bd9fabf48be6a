#include "app/ui/Screens.h"

#include "app/ScreenRegistry.h"
#include "app/ui/Tnote_frm.h"
#include "app/ui/Tuser_unit_frm.h"
#include "data/TDM_frm.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tghs_frm.h"
#include "masterdata/ui/Tkehu_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "purchasing/ui/MovementLineListScreen.h"
#include "purchasing/ui/MovementSummaryScreen.h"
#include "purchasing/ui/PurchasingScreens.h"
#include "widgets/ScreenParts.h"
#include "purchasing/ui/StockAlarmScreen.h"
#include "purchasing/ui/TfrmGoodsOverDueRpt.h"
#include "purchasing/ui/Tjinhuo_frm.h"
#include "purchasing/ui/Tjinhuo_shiji_frm.h"
#include "purchasing/ui/Tkucun_frm.h"
#include "purchasing/ui/Ttuihuo_frm.h"
#include "sales/ui/SalesScreens.h"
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

    // Stock, stock alarms, purchase lists and shelf life
    registry.add(QStringList{QStringLiteral("caig_kcgl"), QStringLiteral("tongj_sjkc")}, [&dm, parent](const Command &c) {
        Tkucun_frm screen(dm, c.hiddenButtons, parent);
        execScreen(screen, c);
    });
    registry.add(QStringLiteral("jingl_sxkcyj"), [&dm, parent](const Command &c) {
        Ttop_kucun_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringLiteral("jingl_xxkcyj"), [&dm, parent](const Command &c) {
        Tbottom_kucun_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringLiteral("caig_jhhz"), [&dm, parent](const Command &c) {
        Tjinhuo_all_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringLiteral("caig_thhz"), [&dm, parent](const Command &c) {
        Ttuihuo_all_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringList{QStringLiteral("caig_gsjhlb"), QStringLiteral("caig_jhmx")}, [&dm, parent](const Command &c) {
        Tjinhuo_m_all_frm screen(dm, parent);
        ScreenParts::hideButtons(&screen, c.hiddenButtons);
        execScreen(screen, c);
    });
    registry.add(QStringList{QStringLiteral("caig_gsthlb"), QStringLiteral("caig_thmx")}, [&dm, parent](const Command &c) {
        Ttuihuo_m_all_frm screen(dm, parent);
        ScreenParts::hideButtons(&screen, c.hiddenButtons);
        execScreen(screen, c);
    });
    registry.add(QStringList{QStringLiteral("caig_sjjh"), QStringLiteral("jingl_sjjhtj")}, [&dm, parent](const Command &c) {
        Tjinhuo_shiji_frm screen(dm, parent);
        execScreen(screen, c);
    });
    registry.add(QStringLiteral("caig_bzq"), [&dm, parent](const Command &c) {
        TfrmGoodsOverDueRpt screen(dm, parent);
        execScreen(screen, c);
    });

    // Sales
    registerSalesScreens(registry, dm, parent, execScreen);
}
