#pragma once

#include "app/CompanyInfo.h"

#include <QDialog>

class QLineEdit;

// The company information dialog "请输入本软件使用单位的名称".
class Tuser_unit_frm : public QDialog
{
    Q_OBJECT

public:
    Tuser_unit_frm(TDM_frm &dm, QWidget *parent = nullptr);

protected:
    // Opens with the cursor in "公司名称".
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    CompanyInfo m_info;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_phone = nullptr;
};
