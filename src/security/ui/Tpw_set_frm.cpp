/*
 * Builds the password-assignment dialog: a staff table on the left, and on the right the selected
 * name, an editable category, a masked password and four buttons. Picking a row shows its name.
 * "确定" passes the current row, category and password to StaffPasswords and closes only on success.
 * "分配权限" and "修改职员密码" open further screens through TDM_frm. The table is filled by reload() at the
 * end of construction.
 */
#include "security/ui/Tpw_set_frm.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "security/UserRoles.h"
#include "security/ui/StaffTable.h"
#include "security/ui/Tpass_editall_frm.h"
#include "util/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpw_set_frm::Tpw_set_frm(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_logic(dm)
{
    setWindowTitle(tr("分配职员密码"));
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
    m_category->setEditable(true);
    m_category->addItems(UserRoles::staffCategories());
    // The box is editable, so currentText() may be any typed category, not only a listed one.
    m_category->setCurrentText(UserRoles::ordinaryStaff());
    form->addRow(tr("类别："), m_category);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("密码："), m_password);
    side->addLayout(form);
    side->addStretch();
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setDefault(true);
    m_permissions = new QPushButton(tr("分配权限"), this);
    auto *changeAll = new QPushButton(tr("修改职员密码"), this);
    auto *cancel = new QPushButton(tr("取消"), this);
    for (QPushButton *b : {ok, m_permissions, changeAll, cancel})
        side->addWidget(b);
    layout->addLayout(side);

    // current() may be null when no row is selected; the name label is then cleared.
    connect(m_staff, &StaffTable::currentChanged, this, [this] {
        const StaffPasswords::Staff *s = m_staff->current();
        m_name->setText(s ? s->name : QString());
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // When assignPassword returns false the dialog stays open, so the entries can be corrected
        // and sent again.
        if (m_logic.assignPassword(m_staff->current(), m_category->currentText(), m_password->text()))
            accept();
    });
    connect(m_permissions, &QPushButton::clicked, this, [this] {
        // Without a current row the click does nothing.
        if (const StaffPasswords::Staff *s = m_staff->current())
            m_dm.EditUserPermissions(s->id, s->name);
    });
    connect(changeAll, &QPushButton::clicked, this, [this] {
        // The screen is modal and a child of this dialog; the staff list is not reloaded after it
        // closes.
        Tpass_editall_frm screen(m_dm, this);
        screen.exec();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // reload() must come last: it enables or disables m_permissions, which exists only from this
    // point.
    reload();
}

void Tpw_set_frm::reload()
{
    try {
        // On a DbError the message is shown and the table is emptied, so the dialog still opens
        // with no rows.
        m_staff->setStaff(m_logic.staffWithoutLogin());
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        m_staff->setStaff({});
    }
    // Permissions can be assigned only while the table has rows, including after a failed read.
    m_permissions->setEnabled(!m_staff->isEmpty());
}
