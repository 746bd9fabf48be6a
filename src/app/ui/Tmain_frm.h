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

    // The database switch of the "[演示数据]" menu: called with true for the
    // demonstration database, false for the user database; returns true when
    // the switch happened, after which the start-up sequence runs again.
    using DatabaseSwitch = std::function<bool(bool sampleDatabase)>;
    void setDatabaseSwitch(DatabaseSwitch databaseSwitch) { m_databaseSwitch = std::move(databaseSwitch); }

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
    DatabaseSwitch m_databaseSwitch;
    bool m_shown = false;
    bool m_ready = false;
    bool m_ending = false;
};
