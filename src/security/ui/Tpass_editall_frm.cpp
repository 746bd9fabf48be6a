/*
 * Puts the list of staff with a login beside a form for the selected row, and showCurrent keeps
 * the two in step. Each row change fills the name and category, shows a checking text in 原密码 and
 * starts StaffPasswords::passwordState, whose future the single watcher follows. 确定 passes the
 * selection, the combo text and the new password to changeStaffPassword, and the dialog closes
 * when that returns true. 分配权限 opens the permission editor for the selected staff member.
 */
#include "security/ui/Tpass_editall_frm.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "security/UserRoles.h"
#include "security/ui/StaffTable.h"
#include "util/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpass_editall_frm::Tpass_editall_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_logic(dm)
{
    setWindowTitle(tr("修改职员密码"));
    auto *layout = new QHBoxLayout(this);
    m_staff = new StaffTable(this);
    m_staff->setMinimumSize(340, 300);
    layout->addWidget(m_staff, 1);

    auto *side = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    m_name = new QLabel(this);
    m_name->setMinimumWidth(160);
    form->addRow(tr("职员姓名"), m_name);
    m_category = new QComboBox(this);
    // The combo is editable, so the text sent on 确定 can be any typed category; changeStaffPassword
    // refuses only the administrator one.
    m_category->setEditable(true);
    m_category->addItems(UserRoles::staffCategories());
    form->addRow(tr("类别："), m_category);
    m_oldPassword = new QLineEdit(this);
    m_oldPassword->setReadOnly(true);
    m_oldPassword->setFocusPolicy(Qt::NoFocus);
    form->addRow(tr("原密码："), m_oldPassword);
    m_newPassword = new QLineEdit(this);
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_newPassword->setPlaceholderText(tr("不填则保留原密码"));
    form->addRow(tr("新密码："), m_newPassword);
    side->addLayout(form);
    side->addStretch();
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setDefault(true);
    m_permissions = new QPushButton(tr("分配权限"), this);
    auto *cancel = new QPushButton(tr("取消"), this);
    for (QPushButton *b : {ok, m_permissions, cancel})
        side->addWidget(b);
    layout->addLayout(side);

    connect(m_staff, &StaffTable::currentChanged, this, &Tpass_editall_frm::showCurrent);
    connect(&m_passwordState, &QFutureWatcher<QString>::finished, this, [this] {
        // A check dropped for a newer row brings no result.
        if (m_passwordState.future().resultCount() > 0)
            m_oldPassword->setText(m_passwordState.result());
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_logic.changeStaffPassword(m_staff->current(), m_category->currentText(), m_newPassword->text()))
            accept();
    });
    connect(m_permissions, &QPushButton::clicked, this, [this] {
        if (const StaffPasswords::Staff *s = m_staff->current())
            m_dm.EditUserPermissions(s->id, s->name);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    try {
        // On DbError the table gets an empty list, so it shows a count of 0 and no current row.
        m_staff->setStaff(m_logic.staffWithLogin());
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        m_staff->setStaff({});
    }
    // Set once, from this first load; the list is not reloaded while the dialog is open.
    m_permissions->setEnabled(!m_staff->isEmpty());
}

void Tpass_editall_frm::showCurrent()
{
    const StaffPasswords::Staff *s = m_staff->current();
    m_name->setText(s ? s->name : QString());
    // With no row selected, the fields are blanked.
    m_category->setCurrentText(s ? s->category : QString());
    m_oldPassword->clear();
    // An empty future detaches the watcher from the previous row's check, so a late result for
    // that row cannot land in this one.
    m_passwordState.setFuture(QFuture<QString>());
    if (!s)
        return;
    try {
        // The checking text goes up first; the watcher's finished signal replaces it later, even
        // for a future that passwordState returns already finished.
        m_oldPassword->setText(StaffPasswords::passwordCheckingText());
        m_passwordState.setFuture(m_logic.passwordState(*s));
    } catch (const DbError &e) {
        // passwordState threw before returning a future, so the watcher stays empty and the
        // checking text is removed.
        m_oldPassword->clear();
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
    }
}
