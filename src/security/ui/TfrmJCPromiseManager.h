#pragma once

#include "security/PermissionEditor.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// The permission editor of one staff member: the catalogue as a tree with
// three-state ticks; "确定(&Y)" saves, "关闭(&C)" leaves the grants as they
// were.
class TfrmJCPromiseManager : public QDialog
{
    Q_OBJECT

public:
    // The editor must have been opened (PermissionEditor::open).
    TfrmJCPromiseManager(PermissionEditor &editor, QWidget *parent = nullptr);

private:
    void build();
    void refreshTicks();
    void itemChanged(QTreeWidgetItem *item, int column);
    void save();

    PermissionEditor &m_editor;
    QTreeWidget *m_tree = nullptr;
    QList<QTreeWidgetItem *> m_items;   // by node index
};

class TDM_frm;
// EditUserPermissions as the data module offers it: opens the editor for one
// staff member; true when it was closed with "确定(&Y)".
bool editUserPermissions(const TDM_frm &dm, int staffId, const QString &staffName, QWidget *parent);
