#pragma once

#include <QList>
#include <QString>

class TDM_frm;

// One catalogue entry as the permission editor shows it.
struct TzorPromise
{
    int ID = 0;
    int ParentID = 0;
    QString PromiseName;
    bool Enabled = false;
    QString Description;
};

// The per-staff permission editor ("更改用户权限"): the catalogue as a tree of
// groups and items with three-state ticks; saving replaces the staff
// member's grants.
class PermissionEditor
{
public:
    enum class Check { Clear, Ticked, Mixed };

    struct Node
    {
        TzorPromise promise;
        int parent = -1;       // index in nodes(), -1 for a top-level node
        QList<int> children;   // indexes in nodes()
        int level = 0;         // 0 for a group
    };

    PermissionEditor(const TDM_frm &dm, int staffId, const QString &staffName);

    int staffId() const { return m_staffId; }
    QString caption() const { return QStringLiteral("更改用户权限, 当前用户:") + m_staffName; }
    static QString heading() { return QStringLiteral("  权限管理"); }

    // Gives the staff member a (not granted) row for every catalogue entry he
    // lacks one for, then reads his grants and builds the tree. Throws DbError.
    void open();

    // Every node, in tree order (each group followed by its items).
    const QList<Node> &nodes() const { return m_nodes; }
    Check state(int index) const;

    // Ticking or clearing a node does the same to everything under it; a
    // group then shows ticked, clear or mixed after its items.
    void setChecked(int index, bool checked);

    // Replaces the staff member's rows by one per node (−1 ticked, 0 clear or
    // mixed), in one transaction. Throws DbError; nothing is changed then.
    void save() const;

private:
    void addSubtree(const QList<TzorPromise> &rows, int rowIndex, int parent, int level, QList<bool> &used);
    void refreshFromChildren(int index);

    const TDM_frm &m_dm;
    int m_staffId;
    QString m_staffName;
    QList<Node> m_nodes;
    QList<Check> m_states;
};
