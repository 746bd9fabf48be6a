#pragma once

#include "security/StaffPasswords.h"

#include <QDialog>
#include <QFutureWatcher>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StaffTable;

// "修改职员密码": category and password of staff members that have a login.
// The old password is never shown, only whether one is set; that check runs
// off the screen's thread, so a row shows at once.
class Tpass_editall_frm : public QDialog
{
    Q_OBJECT

public:
    Tpass_editall_frm(TDM_frm &dm, QWidget *parent = nullptr);

private:
    void showCurrent();

    TDM_frm &m_dm;
    StaffPasswords m_logic;
    StaffTable *m_staff = nullptr;
    QLabel *m_name = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_oldPassword = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QPushButton *m_permissions = nullptr;
    // The "原密码：" check of the current row; a new row replaces it.
    QFutureWatcher<QString> m_passwordState;
};
