/*
 * Declares the rename dialog for one category node. It holds its CategoryMaintenance by reference,
 * so that object must outlive the dialog.
 */
#pragma once

#include "masterdata/TzorDBTreeMan.h"

#include <QDialog>
#include <QPersistentModelIndex>

class QLineEdit;
class QPushButton;

// Renames the selected category of the goods category tree.
class Tedit_sp_fenlei_frm : public QDialog
{
    Q_OBJECT

public:
    Tedit_sp_fenlei_frm(CategoryMaintenance &categories, const QModelIndex &node, QWidget *parent = nullptr);

    QLineEdit *newNameEdit() const { return m_newName; }
    QPushButton *okButton() const { return m_ok; }

private:
    void confirm();

    CategoryMaintenance &m_categories;
    // A persistent index, so the node is still tracked if rows of the tree model move while the
    // dialog is open.
    QPersistentModelIndex m_node;
    QLineEdit *m_newName;
    QPushButton *m_ok;
};
