#pragma once

#include "security/LoginLogic.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The login dialog "密码验证", at start-up ("确定"/"退出") and for a shift
// change ("确定"/"返回"). It closes only on a login, "返回", "退出" or the
// third failed attempt; exec() returns one of Result.
class Tpass_frm : public QDialog
{
    Q_OBJECT

public:
    enum Result { LoggedIn = QDialog::Accepted, Back = 2, EndProgram = 3 };

    Tpass_frm(LoginLogic &logic, const QImage &picture, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();
    void finish(Result result);

    LoginLogic &m_logic;
    QComboBox *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_adminHint = nullptr;
    bool m_mayClose = false;
};
