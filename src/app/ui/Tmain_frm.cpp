/*
 * Holds the whole program's frame. The constructor builds the menus, the navigation panel and the
 * F2 shortcut. setDataModule then creates MainWindowLogic over the data module and the screen
 * registry and registers every screen. The first show schedules the start-up sequence. Panel
 * buttons, menu entries and F2 all pass through MainWindowLogic, gated by m_ready, which becomes
 * true only when a start-up sequence or a database reopen ends Ready. m_ending lets endProgram
 * close the window without the closing question.
 */
#include "app/ui/Tmain_frm.h"

#include "app/ui/BackupMenu.h"
#include "app/ui/NavigationPanel.h"
#include "app/ui/Screens.h"
#include "app/ui/Tabout_frm.h"
#include "app/ui/Tuser_unit_frm.h"
#include "data/TDM_frm.h"
#include "security/LoginLogic.h"
#include "security/ui/TfrmJCPromiseManager.h"
#include "security/ui/Tpass_frm.h"
#include "util/Dialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

Tmain_frm::Tmain_frm(const Branding &branding, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_branding(branding)
    , m_dialogs(dialogs)
{
    // Only the main window carries the program's name and version; a display
    // name would be appended to every dialog's and message box's own caption.
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    // Full-screen screens cover this status bar and show the seller's line themselves.
    setProperty("company", m_branding.info(QStringLiteral("company")));
    resetFrame();
    buildMenus();
    // The banner shows the branding's softname without surrounding blanks.
    m_navigation = new NavigationPanel(m_branding.info(QStringLiteral("softname")).trimmed(), this);
    connect(m_navigation, &NavigationPanel::commandTriggered, this, &Tmain_frm::runCommand);
    setCentralWidget(m_navigation);
    // F2 anywhere in the window, before the focused control sees it.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // WindowShortcut fires wherever the focus lies inside this window, the panel's buttons
    // included.
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &Tmain_frm::openPosByKey);
    resize(1280, 800);
}

Tmain_frm::~Tmain_frm() = default;

void Tmain_frm::setDataModule(TDM_frm *dm)
{
    m_dm = dm;
    // The logic holds the data module and m_screens; m_screens is declared before m_logic, so it
    // is destroyed after it.
    m_logic = std::make_unique<MainWindowLogic>(*m_dm, m_screens);
    m_dm->setPermissionEditor([this](int staffId, const QString &staffName) {
        // While a modal dialog is open the permission editor is stacked over it; otherwise it
        // opens over the main window.
        QWidget *parent = QApplication::activeModalWidget();
        return editUserPermissions(*m_dm, staffId, staffName, parent ? parent : this);
    });
    // The program's own entries go in after the subsystems', into the same registry.
    registerAllScreens(m_screens, {*m_dm, m_dialogs, this});
    registerOwnScreens();
}

QString Tmain_frm::statusText() const
{
    return m_status->text();
}

void Tmain_frm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("文件"));
    file->addAction(tr("修改公司名称"), this, [this] { runMenuCommand(CommandTable::companyNameAction()); });
    file->addAction(tr("分配职员密码"), this, [this] { runMenuCommand(CommandTable::assignPasswordsAction()); });
    file->addAction(tr("修改本人密码"), this, [this] { runMenuCommand(CommandTable::ownPasswordAction()); });
    file->addSeparator();
    file->addAction(tr("升级数据库"), this, [this] { runMenuCommand(CommandTable::upgradeDatabaseAction()); });
    QMenu *sample = file->addMenu(tr("[演示数据]"));
    // An action group is exclusive by default, so checking one entry unchecks the other.
    auto *databases = new QActionGroup(this);
    m_useSample = sample->addAction(tr("使用演示数据库"));
    m_useUser = sample->addAction(tr("使用用户数据库"));
    for (QAction *a : {m_useSample, m_useUser}) {
        a->setCheckable(true);
        databases->addAction(a);
    }
    // Matches the initial m_database, the user database.
    m_useUser->setChecked(true);
    connect(m_useSample, &QAction::triggered, this, [this] { switchDatabase(true); });
    connect(m_useUser, &QAction::triggered, this, [this] { switchDatabase(false); });
    file->addAction(tr("备份数据"), this, [this] { runMenuCommand(CommandTable::backupDataAction()); });
    file->addAction(tr("恢复数据"), this, [this] { runMenuCommand(CommandTable::restoreDataAction()); });
    file->addSeparator();
    file->addAction(tr("    换班"), this, &Tmain_frm::shiftChange);
    file->addAction(tr("退出系统"), this, &QWidget::close);

    QMenu *basic = menuBar()->addMenu(tr("基本数据"));
    basic->addAction(tr("供货商资料"), this, [this] { runMenuCommand(CommandTable::suppliersAction()); });

    QMenu *help = menuBar()->addMenu(tr("帮助"));
    help->addAction(tr("使用说明"), this, &Tmain_frm::openHelp);
    help->addAction(tr("关于"), this, &Tmain_frm::showAbout);
}

void Tmain_frm::registerOwnScreens()
{
    m_screens.add(CommandTable::shiftChangeAction(), [this](const Command &) { shiftChange(); });
    m_screens.add(CommandTable::helpAction(), [this](const Command &) { openHelp(); });
    m_screens.add(CommandTable::exitAction(), [this](const Command &) { close(); });
    m_screens.add(CommandTable::backupDataAction(), [this](const Command &) { runBackupMenu(*m_dm, this); });
    m_screens.add(CommandTable::restoreDataAction(), [this](const Command &) {
        // The restored file is the user database, also when the demonstration one was in use.
        runRestoreMenu(*m_dm, this, [this](const std::function<bool()> &reconnect) {
            reopenShopDatabase(ShopDatabase::User, reconnect);
        });
    });
}

void Tmain_frm::showAbout()
{
    Tabout_frm about(m_branding.AboutPicture, this);
    about.exec();
}

void Tmain_frm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent comes again after a minimise and restore; the start-up sequence runs only for the
    // first one.
    if (m_shown)
        return;
    m_shown = true;
    // Once the window is up and the event loop runs.
    QTimer::singleShot(0, this, [this] { runStartupSequence(true); });
}

void Tmain_frm::resetFrame()
{
    setWindowTitle(m_branding.caption());
    m_status->setText(m_branding.statusLine());
}

MainWindowLogic::StartupSteps Tmain_frm::startupSteps()
{
    MainWindowLogic::StartupSteps steps;
    steps.askCompanyName = [this] {
        Tuser_unit_frm company(*m_dm, this);
        company.exec();
    };
    steps.login = [this] {
        // After a switch the panel must not show the previous file's user
        // behind the login dialog.
        refreshSession();
        return login(true);
    };
    return steps;
}

void Tmain_frm::runStartupSequence(bool atProgramStart)
{
    if (!m_logic)
        return;
    // Stopped and Unchanged leave m_ready as it was, so after a stopped start-up no command runs.
    switch (m_logic->runStartupSequence(startupSteps(), atProgramStart)) {
    case MainWindowLogic::StartupResult::Ready:
        m_ready = true;
        refreshSession();
        break;
    case MainWindowLogic::StartupResult::EndProgram:
        endProgram();
        break;
    case MainWindowLogic::StartupResult::Stopped:
    case MainWindowLogic::StartupResult::Unchanged:
        refreshSession();
        break;
    }
}

bool Tmain_frm::login(bool atStartUp)
{
    LoginLogic logic(*m_dm, atStartUp ? LoginLogic::Mode::StartUp : LoginLogic::Mode::ShiftChange);
    Tpass_frm dialog(logic, m_branding.LoginPicture, this);
    const int result = dialog.exec();
    refreshSession();
    // Every result except EndProgram lets the program go on.
    return result != Tpass_frm::EndProgram;
}

void Tmain_frm::shiftChange()
{
    // After a stopped start-up only the start-up login may make a user current.
    if (!m_dm || !m_ready)
        return;
    // Giving up at a shift change ends the whole program.
    if (!login(false))
        endProgram();
}

void Tmain_frm::runCommand(const QString &name)
{
    // A command pressed before the login is ignored, but the keyboard is still given back to the
    // window.
    if (m_ready)
        m_logic->runCommand(name);
    takeKeyboardBack();
}

void Tmain_frm::openPosByKey()
{
    if (m_ready)
        m_logic->openPosByKey();
    takeKeyboardBack();
}

void Tmain_frm::runMenuCommand(const QString &action)
{
    if (!m_ready)
        return;
    // An action missing from the command table runs nothing.
    if (const Command *command = CommandTable::findAction(action))
        m_logic->run(*command);
    takeKeyboardBack();
}

void Tmain_frm::takeKeyboardBack()
{
    // A screen that closes right after a message box of its own can leave
    // no window active under some window managers; the keyboard user would
    // then have to reach for the mouse.
    if (isVisible() && !QApplication::activeModalWidget())
        activateWindow();
}

void Tmain_frm::switchDatabase(bool sampleDatabase)
{
    if (!m_dm)
        return;
    if (sampleDatabase)
        reopenShopDatabase(
            ShopDatabase::Sample, [this] { return m_dm->UseSampleDatabase(); },
            tr("当前使用演示数据库, 处于学习模式!"));
    else
        reopenShopDatabase(
            ShopDatabase::User, [this] { return m_dm->UseUserDatabase(); }, tr("当前使用用户数据库!"));
}

bool Tmain_frm::reopenShopDatabase(ShopDatabase database, const std::function<bool()> &reconnect,
                                   const QString &afterLogin)
{
    if (!m_logic)
        return false;
    // The frame is reset only after a successful reconnect. m_database changes only here, so a
    // failed switch keeps the old value. Clearing m_ready blocks every command until the new
    // login.
    const auto reconnectAndReset = [&] {
        if (!reconnect())
            return false;
        m_ready = false;
        m_database = database;
        resetFrame();
        if (database == ShopDatabase::Sample)
            setWindowTitle(windowTitle() + tr("  [演示数据, 学习模式]"));
        return true;
    };
    const MainWindowLogic::StartupResult result = m_logic->reopenShopDatabase(reconnectAndReset, startupSteps());
    // The radio entries show the database in use, also after a failed switch.
    (m_database == ShopDatabase::Sample ? m_useSample : m_useUser)->setChecked(true);
    switch (result) {
    case MainWindowLogic::StartupResult::Ready:
        m_ready = true;
        refreshSession();
        // The message follows only a completed login; the database switch gives one, the restore
        // none.
        if (!afterLogin.isEmpty())
            m_dialogs.information(afterLogin);
        return true;
    case MainWindowLogic::StartupResult::EndProgram:
        endProgram();
        return false;
    case MainWindowLogic::StartupResult::Stopped:
    case MainWindowLogic::StartupResult::Unchanged:
        refreshSession();
        return false;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

void Tmain_frm::openHelp()
{
    if (!m_logic)
        return;
    const QString path = m_logic->helpFile();
    // An empty path opens nothing and shows no message here.
    if (path.isEmpty())
        return;
    // The file opens in the desktop's default viewer for its type; a failure names the path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_dialogs.warning(tr("无法打开使用说明 %1").arg(path));
}

void Tmain_frm::refreshSession()
{
    // Before setDataModule there is no data module and the banner keeps its text.
    if (m_dm)
        m_navigation->setSession(m_dm->CurrentUserName, m_dm->CurrentUserRole, m_dm->UserUnitName);
}

void Tmain_frm::closeEvent(QCloseEvent *event)
{
    // Set only by endProgram, so an ending forced by the program skips the question.
    if (m_ending) {
        event->accept();
        return;
    }
    // Before setDataModule there is no logic, so the same question is asked directly with the
    // logic's texts.
    const bool yes = m_logic ? m_logic->confirmClose()
                             : m_dialogs.question(MainWindowLogic::closeQuestion(), MainWindowLogic::closeCaption());
    if (yes)
        event->accept();
    else
        event->ignore();
}

void Tmain_frm::endProgram()
{
    // Must be set before close(), or closeEvent would ask whether to close.
    m_ending = true;
    close();
    // Exits the event loop even if the close was not carried out.
    QCoreApplication::exit(0);
}
