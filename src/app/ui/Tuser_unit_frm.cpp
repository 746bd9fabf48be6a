/*
 * A fixed-size company information dialog with four line edits. At construction they are filled
 * from CompanyInfo::load; a DbError there is shown through the data module's dialogs and the
 * fields still take whatever values() holds. Enter moves focus between the fields. The OK button
 * runs confirm, which closes only when CompanyInfo::save succeeds. showEvent puts the cursor into
 * the name field each time the dialog is shown by the program.
 */
#include "app/ui/Tuser_unit_frm.h"

#include "app/ui/EnterMovesFocus.h"
#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

Tuser_unit_frm::Tuser_unit_frm(TDM_frm &dm, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_info(dm)
{
    setWindowTitle(CompanyInfo::caption());
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    auto *form = new QFormLayout(page);
    form->setVerticalSpacing(10);
    form->setContentsMargins(16, 16, 16, 16);
    m_name = new QLineEdit(page);
    m_address = new QLineEdit(page);
    m_contact = new QLineEdit(page);
    m_phone = new QLineEdit(page);
    m_name->setMinimumWidth(300);
    form->addRow(tr("公司名称:"), m_name);
    form->addRow(tr("联系地址:"), m_address);
    form->addRow(tr("联系人:"), m_contact);
    form->addRow(tr("电话:"), m_phone);
    tabs->addTab(page, tr("公司信息"));
    layout->addWidget(tabs);

    auto *enter = new EnterMovesFocus(this);
    // Each of the four edits is watched by EnterMovesFocus.
    for (QLineEdit *e : {m_name, m_address, m_contact, m_phone})
        enter->watch(e);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定(&Y)"), this);
    auto *cancel = new QPushButton(tr("取消(&C)"), this);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Tuser_unit_frm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A load failure does not stop the dialog from opening. It is reported, and the fields are
    // filled from values() as it then stands.
    try {
        m_info.load();
    } catch (const DbError &e) {
        dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
    }
    const CompanyInfo::Values &v = m_info.values();
    m_name->setText(v.name);
    m_address->setText(v.address);
    m_contact->setText(v.contact);
    m_phone->setText(v.phone);
    // The size is fixed from the size hint after the texts are set, so the user cannot resize the
    // dialog.
    setFixedSize(sizeHint());
}

void Tuser_unit_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())   // restored from minimised: the cursor stays
        return;
    // Without a window manager nobody activates the new window, and the
    // first widget in the focus chain is the tab bar: typing would go
    // nowhere. Ask for activation (the platform does it once the window is
    // mapped) and put the cursor into the name.
    activateWindow();
    m_name->setFocus(Qt::ActiveWindowFocusReason);
}

void Tuser_unit_frm::confirm()
{
    // When the save fails the dialog stays open with focus on the name field.
    if (m_info.save({m_name->text(), m_address->text(), m_contact->text(), m_phone->text()}))
        accept();
    else
        m_name->setFocus();
}
