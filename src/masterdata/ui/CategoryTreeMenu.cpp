/*
 * Attaches a right-click menu with three category actions to a category tree view. The constructor
 * builds the menu and a CategoryMaintenance from the data module and the tree's DBTreeMan. Each
 * slot reads the tree's selected node when it runs, so an action always applies to the node
 * selected at click time.
 */
#include "masterdata/ui/CategoryTreeMenu.h"

#include "masterdata/ui/Tedit_sp_fenlei_frm.h"
#include "masterdata/ui/Tnew_fenlei_frm.h"
#include "masterdata/ui/TzorDBTreeView.h"

#include <QAction>
#include <QMenu>

CategoryTreeMenu::CategoryTreeMenu(const TDM_frm &dm, TzorDBTreeView *tree)
    : QObject(tree)
    , m_tree(tree)
    , m_categories(dm, *tree->DBTreeMan())
    , m_menu(new QMenu(tree))
{
    m_add = m_menu->addAction(tr("     新增分类"));
    m_rename = m_menu->addAction(tr("修改分类名称"));
    m_delete = m_menu->addAction(tr("删除分类名称"));
    connect(m_add, &QAction::triggered, this, &CategoryTreeMenu::addCategory);
    connect(m_rename, &QAction::triggered, this, &CategoryTreeMenu::renameCategory);
    connect(m_delete, &QAction::triggered, this, &CategoryTreeMenu::deleteCategory);

    // CustomContextMenu makes the view emit customContextMenuRequested with a viewport position,
    // which the lambda maps to global coordinates for popup.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_tree->viewport()->mapToGlobal(pos)); });
}

void CategoryTreeMenu::addCategory()
{
    const QModelIndex node = m_tree->selectedNode();
    Tnew_fenlei_frm dialog(m_categories, node, m_tree->window());
    // The parent is expanded only after an accepted dialog, so its new child shows; an invalid
    // node, with nothing selected, is not expanded.
    if (dialog.exec() == QDialog::Accepted && node.isValid())
        m_tree->expand(node);
}

void CategoryTreeMenu::renameCategory()
{
    const QModelIndex node = m_tree->selectedNode();
    // When canRename refuses the node, no dialog opens.
    if (!m_categories.canRename(node))
        return;
    Tedit_sp_fenlei_frm dialog(m_categories, node, m_tree->window());
    dialog.exec();
}

void CategoryTreeMenu::deleteCategory()
{
    m_categories.deleteCategory(m_tree->selectedNode());
}
