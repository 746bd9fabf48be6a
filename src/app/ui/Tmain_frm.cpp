#include "app/ui/Tmain_frm.h"

#include "app/ui/Tabout_frm.h"
#include "data/TDM_frm.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

Tmain_frm::Tmain_frm(const Branding &branding, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_branding(branding)
    , m_dialogs(dialogs)
{
    setWindowTitle(m_branding.caption());
    QApplication::setApplicationDisplayName(m_branding.caption());
    m_status = new QLabel(m_branding.statusLine(), this);
    statusBar()->addWidget(m_status, 1);
    buildMenus();
    auto *centre = new QWidget(this);
    setCentralWidget(centre);
    resize(1280, 800);
}

QString Tmain_frm::statusText() const
{
    return m_status->text();
}

void Tmain_frm::buildMenus()
{
    QMenu *help = menuBar()->addMenu(tr("帮助"));
    help->addAction(tr("关于"), this, &Tmain_frm::showAbout);
}

void Tmain_frm::showAbout()
{
    Tabout_frm about(m_branding.AboutPicture, this);
    about.exec();
}

void Tmain_frm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
}
