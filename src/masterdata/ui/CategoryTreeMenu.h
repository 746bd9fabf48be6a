#pragma once

#include "masterdata/TzorDBTreeMan.h"

#include <QObject>

class QAction;
class QMenu;
class TDM_frm;
class TzorDBTreeView;

// The pop-up menu of the goods category tree: add, rename and delete a
// category on the selected node, each through its dialog and the category
// rules of CategoryMaintenance.
class CategoryTreeMenu : public QObject
{
    Q_OBJECT

public:
    CategoryTreeMenu(const TDM_frm &dm, TzorDBTreeView *tree);

    QMenu *menu() const { return m_menu; }
    QAction *addAction() const { return m_add; }
    QAction *renameAction() const { return m_rename; }
    QAction *deleteAction() const { return m_delete; }

    void addCategory();
    void renameCategory();
    void deleteCategory();

private:
    TzorDBTreeView *m_tree;
    CategoryMaintenance m_categories;
    QMenu *m_menu;
    QAction *m_add;
    QAction *m_rename;
    QAction *m_delete;
};
