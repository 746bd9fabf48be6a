/*
 * Starts the program. The command line is read first with a windowless application object to get
 * the home folder. Then the GUI application is built: Qt's Chinese translation, the font and two
 * application-wide helpers are installed, and prepareStartup checks the home folder and supplies
 * the branding. A splash covers the slow part, in which the main window is built first from the
 * branding alone and the data module after it. The user database is opened before the module
 * reaches the window, and the event loop is entered last.
 */
#include "app/Branding.h"
#include "app/HomeFolder.h"
#include "app/Startup.h"
#include "app/ui/Tmain_frm.h"
#include "app/ui/Twelcome_frm.h"
#include "data/TDM_frm.h"
#include "widgets/ActivateAfterDialog.h"
#include "widgets/EnterPressesButton.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The first of the two family names the font database lists becomes the application font at 10 pt;
// when neither is installed the platform default font stays.
void setChineseFont(QApplication &app)
{
    // WenQuanYi Micro Hei carries every Chinese glyph the screens and the
    // printed pages use.
    const QStringList families = QFontDatabase::families();
    for (const QString &wanted : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("文泉驿微米黑")}) {
        if (families.contains(wanted)) {
            QFont f(wanted);
            f.setPointSize(10);
            app.setFont(f);
            return;
        }
    }
}

// Called once for each application object, because the command-line object is gone before the GUI
// one exists; the version given here is what --version prints.
void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("stationer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATIONER_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("stationer"));
}

// The command line is read before any window system is touched, so --help,
// --version and a mistyped option answer over ssh and in scripts.
QString homeFromCommandLine(int argc, char *argv[])
{
    // No window system is needed here; this object is destroyed on return, so the QApplication
    // made in main is the only one alive afterwards.
    QCoreApplication cli(argc, argv);
    setIdentity();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stationer: sales, purchasing, stock and point of sale for one stationery shop."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"),
                                        QStringLiteral("The shop's home folder (database, pictures, templates)."),
                                        QStringLiteral("DIR"), HomeFolder::defaultPath());
    parser.addOption(homeOption);
    // process() prints and exits the program itself on --help, --version or an unknown option, so
    // main never reaches its window.
    parser.process(cli);
    return parser.value(homeOption);
}

}

int main(int argc, char *argv[])
{
    const QString homeArgument = homeFromCommandLine(argc, argv);
    QApplication app(argc, argv);
    setIdentity();

    QTranslator qtTranslator;
    // Loads Qt's own texts (standard buttons, file dialogs) in Chinese; when the file is not found
    // the translator is not installed and those texts stay untranslated.
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    setChineseFont(app);
    EnterPressesButton::install(&app);
    ActivateAfterDialog::install(&app);

    QtDialogs dialogs;
    // A relative --home is made absolute against the directory the program was started in, before
    // QDir::setCurrent changes it below.
    const QString home = QDir::cleanPath(QFileInfo(homeArgument).absoluteFilePath());
    // Without a branding the start-up has stopped; its exit code ends the program before any
    // window is shown.
    StartupResult startup = prepareStartup(home, HomeFolder::shippedDefaultsPath(), dialogs);
    if (!startup.branding)
        return startup.exitCode;
    const Branding &branding = *startup.branding;
    // Files beside the program are found relative to the home folder.
    QDir::setCurrent(home);

    // The event loop does not run yet, so repaint and processEvents are needed to get the splash
    // drawn before the window and database work begins.
    auto splash = std::make_unique<Twelcome_frm>(branding.AboutPicture);
    splash->show();
    splash->repaint();
    app.processEvents();

    QApplication::setApplicationDisplayName(QString());
    // Relative to the home folder set just above; the icon built into the program is the fallback.
    QIcon icon(QStringLiteral("nowicon/nowicon.ico"));
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/stationer.png"));
    app.setWindowIcon(icon);

    Tmain_frm mainWindow(branding, dialogs);
    // The dialogs object already served prepareStartup without a parent; from here on its boxes
    // open over the main window.
    dialogs.setParent(&mainWindow);
    TDM_frm dm(home, dialogs);
    openUserDatabaseAtStart(dm);
    // The database is opened before the window gets the data module, which is where the screens
    // are registered.
    mainWindow.setDataModule(&dm);

    splash->hide();
    // The splash is destroyed before the main window is shown; the start-up sequence with its
    // login starts once app.exec runs.
    splash.reset();

    mainWindow.showMaximized();
    return app.exec();
}
