#pragma once

#include "masterdata/TzorDBTreeMan.h"

#include <QDialog>
#include <QPersistentModelIndex>

class QLabel;
class QLineEdit;
class QPushButton;

// Adds a category under the selected node of the goods category tree.
class Tnew_fenlei_frm : public QDialog
{
    Q_OBJECT

public:
    Tnew_fenlei_frm(CategoryMaintenance &categories, const QModelIndex &parentNode, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }

private:
    void save();

    CategoryMaintenance &m_categories;
    QPersistentModelIndex m_parentNode;
    QLineEdit *m_name;
    QPushButton *m_save;
};
