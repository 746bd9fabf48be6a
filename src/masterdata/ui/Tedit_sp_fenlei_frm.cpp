/*
 * Asks for a new name for one category node and lets CategoryMaintenance decide what happens to
 * the dialog. The old name is shown read-only beside the field for the new one. Confirming passes
 * the node and the typed text to renameCategory. Its result closes the dialog as accepted, keeps
 * it open for another try, or closes it as rejected.
 */
#include "masterdata/ui/Tedit_sp_fenlei_frm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tedit_sp_fenlei_frm::Tedit_sp_fenlei_frm(CategoryMaintenance &categories, const QModelIndex &node, QWidget *parent)
    : QDialog(parent)
    , m_categories(categories)
    , m_node(node)
    , m_newName(new QLineEdit(this))
    , m_ok(new QPushButton(tr("确定"), this))
{
    setWindowTitle(tr("修改分类名称"));

    // The old name is the node's display text. It is read-only and takes no focus, so Tab never
    // stops on it.
    auto *oldName = new QLineEdit(node.data(Qt::DisplayRole).toString(), this);
    oldName->setReadOnly(true);
    oldName->setFocusPolicy(Qt::NoFocus);

    auto *form = new QFormLayout;
    form->addRow(tr("原分类名称："), oldName);
    form->addRow(tr("新分类名称："), m_newName);

    auto *discard = new QPushButton(tr("放弃"), this);
    // Being the default button, 确定 runs confirm when Enter is pressed in the new-name field.
    m_ok->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(discard, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(340);

    connect(m_ok, &QPushButton::clicked, this, &Tedit_sp_fenlei_frm::confirm);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
    m_newName->setFocus();
}

void Tedit_sp_fenlei_frm::confirm()
{
    switch (m_categories.renameCategory(m_node, m_newName->text())) {
    case CategoryMaintenance::Result::Done:
        accept();
        break;
    // On Retry the dialog stays open and focus goes back to the new name so the user can correct
    // it.
    case CategoryMaintenance::Result::Retry:
        m_newName->setFocus();
        break;
    // On Stopped the dialog closes as rejected, just as 放弃 would.
    case CategoryMaintenance::Result::Stopped:
        reject();
        break;
    }
}
