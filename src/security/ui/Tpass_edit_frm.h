#pragma once

#include "security/StaffPasswords.h"

#include <QDialog>

class QLineEdit;

// "修改密码": the logged-in user changes his own password.
class Tpass_edit_frm : public QDialog
{
    Q_OBJECT

public:
    Tpass_edit_frm(TDM_frm &dm, QWidget *parent = nullptr);

private:
    StaffPasswords m_logic;
    QLineEdit *m_newPassword = nullptr;
};
