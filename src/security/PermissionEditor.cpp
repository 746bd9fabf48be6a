/*
 * Edits one staff member's grants as a tri-state tree. Call open before anything else: it adds any
 * missing grant rows, reads them joined to the catalogue and builds m_nodes with their states in
 * m_states. setChecked changes a node's subtree and refreshes its ancestors. save replaces all of
 * the member's rows with one row per node.
 */
#include "security/PermissionEditor.h"

#include "data/TDM_frm.h"
#include "data/Transaction.h"

#include <QHash>
#include <QSqlQuery>

PermissionEditor::PermissionEditor(const TDM_frm &dm, int staffId, const QString &staffName)
    : m_dm(dm)
    , m_staffId(staffId)
    , m_staffName(staffName)
{}

void PermissionEditor::open()
{
    // Each catalogue entry without a row for this member gets one with Enabled 0, so the join
    // below returns every entry.
    m_dm.ExecuteSQL(
        QStringLiteral("INSERT INTO UserPromis (UserID, PromiseID, Enabled) SELECT :userid, ID, 0 FROM Promise"
                       " WHERE NOT EXISTS (SELECT 1 FROM UserPromis WHERE UserPromis.PromiseID = Promise.ID"
                       " AND UserPromis.UserID = :userid)"),
        {{QStringLiteral("userid"), m_staffId}});

    // Sorting by ParentID puts the groups (ParentID 0) first.
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("SELECT U.UserID, U.PromiseID, U.Enabled, P.PromiseName, P.ParentID, P.Description, P.ID"
                       " FROM Promise AS P INNER JOIN UserPromis AS U ON P.ID = U.PromiseID"
                       " WHERE U.UserID = :userid ORDER BY P.ParentID, P.ID"),
        {{QStringLiteral("userid"), m_staffId}});
    QList<TzorPromise> rows;
    QHash<int, int> rowOfId;
    while (q.next()) {
        TzorPromise p;
        p.ID = q.value(6).toInt();
        p.ParentID = q.value(4).toInt();
        p.PromiseName = q.value(3).toString();
        p.Enabled = q.value(2).toInt() != 0;
        p.Description = q.value(5).toString();
        // A staff member with two rows for one entry: a grant in either counts.
        if (auto it = rowOfId.constFind(p.ID); it != rowOfId.cend()) {
            rows[*it].Enabled = rows[*it].Enabled || p.Enabled;
            continue;
        }
        rowOfId.insert(p.ID, int(rows.size()));
        rows.append(p);
    }

    m_nodes.clear();
    m_states.clear();
    if (rows.isEmpty())
        return;
    QList<bool> used(rows.size(), false);
    // The root level is the smallest ParentID, 0 for the catalogue; only rows reachable from a
    // root-level row enter the tree.
    const int rootParent = rows.constFirst().ParentID;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).ParentID == rootParent && !used.at(i))
            addSubtree(rows, i, -1, 0, used);
    }
    // Nodes are stored depth-first, each parent before its children. The backward refresh below
    // therefore settles inner groups before their parents.
    for (const Node &n : m_nodes)
        m_states.append(n.promise.Enabled ? Check::Ticked : Check::Clear);
    // A group shows what its items hold, so ticks and the mixed state agree.
    for (int i = int(m_nodes.size()) - 1; i >= 0; --i)
        refreshFromChildren(i);
}

void PermissionEditor::addSubtree(const QList<TzorPromise> &rows, int rowIndex, int parent, int level,
                                  QList<bool> &used)
{
    used[rowIndex] = true;
    const int index = int(m_nodes.size());
    m_nodes.append({rows.at(rowIndex), parent, {}, level});
    if (parent >= 0)
        m_nodes[parent].children.append(index);
    const int id = rows.at(rowIndex).ID;
    // Each call scans all rows for children; used keeps a row from entering the tree twice.
    for (int i = 0; i < rows.size(); ++i) {
        if (!used.at(i) && rows.at(i).ParentID == id)
            addSubtree(rows, i, index, level + 1, used);
    }
}

PermissionEditor::Check PermissionEditor::state(int index) const
{
    return m_states.at(index);
}

void PermissionEditor::setChecked(int index, bool checked)
{
    QList<int> pending{index};
    while (!pending.isEmpty()) {
        const int i = pending.takeLast();
        m_states[i] = checked ? Check::Ticked : Check::Clear;
        pending.append(m_nodes.at(i).children);
    }
    // Ancestors are refreshed nearest first, so each one reads states its children have already
    // updated.
    for (int p = m_nodes.at(index).parent; p >= 0; p = m_nodes.at(p).parent)
        refreshFromChildren(p);
}

void PermissionEditor::refreshFromChildren(int index)
{
    const QList<int> &children = m_nodes.at(index).children;
    // A leaf keeps its own state.
    if (children.isEmpty())
        return;
    bool anyTicked = false;
    bool allTicked = true;
    for (int c : children) {
        const Check s = m_states.at(c);
        // Ticked and Clear children give Mixed, as do Mixed and Ticked; only all Ticked gives
        // Ticked.
        anyTicked = anyTicked || s != Check::Clear;
        allTicked = allTicked && s == Check::Ticked;
    }
    m_states[index] = allTicked ? Check::Ticked : anyTicked ? Check::Mixed : Check::Clear;
}

void PermissionEditor::save() const
{
    Transaction tx(m_dm);
    // Deleting first also removes duplicate rows, leaving exactly one row per node.
    m_dm.ExecuteSQL(QStringLiteral("DELETE FROM UserPromis WHERE UserID = :userid"),
                    {{QStringLiteral("userid"), m_staffId}});
    for (int i = 0; i < m_nodes.size(); ++i) {
        m_dm.ExecuteSQL(
            QStringLiteral("INSERT INTO UserPromis (UserID, PromiseID, Enabled) VALUES (:userid, :id, :enabled)"),
            {{QStringLiteral("userid"), m_staffId},
             {QStringLiteral("id"), m_nodes.at(i).promise.ID},
             {QStringLiteral("enabled"), m_states.at(i) == Check::Ticked ? -1 : 0}});
    }
    tx.commit();
}
