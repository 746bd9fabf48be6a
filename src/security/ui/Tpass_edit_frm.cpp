/*
 * Builds the 修改密码 dialog from the logged-in account: the code and name as labels, the category in
 * a disabled combo, and a password field. 确定 passes the raw text to
 * StaffPasswords::changeOwnPassword, which trims it, stores it and shows its own messages. The
 * dialog closes only when that call returns true, so after a failure it stays open for another
 * try.
 */
#include "security/ui/Tpass_edit_frm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpass_edit_frm::Tpass_edit_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_logic(dm)
{
    setWindowTitle(tr("修改密码"));
    const StaffPasswords::OwnAccount account = m_logic.ownAccount();

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    form->addRow(tr("职员编号"), new QLabel(account.code, this));
    form->addRow(tr("职员姓名"), new QLabel(account.name, this));
    // The category is shown, not chosen here: it is given by whoever
    // assigns staff passwords.
    auto *category = new QComboBox(this);
    category->addItem(account.category);
    // Disabled, so the combo's single entry is display only and nothing from it is passed on.
    category->setEnabled(false);
    form->addRow(tr("类别："), category);
    m_newPassword = new QLineEdit(this);
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_newPassword->setMinimumWidth(180);
    form->addRow(tr("新密码："), m_newPassword);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_logic.changeOwnPassword(m_newPassword->text()))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The size is fixed at the built layout, since nothing is added to it later.
    setFixedSize(sizeHint());
}
