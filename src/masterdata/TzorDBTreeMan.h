#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlQueryModel;
class QStandardItem;
class QStandardItemModel;
class TDM_frm;

// What a node built from a row knows about it. The added root node has none.
struct TTreeData
{
    QString Key;
    QVariant Bookmark;   // row of the data set when the tree was built; null for nodes added later
    QString ParentKey;   // empty for a top-level row
};

// Builds a tree of nodes from the rows of a flat table in which every row
// names its parent (the goods categories in `sptype`), and answers which keys
// lie under a node. The nodes live in a QStandardItemModel that a tree view
// shows; this class needs no widgets.
class TzorDBTreeMan : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString KeyField READ KeyField WRITE setKeyField)
    Q_PROPERTY(QString NameField READ NameField WRITE setNameField)
    Q_PROPERTY(QString ParentField READ ParentField WRITE setParentField)
    Q_PROPERTY(bool AddRootNode READ AddRootNode WRITE setAddRootNode)
    Q_PROPERTY(QString RootNodeText READ RootNodeText WRITE setRootNodeText)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        BookmarkRole,
        ParentKeyRole,
        HasDataRole,
    };

    // The owner's object name is used in the "not connected" message.
    explicit TzorDBTreeMan(QObject *owner = nullptr);
    ~TzorDBTreeMan() override;

    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; }
    QString NameField() const { return m_nameField; }
    void setNameField(const QString &name) { m_nameField = name; }
    QString ParentField() const { return m_parentField; }
    void setParentField(const QString &name) { m_parentField = name; }
    bool AddRootNode() const { return m_addRootNode; }
    void setAddRootNode(bool on) { m_addRootNode = on; }
    QString RootNodeText() const { return m_rootNodeText; }
    void setRootNodeText(const QString &text) { m_rootNodeText = text; }
    // The rows of a tree query (no bound values), read completely. A model
    // needs a query it can scroll back on, which the data module's
    // OpenDataSet does not give yet. Throws DbError.
    static std::unique_ptr<QSqlQueryModel> openRows(const TDM_frm &dm, const QString &sql);
    // The same for a screen: null after "发生错误: …" was shown.
    static std::unique_ptr<QSqlQueryModel> openRowsOrReport(const TDM_frm &dm, const QString &sql);

    // Not owned; the rows must stay alive while the tree is active.
    QSqlQueryModel *DataSet() const;
    void setDataSet(QSqlQueryModel *rows);

    bool Active() const { return m_active; }
    // On: builds the tree, or throws DbError when the data set is missing or
    // not open (the flag then stays off). Off: removes every node.
    void SetActive(bool on);
    void Reload();
    void ClearNodes();

    QStandardItemModel *model() const { return m_model; }

    static std::optional<TTreeData> treeData(const QModelIndex &node);
    // The added root node, or an invalid index when there is none.
    QModelIndex rootNode() const;
    // The first node with that key.
    QModelIndex findNode(const QString &key) const;

    // Keys of the node (when it has data) and of every node below it, in
    // display order.
    QStringList GetSubTreeKeys(const QModelIndex &node) const;
    // The keys a list is filtered to for this node: nullopt (no filter) for
    // the root node or no node.
    std::optional<QSet<QString>> filterKeys(const QModelIndex &node) const;

    // Changes made to the table by the caller, shown without a rebuild.
    QModelIndex addNode(const QModelIndex &parent, const QString &text, const TTreeData &data);
    void setNodeText(const QModelIndex &node, const QString &text);
    void removeNode(const QModelIndex &node);

Q_SIGNALS:
    // Around a rebuild, so views can keep quiet while nodes come and go.
    void aboutToRebuild();
    void rebuilt();

private:
    void build();
    QStandardItem *makeItem(const QString &text, const TTreeData &data) const;

    QString m_keyField;
    QString m_nameField;
    QString m_parentField;
    bool m_addRootNode = true;
    QString m_rootNodeText;
    QPointer<QSqlQueryModel> m_dataSet;
    bool m_active = false;
    QStandardItemModel *m_model;
};

// Shows only the rows whose key column holds one of a set of keys, the way a
// list follows the node chosen in a category tree. No key set: every row.
class CategoryFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setKeyColumn(int column);
    int keyColumn() const { return m_column; }
    void setFilterKeys(const std::optional<QSet<QString>> &keys);
    const std::optional<QSet<QString>> &filterKeys() const { return m_keys; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_column = 0;
    std::optional<QSet<QString>> m_keys;
};

// The category commands of the goods tree: add, rename and delete rows of
// `sptype`, keeping the tree's nodes in step. Every message goes through the
// data module's Dialogs.
class CategoryMaintenance
{
public:
    enum class Result {
        Done,      // the change is stored
        Retry,     // the input was refused; the dialog stays open for a correction
        Stopped,   // refused or failed; the dialog closes
    };

    CategoryMaintenance(const TDM_frm &dm, TzorDBTreeMan &tree);

    // A new category named `name` (stored as typed) under `parent`; under the
    // root node it becomes a top-level category.
    Result addCategory(const QModelIndex &parent, const QString &name);
    // Whether `node` may be renamed at all (refusals are shown).
    bool canRename(const QModelIndex &node) const;
    // Asks, then stores the trimmed name.
    Result renameCategory(const QModelIndex &node, const QString &newName);
    // Asks, then deletes a category without goods and without sub-categories.
    bool deleteCategory(const QModelIndex &node);

private:
    const TDM_frm &m_dm;
    TzorDBTreeMan &m_tree;
};
