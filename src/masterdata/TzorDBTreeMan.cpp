/*
 * Turns the flat rows of a category table into a QStandardItemModel tree, narrows a list proxy to
 * the keys under a chosen node, and runs the add, rename and delete commands on sptype. A caller
 * opens the rows with openRows, hands them to setDataSet and switches SetActive on; build then
 * groups rows by case-folded parent key and nests them. filterKeys of the chosen node feeds
 * CategoryFilterModel::setFilterKeys. CategoryMaintenance writes sptype first and only then
 * mirrors the change with addNode, setNodeText or removeNode, so the tree shows it without a
 * rebuild.
 */
#include "masterdata/TzorDBTreeMan.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <vector>

namespace {

// Codes are compared as the database compares them (NOCASE columns), so the
// tree, the delete checks and the list filters agree on what lies below what.
QString keyOf(const QString &code)
{
    return code.toCaseFolded();
}

QVariant nullText()
{
    // A null value of string type: bound as ParentID it stores SQL NULL, which build reads back as
    // an empty parent, the top level.
    return QVariant(QMetaType(QMetaType::QString));
}

}

// ---------------------------------------------------------------------------

TzorDBTreeMan::TzorDBTreeMan(QObject *owner)
    : QObject(owner)
    , m_rootNodeText(QStringLiteral("所有"))
    , m_model(new QStandardItemModel(this))
{}

TzorDBTreeMan::~TzorDBTreeMan() = default;

std::unique_ptr<QSqlQueryModel> TzorDBTreeMan::openRows(const TDM_frm &dm, const QString &sql)
{
    if (!dm.isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    QSqlQuery query(dm.db());
    // The database's own text is preferred in the message; the driver's text is the fallback when
    // it has none.
    if (!query.prepare(sql) || !query.exec())
        throw DbError(query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                                 : query.lastError().databaseText());
    auto rows = std::make_unique<QSqlQueryModel>();
    rows->setQuery(std::move(query));
    // Every row is fetched now, so rowCount covers all of them.
    while (rows->canFetchMore())
        rows->fetchMore();
    if (rows->lastError().isValid())
        throw DbError(rows->lastError().text());
    return rows;
}

QSqlQueryModel *TzorDBTreeMan::DataSet() const
{
    return m_dataSet;
}

void TzorDBTreeMan::setDataSet(QSqlQueryModel *rows)
{
    m_dataSet = rows;
}

void TzorDBTreeMan::SetActive(bool on)
{
    // A call with the state already in force does nothing, so a second SetActive(true) does not
    // rebuild.
    if (on == m_active)
        return;
    if (!on) {
        ClearNodes();
        m_active = false;
        return;
    }
    // The flag is set only after Reload returns, so a throwing build leaves the tree inactive.
    Reload();
    m_active = true;
}

void TzorDBTreeMan::Reload()
{
    Q_EMIT aboutToRebuild();
    try {
        ClearNodes();
        build();
    } catch (...) {
        // rebuilt is sent on failure too, so a view quieted by aboutToRebuild is always released
        // before the error propagates.
        Q_EMIT rebuilt();
        throw;
    }
    Q_EMIT rebuilt();
}

void TzorDBTreeMan::ClearNodes()
{
    m_model->clear();
}

QStandardItem *TzorDBTreeMan::makeItem(const QString &text, const TTreeData &data) const
{
    // Each node carries its row data in custom roles; HasDataRole true is what treeData and the
    // key walks use to tell row nodes from the added root.
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(data.Key, KeyRole);
    item->setData(data.Bookmark, BookmarkRole);
    item->setData(data.ParentKey, ParentKeyRole);
    item->setData(true, HasDataRole);
    return item;
}

void TzorDBTreeMan::build()
{
    QSqlQueryModel *rows = m_dataSet;
    const QString owner = parent() ? parent()->objectName() : QString();
    // An empty record means the query has no columns, which is taken as a data set that is not
    // open.
    if (!rows || rows->lastError().isValid() || rows->record().isEmpty())
        throw DbError(QStringLiteral("%1 没有连接到数据或者数据没有打开！").arg(owner + QStringLiteral(".DBTreeMan")));
    const QSqlRecord record = rows->record();
    const int keyCol = record.indexOf(m_keyField);
    const int nameCol = record.indexOf(m_nameField);
    const int parentCol = record.indexOf(m_parentField);
    // Missing fields are reported one at a time: key first, then name, then parent.
    for (const auto &[col, field] :
         {std::pair{keyCol, m_keyField}, std::pair{nameCol, m_nameField}, std::pair{parentCol, m_parentField}}) {
        if (col < 0)
            throw DbError(QStringLiteral("%1.DBTreeMan: 数据中没有字段 %2").arg(owner, field));
    }
    // All rows are fetched before counting, otherwise rowCount would cover only the part read so
    // far.
    while (rows->canFetchMore())
        rows->fetchMore();
    if (rows->lastError().isValid())
        throw DbError(rows->lastError().text());

    // Rows grouped by parent, each group in the order the data set delivers
    // it. A Null or empty parent is the top level; rows under a parent that
    // is not a key of any row are never reached.
    struct Row
    {
        QString key;
        QString name;
        QString parentKey;
    };
    const int count = rows->rowCount();
    std::vector<Row> all;
    all.reserve(size_t(count));
    QHash<QString, QList<int>> children;
    for (int r = 0; r < count; ++r) {
        const QSqlRecord rec = rows->record(r);
        Row row{rec.value(keyCol).toString(), rec.value(nameCol).toString(), rec.value(parentCol).toString()};
        // Example: a row with parent T1 lands in the same group as one with parent t1, since both
        // fold to one key; a Null parent reads as empty and joins the top-level group.
        children[keyOf(row.parentKey)].append(r);
        all.push_back(std::move(row));
    }

    // Each row is placed once, so a row that names itself or a duplicate key
    // as its parent cannot make the build run in circles.
    std::vector<bool> placed(all.size(), false);
    std::vector<std::pair<QStandardItem *, QString>> pending;
    auto takeChildren = [&](const QString &key) {
        QList<QStandardItem *> items;
        const auto it = children.constFind(keyOf(key));
        if (it == children.constEnd())
            return items;
        for (int r : *it) {
            if (placed[size_t(r)])
                continue;
            placed[size_t(r)] = true;
            const Row &row = all[size_t(r)];
            // The bookmark records r, the row's position in the data set.
            QStandardItem *item = makeItem(row.name, TTreeData{row.key, r, row.parentKey});
            items.append(item);
            // A row with an empty key is shown but gets no children, since empty is the top-level
            // group's key.
            if (!row.key.isEmpty())
                pending.emplace_back(item, row.key);
        }
        return items;
    };

    // Nodes are put together before they enter the model, so the view sees
    // one insertion instead of one per node.
    const QList<QStandardItem *> topLevel = takeChildren(QString());
    // pending is worked as a stack; with duplicate keys, whichever node is popped first takes the
    // shared children and the other stays empty.
    while (!pending.empty()) {
        auto [item, key] = pending.back();
        pending.pop_back();
        const QList<QStandardItem *> items = takeChildren(key);
        if (!items.isEmpty())
            item->appendRows(items);
    }
    // With a root node every top-level node sits under it and the model holds one top row; without
    // it they fill the model's top level directly.
    if (m_addRootNode) {
        auto *root = new QStandardItem(m_rootNodeText);
        root->setEditable(false);
        // HasDataRole false marks the root, so treeData returns nullopt for it and the commands
        // refuse to rename or delete it.
        root->setData(false, HasDataRole);
        if (!topLevel.isEmpty())
            root->appendRows(topLevel);
        m_model->appendRow(root);
    } else if (!topLevel.isEmpty()) {
        m_model->invisibleRootItem()->appendRows(topLevel);
    }
}

std::optional<TTreeData> TzorDBTreeMan::treeData(const QModelIndex &node)
{
    // No data means the invalid index or the added root node.
    if (!node.isValid() || !node.data(HasDataRole).toBool())
        return std::nullopt;
    return TTreeData{node.data(KeyRole).toString(), node.data(BookmarkRole), node.data(ParentKeyRole).toString()};
}

QModelIndex TzorDBTreeMan::rootNode() const
{
    const QModelIndex first = m_model->index(0, 0);
    // The root node, when added, is the model's first row and the only one without data.
    return first.isValid() && !treeData(first) ? first : QModelIndex();
}

QModelIndex TzorDBTreeMan::findNode(const QString &key) const
{
    std::vector<QModelIndex> stack;
    // Top rows are pushed in reverse so the walk visits nodes in display order, parent before
    // children; keys are compared with letter case, unlike build and the filter.
    for (int r = m_model->rowCount() - 1; r >= 0; --r)
        stack.push_back(m_model->index(r, 0));
    while (!stack.empty()) {
        const QModelIndex node = stack.back();
        stack.pop_back();
        if (node.data(HasDataRole).toBool() && node.data(KeyRole).toString() == key)
            return node;
        for (int r = m_model->rowCount(node) - 1; r >= 0; --r)
            stack.push_back(m_model->index(r, 0, node));
    }
    return QModelIndex();
}

QStringList TzorDBTreeMan::GetSubTreeKeys(const QModelIndex &node) const
{
    QStringList keys;
    if (!node.isValid())
        return keys;
    // Same depth-first walk starting at node; nodes without data add no key but their children
    // still do, so a walk from the root node would return every key.
    std::vector<QModelIndex> stack{node};
    while (!stack.empty()) {
        const QModelIndex n = stack.back();
        stack.pop_back();
        if (n.data(HasDataRole).toBool())
            keys.append(n.data(KeyRole).toString());
        for (int r = m_model->rowCount(n) - 1; r >= 0; --r)
            stack.push_back(m_model->index(r, 0, n));
    }
    return keys;
}

std::optional<QSet<QString>> TzorDBTreeMan::filterKeys(const QModelIndex &node) const
{
    // Example: the root node yields nullopt, so the list shows every row, while a category with
    // two sub-categories yields three keys.
    if (!treeData(node))
        return std::nullopt;
    const QStringList keys = GetSubTreeKeys(node);
    return QSet<QString>(keys.cbegin(), keys.cend());
}

QModelIndex TzorDBTreeMan::addNode(const QModelIndex &parent, const QString &text, const TTreeData &data)
{
    // An invalid parent appends at the model's top level.
    QStandardItem *owner = parent.isValid() ? m_model->itemFromIndex(parent) : m_model->invisibleRootItem();
    QStandardItem *item = makeItem(text, data);
    owner->appendRow(item);
    return item->index();
}

void TzorDBTreeMan::setNodeText(const QModelIndex &node, const QString &text)
{
    if (node.isValid())
        m_model->setData(node, text, Qt::DisplayRole);
}

void TzorDBTreeMan::removeNode(const QModelIndex &node)
{
    if (node.isValid())
        m_model->removeRow(node.row(), node.parent());
}

// ---------------------------------------------------------------------------

void CategoryFilterModel::setKeyColumn(int column)
{
    m_column = column;
    // invalidateFilter re-runs filterAcceptsRow on every source row.
    invalidateFilter();
}

void CategoryFilterModel::setFilterKeys(const std::optional<QSet<QString>> &keys)
{
    // Keys are folded once here so filterAcceptsRow only folds the cell's value.
    if (keys) {
        QSet<QString> folded;
        folded.reserve(keys->size());
        for (const QString &k : *keys)
            folded.insert(keyOf(k));
        m_keys = std::move(folded);
    } else {
        m_keys.reset();
    }
    invalidateFilter();
}

bool CategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_keys)
        return true;
    const QModelIndex cell = sourceModel()->index(sourceRow, m_column, sourceParent);
    // EditRole gives the stored code rather than display text; a row whose code folds to a key in
    // the set is shown.
    return m_keys->contains(keyOf(cell.data(Qt::EditRole).toString()));
}

// ---------------------------------------------------------------------------

CategoryMaintenance::CategoryMaintenance(const TDM_frm &dm, TzorDBTreeMan &tree) : m_dm(dm), m_tree(tree) {}

void CategoryMaintenance::showFailure(const QString &message) const
{
    m_dm.dialogs().error(QStringLiteral("发生错误: ") + message);
}

CategoryMaintenance::Result CategoryMaintenance::addCategory(const QModelIndex &parent, const QString &name)
{
    Dialogs &dialogs = m_dm.dialogs();
    // Retry keeps the dialog open for a name; a missing node closes it with Stopped.
    if (name.trimmed().isEmpty()) {
        dialogs.warning(QStringLiteral("请输入要添加的分类名称！"));
        return Result::Retry;
    }
    if (!parent.isValid()) {
        dialogs.warning(QStringLiteral("请选择层"));
        return Result::Stopped;
    }
    // Under the root node treeData is nullopt, so parentKey stays empty and ParentID is stored as
    // NULL, making a top-level category.
    const std::optional<TTreeData> under = TzorDBTreeMan::treeData(parent);
    const QString parentKey = under ? under->Key : QString();
    QString code;
    bool parentGone = false;
    try {
        Transaction tx(m_dm);
        // Another till may have deleted the parent since the tree was built.
        if (under
            && !m_dm.scalar(QStringLiteral("select 1 from sptype where CataID = :CataID"),
                            {{QStringLiteral("CataID"), parentKey}})
                    .isValid()) {
            parentGone = true;
        } else {
            // The code is drawn inside the transaction that inserts it, so two tills cannot store
            // the same CataID.
            code = m_dm.NextCode(QStringLiteral("CataID"), QStringLiteral("sptype"), QStringLiteral("T"));
            m_dm.ExecuteSQL(QStringLiteral("insert into sptype (CataID,ParentID,CataName) "
                                           "values  (:CataID,:ParentID,:CataName)"),
                            {{QStringLiteral("CataID"), code},
                             {QStringLiteral("ParentID"), under ? QVariant(parentKey) : nullText()},
                             {QStringLiteral("CataName"), name}});
            tx.commit();
        }
    } catch (const DbError &e) {
        showFailure(e.message());
        return Result::Stopped;
    }
    // The warning waits until the transaction scope has ended, so no dialog is shown while the
    // lock is held.
    if (parentGone) {
        dialogs.warning(QStringLiteral("该分类已经不存在！"));
        return Result::Stopped;
    }
    // The new node gets the drawn code and a null bookmark, since it has no row in the data set.
    m_tree.addNode(parent, name, TTreeData{code, QVariant(), parentKey});
    return Result::Done;
}

bool CategoryMaintenance::canRename(const QModelIndex &node) const
{
    if (!node.isValid()) {
        m_dm.dialogs().warning(QStringLiteral("请选择层"));
        return false;
    }
    if (!TzorDBTreeMan::treeData(node)) {
        m_dm.dialogs().warning(QStringLiteral("对不起，第一层不能改动！"));
        return false;
    }
    return true;
}

CategoryMaintenance::Result CategoryMaintenance::renameCategory(const QModelIndex &node, const QString &newName)
{
    if (!canRename(node))
        return Result::Stopped;
    Dialogs &dialogs = m_dm.dialogs();
    const QString name = newName.trimmed();
    if (name.isEmpty()) {
        dialogs.warning(QStringLiteral("请输入新分类名称！"));
        return Result::Retry;
    }
    // Declining the question closes the dialog with Stopped, not Retry.
    if (!dialogs.question(QStringLiteral("真的要修改此分类名称吗？"), QStringLiteral("询问：")))
        return Result::Stopped;
    int changed = 0;
    try {
        changed = m_dm.ExecuteSQL(
            QStringLiteral("UPDATE sptype SET CataName = :CataName WHERE CataID = :CataID "),
            {{QStringLiteral("CataName"), name}, {QStringLiteral("CataID"), TzorDBTreeMan::treeData(node)->Key}});
    } catch (const DbError &e) {
        showFailure(e.message());
        return Result::Stopped;
    }
    // Zero rows changed means another till deleted the category after the tree was built.
    if (changed == 0) {
        dialogs.warning(QStringLiteral("该分类已经不存在！"));
        return Result::Stopped;
    }
    m_tree.setNodeText(node, name);
    dialogs.information(QStringLiteral("修改成功！"));
    return Result::Done;
}

bool CategoryMaintenance::deleteCategory(const QModelIndex &node)
{
    Dialogs &dialogs = m_dm.dialogs();
    if (!node.isValid()) {
        dialogs.warning(QStringLiteral("请选择层"));
        return false;
    }
    if (!dialogs.question(node.data(Qt::DisplayRole).toString(), QStringLiteral("询问：真的要删除此分类名称吗？")))
        return false;
    const std::optional<TTreeData> data = TzorDBTreeMan::treeData(node);
    if (!data) {
        dialogs.warning(QStringLiteral("对不起，第一层不能删除！"));
        return false;
    }

    // Checked and deleted under one write lock: goods or a sub-category filed
    // by another till in between cannot be orphaned. No message is shown
    // while the lock is held.
    enum class Refusal { None, HasGoods, HasChildren } refusal = Refusal::None;
    try {
        Transaction tx(m_dm);
        // Goods are checked before sub-categories, so a category with both reports the goods.
        if (m_dm.scalar(QStringLiteral("select 1 from spinfo where pbianhao =:pbianhao limit 1"),
                        {{QStringLiteral("pbianhao"), data->Key}})
                .isValid()) {
            refusal = Refusal::HasGoods;
        } else if (m_dm.scalar(QStringLiteral("select 1 from sptype where ParentID =:ParentID limit 1"),
                               {{QStringLiteral("ParentID"), data->Key}})
                       .isValid()) {
            refusal = Refusal::HasChildren;
        } else {
            m_dm.ExecuteSQL(QStringLiteral("delete from sptype where CataID=:CataID "),
                            {{QStringLiteral("CataID"), data->Key}});
            tx.commit();
        }
    } catch (const DbError &e) {
        showFailure(e.message());
        return false;
    }
    switch (refusal) {
    case Refusal::HasGoods:
        dialogs.warning(QStringLiteral("该分类下还有产品，如果要删除，请先删除该分类下面的产品！"));
        return false;
    case Refusal::HasChildren:
        dialogs.warning(QStringLiteral("该分类下还有分类，如果要删除，请先删除该分类下面的分类！"));
        return false;
    case Refusal::None:
        break;
    }
    // The node leaves the tree only after the delete committed.
    m_tree.removeNode(node);
    dialogs.information(QStringLiteral("删除分类，成功！"));
    return true;
}
