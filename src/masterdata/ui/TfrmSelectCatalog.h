#pragma once

#include <QDialog>
#include <memory>

class QPushButton;
class QSqlQueryModel;
class TDM_frm;
class TzorDBTreeView;

// Chooses one category of a parent/child table in a fully expanded tree.
class TfrmSelectCatalog : public QDialog
{
    Q_OBJECT

public:
    // Reads every row of `table`; a failure is shown and leaves the tree empty.
    TfrmSelectCatalog(TDM_frm &dm, const QString &keyField, const QString &nameField, const QString &parentField,
                      const QString &table, QWidget *parent = nullptr);
    ~TfrmSelectCatalog() override;

    // Shows the chooser modally; true with the chosen key and name when the
    // user confirms a category.
    static bool choose(TDM_frm &dm, const QString &keyField, const QString &nameField, const QString &parentField,
                       const QString &table, QString *key, QString *name, QWidget *parent = nullptr);

    TzorDBTreeView *tree() const { return m_tree; }
    QPushButton *okButton() const { return m_ok; }
    bool isLoaded() const { return m_loaded; }
    QString chosenKey() const;
    QString chosenName() const;

private:
    std::unique_ptr<QSqlQueryModel> m_rows;
    TzorDBTreeView *m_tree;
    QPushButton *m_ok;
    bool m_loaded = false;
};
