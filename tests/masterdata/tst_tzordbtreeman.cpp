/*
 * Tests TzorDBTreeMan and the pieces built on it. TzorDBTreeMan turns a flat query of category
 * rows, linked by key and parent fields, into an item model. The other pieces are
 * CategoryMaintenance (add, rename and delete in sptype), CategoryFilterModel (filters goods rows
 * by the keys under a node), and the view, dialogs, chooser and context menu. CategoryShop sets up
 * a tree: rows from openRows are handed over with setDataSet, then SetActive(true) builds the
 * model from them. Rows read earlier do not change, so a tree only shows new table rows after the
 * rows are opened again. shape() renders a model as one string so whole trees can be compared at
 * once.
 */
#include "data/DbError.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/CategoryTreeMenu.h"
#include "masterdata/ui/Tedit_sp_fenlei_frm.h"
#include "masterdata/ui/TfrmSelectCatalog.h"
#include "masterdata/ui/Tnew_fenlei_frm.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "support/TestShop.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// The query every CategoryShop and view test reads its category rows with.
const QString goodsTreeSql = QStringLiteral("select * from sptype order by ParentID");

// A shop with a category table and a tree built on it the way the goods list
// builds it.
struct CategoryShop
{
    // Declared first, so it is destroyed last, after the tree and rows that use its data manager.
    TestShop shop;
    // Parent of the tree, which it deletes. Its objectName "tvGoods" is the prefix of the tree's
    // activation error messages.
    QObject owner;
    TzorDBTreeMan *tree;
    // Nodes keep a Bookmark, a row number into this model, so the rows must stay alive while the
    // tree is active.
    std::unique_ptr<QSqlQueryModel> rows;

    CategoryShop() : tree(new TzorDBTreeMan(&owner))
    {
        owner.setObjectName(QStringLiteral("tvGoods"));
        tree->setKeyField(QStringLiteral("CataID"));
        tree->setNameField(QStringLiteral("CataName"));
        tree->setParentField(QStringLiteral("ParentID"));
        tree->setRootNodeText(QStringLiteral("全部产品"));
    }

    // A null parent binds a typed null so ParentID is stored as SQL NULL; an empty string is
    // stored as ''. rowsOutsideTheTreeAreLeftOut depends on the two being different.
    void category(const QString &code, const QString &parent, const QString &name) const
    {
        shop.exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values (:c, :p, :n)"),
                  {{QStringLiteral("c"), code},
                   {QStringLiteral("p"), parent.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(parent)},
                   {QStringLiteral("n"), name}});
    }

    // 文具 T000001
    //   笔 T000002
    //     铅笔 T000003
    //       自动铅笔 T000006
    //   纸 T000005
    // 办公 T000004
    void standardTree() const
    {
        category(QStringLiteral("T000001"), QString(), QStringLiteral("文具"));
        category(QStringLiteral("T000002"), QStringLiteral("T000001"), QStringLiteral("笔"));
        category(QStringLiteral("T000003"), QStringLiteral("T000002"), QStringLiteral("铅笔"));
        category(QStringLiteral("T000004"), QString(), QStringLiteral("办公"));
        category(QStringLiteral("T000005"), QStringLiteral("T000001"), QStringLiteral("纸"));
        category(QStringLiteral("T000006"), QStringLiteral("T000003"), QStringLiteral("自动铅笔"));
    }

    // The tree is switched off before its rows are replaced; switching it on again rebuilds the
    // model from the new rows, with or without the root node.
    void open(bool withRoot = true)
    {
        tree->SetActive(false);
        rows = TzorDBTreeMan::openRows(*shop.dm, goodsTreeSql);
        tree->setDataSet(rows.get());
        tree->setAddRootNode(withRoot);
        tree->SetActive(true);
    }

    // Looks up the model index for a category key in the live tree.
    QModelIndex node(const QString &key) const { return tree->findNode(key); }
    // Reads the stored name straight from sptype, apart from anything the tree shows.
    QString sptypeName(const QString &code) const
    {
        return shop
            .value(QStringLiteral("select CataName from sptype where CataID = :c"), {{QStringLiteral("c"), code}})
            .toString();
    }
};

// The tree as text: name(children ...), siblings separated by a space.
QString shape(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    // Works depth first on column 0, and a leaf gets no parentheses. For example, a root holding
    // 文具 and 空上级 gives "全部产品(文具 空上级)".
    QStringList parts;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        QString s = i.data().toString();
        if (model->rowCount(i) > 0)
            s += QLatin1Char('(') + shape(model, i) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

}

class tst_TzorDBTreeMan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // building
    void emptyTable_data();
    void emptyTable();
    void buildsNestedTree();
    void nodesCarryTheirRow();
    void rowsOutsideTheTreeAreLeftOut();
    void rowsThatPointAtThemselvesDoNotLoop();
    void activation();
    void activationNeedsOpenRows_data();
    void activationNeedsOpenRows();

    // keys under a node and list filters
    void subTreeKeys_data();
    void subTreeKeys();
    void filterCoversEveryDepth_data();
    void filterCoversEveryDepth();
    void filterMatchesQuotedKeysLiterally();

    // category commands
    void addUnderRootAndUnderCategory();
    void addContinuesNumbering();
    void addRefused_data();
    void addRefused();
    void addUnderDeletedParent();
    void addReportsDatabaseFailure();
    void renameStoresTrimmedName();
    void renameRefused_data();
    void renameRefused();
    void deleteRemovesLeafCategory();
    void deleteRefused_data();
    void deleteRefused();
    void deleteRootAsksFirst();

    // screens
    void viewExpandsRootAndIsQuietWhileRebuilding();
    void viewNamesItselfWhenRowsAreMissing();
    void addDialogConfirmsWithEnter();
    void addDialogStaysOpenForEmptyName();
    void renameDialogClosesEitherWay_data();
    void renameDialogClosesEitherWay();
    void chooserReturnsSelectedCategory();
    void menuDeletesSelectedNode();
};

// ---------------------------------------------------------------------------

void tst_TzorDBTreeMan::emptyTable_data()
{
    // With a root node, an empty table still shows that one node. Without it, the model is empty.
    // treeData is null for the root because it comes from no row.
    QTest::addColumn<bool>("withRoot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root node") << true << "全部产品";
    QTest::newRow("no root node") << false << "";
}

void tst_TzorDBTreeMan::emptyTable()
{
    QFETCH(bool, withRoot);
    QFETCH(QString, expected);
    CategoryShop s;
    s.open(withRoot);
    QCOMPARE(shape(s.tree->model()), expected);
    QCOMPARE(s.tree->rootNode().isValid(), withRoot);
    QVERIFY(!TzorDBTreeMan::treeData(s.tree->rootNode()));
}

void tst_TzorDBTreeMan::buildsNestedTree()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    // The root wraps the top-level categories. Without it, they become the model's top level.
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具(笔(铅笔(自动铅笔)) 纸) 办公)"));
    s.open(false);
    QCOMPARE(shape(s.tree->model()), QStringLiteral("文具(笔(铅笔(自动铅笔)) 纸) 办公"));
}

void tst_TzorDBTreeMan::nodesCarryTheirRow()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    // treeData gives the data a node was built from. A top-level category has an empty ParentKey
    // because its ParentID is NULL.
    const auto top = TzorDBTreeMan::treeData(s.node(QStringLiteral("T000004")));
    QVERIFY(top);
    QCOMPARE(top->ParentKey, QString());
    const auto pencil = TzorDBTreeMan::treeData(s.node(QStringLiteral("T000003")));
    QVERIFY(pencil);
    QCOMPARE(pencil->ParentKey, QStringLiteral("T000002"));
    // The bookmark leads back to the row the node was built from.
    const QSqlRecord row = s.rows->record(pencil->Bookmark.toInt());
    QCOMPARE(row.value(QStringLiteral("CataID")).toString(), QStringLiteral("T000003"));
    QCOMPARE(row.value(QStringLiteral("CataName")).toString(), QStringLiteral("铅笔"));
}

void tst_TzorDBTreeMan::rowsOutsideTheTreeAreLeftOut()
{
    CategoryShop s;
    s.category(QStringLiteral("T000001"), QString(), QStringLiteral("文具"));
    // T000002 points at a parent that does not exist, so it is dropped along with its child
    // T000003. T000004's parent is '', and it is placed at the top level just like a NULL parent.
    s.category(QStringLiteral("T000002"), QStringLiteral("T000099"), QStringLiteral("孤儿"));
    s.category(QStringLiteral("T000003"), QStringLiteral("T000002"), QStringLiteral("孤儿之子"));
    s.category(QStringLiteral("T000004"), QStringLiteral(""), QStringLiteral("空上级"));
    s.open();
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具 空上级)"));

    // Even when no proper top-level category exists, orphans stay hidden.
    CategoryShop onlyOrphans;
    onlyOrphans.category(QStringLiteral("T000002"), QStringLiteral("T000099"), QStringLiteral("孤儿"));
    onlyOrphans.open();
    QCOMPARE(shape(onlyOrphans.tree->model()), QStringLiteral("全部产品"));
}

void tst_TzorDBTreeMan::rowsThatPointAtThemselvesDoNotLoop()
{
    CategoryShop s;
    s.category(QStringLiteral("T000001"), QString(), QStringLiteral("文具"));
    // A second T000001 row with itself as parent appears once under the first 文具 as 重复, and is not
    // expanded again. T000007 (self-parent) and the T000008/T000009 cycle never reach a top-level
    // row, so they are left out without looping.
    s.category(QStringLiteral("T000001"), QStringLiteral("T000001"), QStringLiteral("重复"));
    s.category(QStringLiteral("T000007"), QStringLiteral("T000007"), QStringLiteral("自己"));
    s.category(QStringLiteral("T000008"), QStringLiteral("T000009"), QStringLiteral("甲"));
    s.category(QStringLiteral("T000009"), QStringLiteral("T000008"), QStringLiteral("乙"));
    s.open();
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具(重复))"));
}

void tst_TzorDBTreeMan::activation()
{
    CategoryShop s;
    s.standardTree();
    // rebuilt fires once per real build, which shows whether a SetActive call rebuilt anything.
    QSignalSpy built(s.tree, &TzorDBTreeMan::rebuilt);
    s.open();
    QCOMPARE(built.count(), 1);
    s.tree->SetActive(true);   // already on: nothing happens
    QCOMPARE(built.count(), 1);
    QVERIFY(s.tree->Active());

    // Switching off empties the model and clears Active.
    s.tree->SetActive(false);
    QVERIFY(!s.tree->Active());
    QCOMPARE(s.tree->model()->rowCount(), 0);

    // Reload shows rows added since, once the rows are read again.
    s.category(QStringLiteral("T000007"), QString(), QStringLiteral("新类"));
    s.open();
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具(笔(铅笔(自动铅笔)) 纸) 办公 新类)"));
}

void tst_TzorDBTreeMan::activationNeedsOpenRows_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("message");
    // The message is built from the owner's objectName plus ".DBTreeMan", with a missing field
    // named after a colon.
    const QString notOpen = QStringLiteral("tvGoods.DBTreeMan 没有连接到数据或者数据没有打开！");
    QTest::newRow("no data set") << "none" << notOpen;
    QTest::newRow("closed data set") << "closed" << notOpen;
    QTest::newRow("missing column") << "column" << QStringLiteral("tvGoods.DBTreeMan: 数据中没有字段 Nope");
}

void tst_TzorDBTreeMan::activationNeedsOpenRows()
{
    QFETCH(QString, problem);
    QFETCH(QString, message);
    CategoryShop s;
    s.standardTree();
    // "none" never hands the rows over. "closed" clears the query model first. "column" names a
    // field the query lacks.
    s.rows = TzorDBTreeMan::openRows(*s.shop.dm, goodsTreeSql);
    if (problem == QLatin1String("closed")) {
        s.rows->clear();
        s.tree->setDataSet(s.rows.get());
    } else if (problem == QLatin1String("column")) {
        s.tree->setDataSet(s.rows.get());
        s.tree->setNameField(QStringLiteral("Nope"));
    }
    // Activation throws DbError instead of building, and the tree stays inactive.
    try {
        s.tree->SetActive(true);
        QFAIL("activation without usable rows succeeded");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(!s.tree->Active());
}

// ---------------------------------------------------------------------------

void tst_TzorDBTreeMan::subTreeKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("keys");
    // Keys come back node first, then depth first in tree order, for example T000001, T000002,
    // T000003, T000006, T000005. The root adds no key of its own but lists every category.
    QTest::newRow("top with grandchildren")
        << "T000001" << QStringList{"T000001", "T000002", "T000003", "T000006", "T000005"};
    QTest::newRow("middle") << "T000002" << QStringList{"T000002", "T000003", "T000006"};
    QTest::newRow("leaf") << "T000006" << QStringList{"T000006"};
    QTest::newRow("root") << "" << QStringList{"T000001", "T000002", "T000003", "T000006", "T000005", "T000004"};
}

void tst_TzorDBTreeMan::subTreeKeys()
{
    QFETCH(QString, key);
    QFETCH(QStringList, keys);
    CategoryShop s;
    s.standardTree();
    s.open();
    const QModelIndex node = key.isEmpty() ? s.tree->rootNode() : s.node(key);
    QCOMPARE(s.tree->GetSubTreeKeys(node), keys);
}

void tst_TzorDBTreeMan::filterCoversEveryDepth_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("goods");
    // CP4 is stored under lowercase "t000006" yet is matched at every depth above it, so key
    // matching ignores case. The root gives no filter at all, so all seven goods show, including
    // CP7 with no category.
    QTest::newRow("top category") << "T000001" << QStringList{"CP1", "CP2", "CP3", "CP4", "CP5"};
    QTest::newRow("middle category") << "T000002" << QStringList{"CP2", "CP3", "CP4"};
    QTest::newRow("deepest category") << "T000006" << QStringList{"CP4"};
    QTest::newRow("sibling") << "T000004" << QStringList{"CP6"};
    QTest::newRow("root: no filter") << "" << QStringList{"CP1", "CP2", "CP3", "CP4", "CP5", "CP6", "CP7"};
}

void tst_TzorDBTreeMan::filterCoversEveryDepth()
{
    QFETCH(QString, key);
    QFETCH(QStringList, goods);
    CategoryShop s;
    s.standardTree();
    s.shop.addGoods(QStringLiteral("CP1"), QStringLiteral("文具杂项"), 0, 0, QString(), QStringLiteral("T000001"));
    s.shop.addGoods(QStringLiteral("CP2"), QStringLiteral("签字笔"), 0, 0, QString(), QStringLiteral("T000002"));
    s.shop.addGoods(QStringLiteral("CP3"), QStringLiteral("HB铅笔"), 0, 0, QString(), QStringLiteral("T000003"));
    s.shop.addGoods(QStringLiteral("CP4"), QStringLiteral("自动铅笔0.5"), 0, 0, QString(), QStringLiteral("t000006"));
    s.shop.addGoods(QStringLiteral("CP5"), QStringLiteral("A4纸"), 0, 0, QString(), QStringLiteral("T000005"));
    s.shop.addGoods(QStringLiteral("CP6"), QStringLiteral("订书机"), 0, 0, QString(), QStringLiteral("T000004"));
    s.shop.addGoods(QStringLiteral("CP7"), QStringLiteral("未分类"), 0, 0, QString(), QString());
    s.open();

    const auto goodsRows =
        TzorDBTreeMan::openRows(*s.shop.dm, QStringLiteral("select bianhao, pbianhao from spinfo order by bianhao"));
    // Fetches every row so the filter sees the whole table and not just the first batch.
    while (goodsRows->canFetchMore())
        goodsRows->fetchMore();
    CategoryFilterModel filter;
    filter.setSourceModel(goodsRows.get());
    // Column 1 is pbianhao, the good's category key.
    filter.setKeyColumn(1);
    filter.setFilterKeys(s.tree->filterKeys(key.isEmpty() ? s.tree->rootNode() : s.node(key)));
    QStringList shown;
    for (int r = 0; r < filter.rowCount(); ++r)
        shown << filter.index(r, 0).data().toString();
    QCOMPARE(shown, goods);
}

void tst_TzorDBTreeMan::filterMatchesQuotedKeysLiterally()
{
    CategoryShop s;
    // Keys with quotes are compared as plain text: only "T'1" passes. "T''1", "'T'1'" and the
    // separate T1 are left out.
    s.category(QStringLiteral("T'1"), QString(), QStringLiteral("引号"));
    s.category(QStringLiteral("T1"), QString(), QStringLiteral("无引号"));
    s.open();
    QStandardItemModel goods;
    for (const char *category : {"T'1", "T1", "T''1", "'T'1'"})
        goods.appendRow(new QStandardItem(QString::fromLatin1(category)));
    CategoryFilterModel filter;
    filter.setSourceModel(&goods);
    filter.setFilterKeys(s.tree->filterKeys(s.node(QStringLiteral("T'1"))));
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.index(0, 0).data().toString(), QStringLiteral("T'1"));
}

// ---------------------------------------------------------------------------

void tst_TzorDBTreeMan::addUnderRootAndUnderCategory()
{
    CategoryShop s;
    s.open();
    // Changes go to both the table and the live tree passed in here.
    CategoryMaintenance categories(*s.shop.dm, *s.tree);

    // The first category under the root gets T000001 with a NULL ParentID.
    QCOMPARE(categories.addCategory(s.tree->rootNode(), QStringLiteral("文具")), CategoryMaintenance::Result::Done);
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataID = 'T000001' and ParentID is null")), 1);

    // The name is stored as typed; the node is added without a rebuild.
    QCOMPARE(categories.addCategory(s.node(QStringLiteral("T000001")), QStringLiteral(" 笔 ")),
             CategoryMaintenance::Result::Done);
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataID = 'T000002' and ParentID = 'T000001'")), 1);
    QCOMPARE(s.sptypeName(QStringLiteral("T000002")), QStringLiteral(" 笔 "));
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具( 笔 ))"));

    const auto added = TzorDBTreeMan::treeData(s.node(QStringLiteral("T000002")));
    QVERIFY(added);
    QCOMPARE(added->ParentKey, QStringLiteral("T000001"));
    // The new node was added straight into the model, so it has no row in rows and its Bookmark is
    // null.
    QVERIFY(added->Bookmark.isNull());
    QCOMPARE(TzorDBTreeMan::treeData(s.node(QStringLiteral("T000001")))->ParentKey, QString());
    // A successful add shows no message.
    QVERIFY(s.shop.dialogs.shown.isEmpty());

    // What was added is what a rebuild shows.
    s.open();
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具( 笔 ))"));
}

void tst_TzorDBTreeMan::addContinuesNumbering()
{
    CategoryShop s;
    // The new code follows the highest existing one: T000007 leads to T000008.
    s.category(QStringLiteral("T000007"), QString(), QStringLiteral("文具"));
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    QCOMPARE(categories.addCategory(s.node(QStringLiteral("T000007")), QStringLiteral("笔")),
             CategoryMaintenance::Result::Done);
    QVERIFY(s.node(QStringLiteral("T000008")).isValid());
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 2);
}

void tst_TzorDBTreeMan::addRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nodeSelected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");
    const int retry = int(CategoryMaintenance::Result::Retry);
    const int stopped = int(CategoryMaintenance::Result::Stopped);
    // A blank name gives Retry, so the dialog stays open for another try. A missing node with a
    // name gives Stopped. The "blank name, no node" row shows the name is checked first.
    QTest::newRow("empty name") << "" << true << "warning||请输入要添加的分类名称！" << retry;
    QTest::newRow("blank name") << "  \t " << true << "warning||请输入要添加的分类名称！" << retry;
    QTest::newRow("blank name, no node") << " " << false << "warning||请输入要添加的分类名称！" << retry;
    QTest::newRow("no node") << "笔" << false << "warning||请选择层" << stopped;
}

void tst_TzorDBTreeMan::addRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, nodeSelected);
    QFETCH(QString, message);
    QFETCH(int, result);
    CategoryShop s;
    s.standardTree();
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    const QModelIndex node = nodeSelected ? s.node(QStringLiteral("T000001")) : QModelIndex();
    QCOMPARE(int(categories.addCategory(node, name)), result);
    QCOMPARE(s.shop.dialogs.shown, QStringList{message});
    // No row or node was added: still 6 of each.
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 6);
    QCOMPARE(s.tree->GetSubTreeKeys(s.tree->rootNode()).size(), 6);
}

void tst_TzorDBTreeMan::addUnderDeletedParent()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    // The parent is removed from the table after the tree was built. The add checks that the
    // parent still exists, stops with a warning, and inserts nothing.
    s.shop.exec(QStringLiteral("delete from sptype where CataID = 'T000004'"));
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    QCOMPARE(categories.addCategory(s.node(QStringLiteral("T000004")), QStringLiteral("笔")),
             CategoryMaintenance::Result::Stopped);
    QCOMPARE(s.shop.dialogs.shown, QStringList{QStringLiteral("warning||该分类已经不存在！")});
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 5);
}

void tst_TzorDBTreeMan::addReportsDatabaseFailure()
{
    CategoryShop s;
    s.open();
    // With the table gone the insert fails. One error dialog is shown, no node is added, and
    // transactionDepth 0 shows no transaction was left open.
    s.shop.exec(QStringLiteral("drop table sptype"));
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    QCOMPARE(categories.addCategory(s.tree->rootNode(), QStringLiteral("文具")), CategoryMaintenance::Result::Stopped);
    QCOMPARE(s.shop.dialogs.shown.size(), 1);
    QVERIFY2(s.shop.dialogs.last().startsWith(QStringLiteral("error||发生错误: ")), qPrintable(s.shop.dialogs.last()));
    QCOMPARE(s.tree->model()->rowCount(s.tree->rootNode()), 0);
    QCOMPARE(s.shop.dm->transactionDepth(), 0);
}

void tst_TzorDBTreeMan::renameStoresTrimmedName()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    const QModelIndex pen = s.node(QStringLiteral("T000002"));
    QVERIFY(categories.canRename(pen));
    s.shop.dialogs.answers.enqueue(true);
    // Rename trims the name before storing it, and updates the node's text in place.
    QCOMPARE(categories.renameCategory(pen, QStringLiteral("  水笔 ")), CategoryMaintenance::Result::Done);
    QCOMPARE(s.sptypeName(QStringLiteral("T000002")), QStringLiteral("水笔"));
    QCOMPARE(pen.data().toString(), QStringLiteral("水笔"));
    QCOMPARE(s.shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：|真的要修改此分类名称吗？"),
                          QStringLiteral("information||修改成功！")}));
    // Only that category changed.
    QCOMPARE(s.sptypeName(QStringLiteral("T000003")), QStringLiteral("铅笔"));
}

void tst_TzorDBTreeMan::renameRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("result");
    const int retry = int(CategoryMaintenance::Result::Retry);
    const int stopped = int(CategoryMaintenance::Result::Stopped);
    const QString question = QStringLiteral("question|询问：|真的要修改此分类名称吗？");
    // The root and a missing node stop before any question. A blank name gives Retry before the
    // question. The question comes before the existence check, so T000005 (deleted at setup below)
    // is only found missing after a yes.
    QTest::newRow("root") << ""
                          << "新名" << true << QStringList{"warning||对不起，第一层不能改动！"} << stopped;
    QTest::newRow("no node") << "none"
                             << "新名" << true << QStringList{"warning||请选择层"} << stopped;
    QTest::newRow("empty name") << "T000002"
                                << "   " << true << QStringList{"warning||请输入新分类名称！"} << retry;
    QTest::newRow("answered no") << "T000002"
                                 << "新名" << false << QStringList{question} << stopped;
    QTest::newRow("deleted meanwhile") << "T000005"
                                       << "新名" << true << QStringList{question, "warning||该分类已经不存在！"}
                                       << stopped;
}

void tst_TzorDBTreeMan::renameRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, newName);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    QFETCH(int, result);
    CategoryShop s;
    s.standardTree();
    s.open();
    // Removed after the tree was built, so the node still exists but its row does not.
    s.shop.exec(QStringLiteral("delete from sptype where CataID = 'T000005'"));
    const QModelIndex node = key.isEmpty() ? s.tree->rootNode()
        : key == QLatin1String("none")     ? QModelIndex()
                                           : s.node(key);
    const QString before = node.data().toString();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    s.shop.dialogs.answers.enqueue(answer);
    QCOMPARE(int(categories.renameCategory(node, newName)), result);
    QCOMPARE(s.shop.dialogs.shown, shown);
    // In every refused case the node text is unchanged and no row holds the new name.
    QCOMPARE(node.data().toString(), before);
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataName = :n"),
                          {{QStringLiteral("n"), newName.trimmed()}}),
             0);
}

void tst_TzorDBTreeMan::deleteRemovesLeafCategory()
{
    CategoryShop s;
    s.standardTree();
    // CP1 sits under T000006, so only categories without goods or children, such as 纸 and 办公, can
    // be deleted here.
    s.shop.addGoods(QStringLiteral("CP1"), QStringLiteral("自动铅笔"), 0, 0, QString(), QStringLiteral("T000006"));
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    s.shop.dialogs.answers.enqueue(true);
    // The question's text is the node name. After the success notice, the node is gone from the
    // live tree.
    QVERIFY(categories.deleteCategory(s.node(QStringLiteral("T000005"))));
    QCOMPARE(s.shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：真的要删除此分类名称吗？|纸"),
                          QStringLiteral("information||删除分类，成功！")}));
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataID = 'T000005'")), 0);
    QCOMPARE(shape(s.tree->model()), QStringLiteral("全部产品(文具(笔(铅笔(自动铅笔))) 办公)"));

    // Answering no leaves the category alone.
    s.shop.dialogs.shown.clear();
    s.shop.dialogs.answers.enqueue(false);
    // Answering no returns false after the single question, and the row stays.
    QVERIFY(!categories.deleteCategory(s.node(QStringLiteral("T000004"))));
    QCOMPARE(s.shop.dialogs.shown.size(), 1);
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataID = 'T000004'")), 1);
}

void tst_TzorDBTreeMan::deleteRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    const QString goods = QStringLiteral("warning||该分类下还有产品，如果要删除，请先删除该分类下面的产品！");
    const QString children = QStringLiteral("warning||该分类下还有分类，如果要删除，请先删除该分类下面的分类！");
    // Setup puts goods under T000006 and T000002, and 彩纸 under T000005. Only goods directly in the
    // category count: T000001 has goods further down but none of its own, so the children message
    // appears. T000002 has both, and goods are named first. Both checks run after the question,
    // which is why two dialogs are shown.
    QTest::newRow("leaf with goods") << "T000006" << goods;
    QTest::newRow("goods and sub-categories: goods named first") << "T000002" << goods;
    QTest::newRow("no goods of its own, goods further down") << "T000001" << children;
    QTest::newRow("sub-categories without goods") << "T000005" << children;
}

void tst_TzorDBTreeMan::deleteRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    CategoryShop s;
    s.standardTree();
    s.shop.addGoods(QStringLiteral("CP1"), QStringLiteral("自动铅笔"), 0, 0, QString(), QStringLiteral("T000006"));
    s.shop.addGoods(QStringLiteral("CP2"), QStringLiteral("签字笔"), 0, 0, QString(), QStringLiteral("T000002"));
    s.category(QStringLiteral("T000007"), QStringLiteral("T000005"), QStringLiteral("彩纸"));
    s.open();
    const QString before = shape(s.tree->model());
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    s.shop.dialogs.answers.enqueue(true);
    QVERIFY(!categories.deleteCategory(s.node(key)));
    QCOMPARE(s.shop.dialogs.shown.size(), 2);
    QCOMPARE(s.shop.dialogs.last(), message);
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 7);
    QCOMPARE(shape(s.tree->model()), before);
    // Refusals leave no transaction open.
    QCOMPARE(s.shop.dm->transactionDepth(), 0);
}

void tst_TzorDBTreeMan::deleteRootAsksFirst()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    s.shop.dialogs.answers.enqueue(true);
    QVERIFY(!categories.deleteCategory(s.tree->rootNode()));
    // For the root the question is asked first, and only then is the delete refused. Answering no
    // ends after the question.
    QCOMPARE(s.shop.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：真的要删除此分类名称吗？|全部产品"),
                          QStringLiteral("warning||对不起，第一层不能删除！")}));
    s.shop.dialogs.shown.clear();
    s.shop.dialogs.answers.enqueue(false);
    QVERIFY(!categories.deleteCategory(s.tree->rootNode()));
    QCOMPARE(s.shop.dialogs.shown.size(), 1);
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 6);
}

// ---------------------------------------------------------------------------

void tst_TzorDBTreeMan::viewExpandsRootAndIsQuietWhileRebuilding()
{
    CategoryShop s;
    s.standardTree();
    TzorDBTreeView view;
    QSignalSpy changed(&view, &TzorDBTreeView::nodeChanged);
    const auto rows = TzorDBTreeMan::openRows(*s.shop.dm, goodsTreeSql);
    // The arguments are rows, key field, root text, whether to add a root, name field, and parent
    // field. Only the root is expanded.
    view.OpenTree(rows.get(), QStringLiteral("CataID"), QStringLiteral("全部产品"), true, QStringLiteral("CataName"),
                  QStringLiteral("ParentID"));
    TzorDBTreeMan *man = view.DBTreeMan();
    QVERIFY(view.isExpanded(man->rootNode()));
    QVERIFY(!view.isExpanded(man->findNode(QStringLiteral("T000001"))));

    // Changing the current node emits nodeChanged once. selectedNode then gives the node whose
    // filter keys cover its subtree.
    view.setCurrentIndex(man->findNode(QStringLiteral("T000002")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(man->filterKeys(view.selectedNode()),
             std::optional<QSet<QString>>(QSet<QString>{"T000002", "T000003", "T000006"}));
    // A rebuild emits no nodeChanged and expands the root again.
    man->Reload();
    QCOMPARE(changed.count(), 1);
    QVERIFY(view.isExpanded(man->rootNode()));
}

void tst_TzorDBTreeMan::viewNamesItselfWhenRowsAreMissing()
{
    TzorDBTreeView view;
    view.setObjectName(QStringLiteral("tvStock"));
    try {
        // With no rows, the error names the view's objectName instead of a tree owner.
        view.OpenTree(nullptr, QStringLiteral("CataID"), QStringLiteral("全部产品"), true, QStringLiteral("CataName"),
                      QStringLiteral("ParentID"));
        QFAIL("opened without rows");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("tvStock.DBTreeMan 没有连接到数据或者数据没有打开！"));
    }
}

void tst_TzorDBTreeMan::addDialogConfirmsWithEnter()
{
    CategoryShop s;
    s.standardTree();
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    Tnew_fenlei_frm dialog(categories, s.node(QStringLiteral("T000004")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.nameEdit()->setText(QStringLiteral("订书机"));
    // Return in the name field accepts the dialog, and the category is stored and shown under 办公.
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("ParentID = 'T000004' and CataName = '订书机'")), 1);
    // The parent of T000004 is the root node, so this shows the root's children.
    QCOMPARE(shape(s.tree->model(), s.node(QStringLiteral("T000004")).parent()),
             QStringLiteral("文具(笔(铅笔(自动铅笔)) 纸) 办公(订书机)"));
}

void tst_TzorDBTreeMan::addDialogStaysOpenForEmptyName()
{
    CategoryShop s;
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    Tnew_fenlei_frm dialog(categories, s.tree->rootNode());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Saving with an empty name gets Retry, so the dialog stays visible after the warning.
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(s.shop.dialogs.shown, QStringList{QStringLiteral("warning||请输入要添加的分类名称！")});
    QCOMPARE(s.shop.count(QStringLiteral("sptype")), 0);
}

void tst_TzorDBTreeMan::renameDialogClosesEitherWay_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("stored");
    // The dialog closes either way; it is Accepted only when the question is answered yes.
    QTest::newRow("confirmed") << true << int(QDialog::Accepted) << "钢笔";
    QTest::newRow("cancelled") << false << int(QDialog::Rejected) << "笔";
}

void tst_TzorDBTreeMan::renameDialogClosesEitherWay()
{
    QFETCH(bool, answer);
    QFETCH(int, result);
    QFETCH(QString, stored);
    CategoryShop s;
    s.standardTree();
    s.open();
    CategoryMaintenance categories(*s.shop.dm, *s.tree);
    Tedit_sp_fenlei_frm dialog(categories, s.node(QStringLiteral("T000002")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.newNameEdit()->setText(QStringLiteral("钢笔"));
    s.shop.dialogs.answers.enqueue(answer);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(s.sptypeName(QStringLiteral("T000002")), stored);
}

void tst_TzorDBTreeMan::chooserReturnsSelectedCategory()
{
    CategoryShop s;
    s.standardTree();
    // The chooser reads its own rows from the named table and fields, with no root node, fully
    // expanded.
    TfrmSelectCatalog chooser(*s.shop.dm, QStringLiteral("CataID"), QStringLiteral("CataName"),
                              QStringLiteral("ParentID"), QStringLiteral("sptype"));
    QVERIFY(chooser.isLoaded());
    TzorDBTreeMan *man = chooser.tree()->DBTreeMan();
    QVERIFY(!man->rootNode().isValid());
    QCOMPARE(shape(man->model()), QStringLiteral("文具(笔(铅笔(自动铅笔)) 纸) 办公"));
    // Fully expanded, down to the deepest category.
    QVERIFY(chooser.tree()->isExpanded(man->findNode(QStringLiteral("T000003"))));
    // OK stays disabled until a category is current; after that, chosenKey and chosenName report
    // it.
    QVERIFY(!chooser.okButton()->isEnabled());

    chooser.tree()->setCurrentIndex(man->findNode(QStringLiteral("T000003")));
    QVERIFY(chooser.okButton()->isEnabled());
    QCOMPARE(chooser.chosenKey(), QStringLiteral("T000003"));
    QCOMPARE(chooser.chosenName(), QStringLiteral("铅笔"));
}

void tst_TzorDBTreeMan::menuDeletesSelectedNode()
{
    CategoryShop s;
    s.standardTree();
    TzorDBTreeView view;
    const auto rows = TzorDBTreeMan::openRows(*s.shop.dm, goodsTreeSql);
    view.OpenTree(rows.get(), QStringLiteral("CataID"), QStringLiteral("全部产品"), true, QStringLiteral("CataName"),
                  QStringLiteral("ParentID"));
    // The menu works on the view's current node, and deleting removes the row and the node
    // together.
    CategoryTreeMenu menu(*s.shop.dm, &view);
    view.setCurrentIndex(view.DBTreeMan()->findNode(QStringLiteral("T000006")));
    s.shop.dialogs.answers.enqueue(true);
    menu.deleteAction()->trigger();
    QCOMPARE(s.shop.dialogs.last(), QStringLiteral("information||删除分类，成功！"));
    QCOMPARE(s.shop.count(QStringLiteral("sptype"), QStringLiteral("CataID = 'T000006'")), 0);
    QVERIFY(!view.DBTreeMan()->findNode(QStringLiteral("T000006")).isValid());
}

// The dialogs and views need a widget application, unlike the GUI-less record tests.
QTEST_MAIN(tst_TzorDBTreeMan)
#include "tst_tzordbtreeman.moc"
