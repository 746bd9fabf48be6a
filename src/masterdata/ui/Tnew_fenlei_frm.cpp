/*
 * Asks for the name of a new category under a given tree node and passes both to
 * CategoryMaintenance::addCategory. Its result closes the dialog as accepted, keeps it open for
 * another try, or closes it as rejected. The parent node's display text is shown in bold as the
 * place where the category goes.
 */
#include "masterdata/ui/Tnew_fenlei_frm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tnew_fenlei_frm::Tnew_fenlei_frm(CategoryMaintenance &categories, const QModelIndex &parentNode, QWidget *parent)
    : QDialog(parent)
    , m_categories(categories)
    , m_parentNode(parentNode)
    , m_name(new QLineEdit(this))
    , m_save(new QPushButton(tr("保存"), this))
{
    setWindowTitle(tr("新增客户分类"));

    auto *under = new QLabel(parentNode.data(Qt::DisplayRole).toString(), this);
    QFont bold = under->font();
    bold.setBold(true);
    under->setFont(bold);

    auto *where = new QHBoxLayout;
    where->addWidget(new QLabel(tr("在："), this));
    where->addWidget(under, 1);

    auto *cancel = new QPushButton(tr("取消"), this);
    // Being the default button, 保存 runs save when Enter is pressed in the name field.
    m_save->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(where);
    layout->addWidget(new QLabel(tr("下面新增分类："), this));
    layout->addWidget(m_name);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    connect(m_save, &QPushButton::clicked, this, &Tnew_fenlei_frm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Focus is set before the dialog is shown, so the name field has it when the dialog opens.
    m_name->setFocus();
}

void Tnew_fenlei_frm::save()
{
    switch (m_categories.addCategory(m_parentNode, m_name->text())) {
    case CategoryMaintenance::Result::Done:
        accept();
        break;
    // On Retry the dialog stays open and focus returns to the name for correction.
    case CategoryMaintenance::Result::Retry:
        m_name->setFocus();
        break;
    // On Stopped the dialog closes as rejected, just as 取消 would.
    case CategoryMaintenance::Result::Stopped:
        reject();
        break;
    }
}
