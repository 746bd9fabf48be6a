#pragma once

#include <QPixmap>
#include <QTreeView>

class QSqlQueryModel;
class TzorDBTreeMan;

// A tree view of the rows of a flat parent/child table (the goods categories),
// filled by the TzorDBTreeMan it owns. Screens that filter a list by category
// listen to nodeChanged and apply DBTreeMan()->filterKeys(node).
class TzorDBTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TzorDBTreeView(QWidget *parent = nullptr);

    TzorDBTreeMan *DBTreeMan() const { return m_man; }

    // Sets the six settings of DBTreeMan and activates it; throws DbError
    // when the rows are missing or not open.
    void OpenTree(QSqlQueryModel *dataSet, const QString &keyField, const QString &rootNodeText, bool addRootNode,
                  const QString &nameField, const QString &parentField);

    // The node the category commands act on.
    QModelIndex selectedNode() const;

    // Picture of a node, and of the selected node.
    void setNodeIcons(const QPixmap &normal, const QPixmap &selected);

Q_SIGNALS:
    // The current node changed by the user or the program; not while the
    // tree is being rebuilt.
    void nodeChanged(const QModelIndex &node);

private:
    TzorDBTreeMan *m_man;
    bool m_rebuilding = false;
};
