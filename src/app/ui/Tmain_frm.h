#pragma once

#include "app/Branding.h"
#include "app/MainWindowLogic.h"
#include "commands/ScreenRegistry.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class NavigationPanel;
class TDM_frm;
class Dialogs;

// The frame of the whole program: caption and status line from the branding,
// the menu bar, and the navigation panel of the seven function groups.
class Tmain_frm : public QMainWindow
{
    Q_OBJECT

public:
    // Created before the data module: reads only the branding.
    Tmain_frm(const Branding &branding, Dialogs &dialogs, QWidget *parent = nullptr);
    ~Tmain_frm() override;

    void setDataModule(TDM_frm *dm);
    const Branding &branding() const { return m_branding; }
    QString statusText() const;
    ScreenRegistry &screens() { return m_screens; }

    enum class ShopDatabase { User, Sample };
    // Reconnects the data module by `reconnect` and, when that worked, starts
    // over on the file it opened: caption and status line anew (the
    // demonstration database marked), the login state cleared, the start-up
    // sequence with its login, then `afterLogin` (when given) once a user is
    // logged in. Until that login no command runs. True when a user is logged
    // in again. A failed reconnect that left no database open ends the
    // program. The "[演示数据]" menu and the restore of a backup use it.
    bool reopenShopDatabase(ShopDatabase database, const std::function<bool()> &reconnect,
                            const QString &afterLogin = QString());

    // Default rows, company name, login. At program start a database error or
    // a login that gives up ends the program.
    void runStartupSequence(bool atProgramStart);

public Q_SLOTS:
    void showAbout();
    void runCommand(const QString &name);
    void openPosByKey();
    void shiftChange();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void registerOwnScreens();
    void runMenuCommand(const QString &action);
    // After a screen closed: the main window is active again.
    void takeKeyboardBack();
    void switchDatabase(bool sampleDatabase);
    MainWindowLogic::StartupSteps startupSteps();
    // Caption and status line as the branding gives them.
    void resetFrame();
    // Shows the login dialog; false when the program is to end.
    bool login(bool atStartUp);
    void openHelp();
    void endProgram();
    void refreshSession();

    Branding m_branding;
    Dialogs &m_dialogs;
    TDM_frm *m_dm = nullptr;
    ScreenRegistry m_screens;
    std::unique_ptr<MainWindowLogic> m_logic;
    NavigationPanel *m_navigation = nullptr;
    QLabel *m_status = nullptr;
    QAction *m_useSample = nullptr;
    QAction *m_useUser = nullptr;
    ShopDatabase m_database = ShopDatabase::User;
    bool m_shown = false;
    bool m_ready = false;
    bool m_ending = false;
};
