#pragma once

#include "app/Branding.h"

#include <QMainWindow>

class QLabel;
class TDM_frm;
class Dialogs;

// The frame of the whole program: caption and status line from the branding,
// the menu bar and the function groups.
class Tmain_frm : public QMainWindow
{
    Q_OBJECT

public:
    // Created before the data module: reads only the branding.
    Tmain_frm(const Branding &branding, Dialogs &dialogs, QWidget *parent = nullptr);

    void setDataModule(TDM_frm *dm) { m_dm = dm; }
    const Branding &branding() const { return m_branding; }
    QString statusText() const;

public Q_SLOTS:
    void showAbout();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();

    Branding m_branding;
    Dialogs &m_dialogs;
    TDM_frm *m_dm = nullptr;
    QLabel *m_status = nullptr;
    bool m_shown = false;
};
