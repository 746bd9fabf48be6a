#pragma once

#include "security/StaffPasswords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StaffTable;

// "分配职员密码": gives staff members without a login a password and a
// category; opens the permission editor and "修改职员密码".
class Tpw_set_frm : public QDialog
{
    Q_OBJECT

public:
    Tpw_set_frm(TDM_frm &dm, QWidget *parent = nullptr);

private:
    void reload();

    TDM_frm &m_dm;
    StaffPasswords m_logic;
    StaffTable *m_staff = nullptr;
    QLabel *m_name = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_permissions = nullptr;
};
