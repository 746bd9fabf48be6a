/*
 * Tests GoodsCatalog over a small category tree and three goods. Covered are filtering by the tree
 * node picked, choosing a category for new goods, keyword and barcode search, deletion guarded by
 * sales, moving goods to another category, rows whose goods vanished after the list was read,
 * price histories, and the chooser used by documents of each GoodsPurpose. CatalogShop builds the
 * sptype rows, the goods, a TzorDBTreeMan over sptype and the catalog, then calls refresh once.
 * Tests then select nodes, find list rows by code, act on them and check the list, the database
 * and the dialog texts. HookedDialogs lets a test write to the database while a question is open.
 */
#include "masterdata/GoodsCatalog.h"
#include "masterdata/TzorDBTreeMan.h"
#include "support/TestShop.h"

#include <QSqlQueryModel>
#include <QtTest>
#include <functional>

// Needed so GoodsPurpose can be a QTest data column in chooser_data and be read back with QFETCH.
Q_DECLARE_METATYPE(GoodsPurpose)

namespace {

// Dialogs that can let something happen while a question is open.
class HookedDialogs : public ScriptedDialogs
{
public:
    // Runs inside question, after the question is asked and before the queued answer is returned.
    std::function<void()> whileAsking;

    bool question(const QString &text, const QString &caption) override
    {
        if (whileAsking)
            whileAsking();
        return ScriptedDialogs::question(text, caption);
    }
};

// 文具 T000001
//   笔 T000002
//   纸 T000003
// Goods: CP000001 铅笔 (笔), CP000002 钢笔 (笔), CP000003 白纸 (纸).
struct CatalogShop
{
    // Members are built in declaration order. shop and dialogs come before catalog, whose
    // initializer takes shop.dm and dialogs.
    TestShop shop;
    HookedDialogs dialogs;
    GoodsCatalog catalog;
    QObject owner;
    // Parented to owner, which deletes it.
    TzorDBTreeMan *tree;
    // The tree gets only the raw pointer from rows.get(), so this member keeps the query model
    // alive.
    std::unique_ptr<QSqlQueryModel> rows;

    explicit CatalogShop(GoodsPurpose purpose = GoodsPurpose::Catalogue)
        : catalog(*shop.dm, dialogs, purpose)
        , tree(new TzorDBTreeMan(&owner))
    {
        // T000001 has no parent; T000002 and T000003 are its children and are the only leaf
        // categories.
        shop.exec(
            QStringLiteral("insert into sptype (CataID, ParentID, CataName) values"
                           " ('T000001', null, '文具'), ('T000002', 'T000001', '笔'), ('T000003', 'T000001', '纸')"));
        // Barcodes 6901 to 6903 are what the barcode search and chooser tests look for.
        shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 10, 0, QStringLiteral("6901"),
                      QStringLiteral("T000002"));
        shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"), 0, 0, QStringLiteral("6902"),
                      QStringLiteral("T000002"));
        shop.addGoods(QStringLiteral("CP000003"), QStringLiteral("白纸"), 0, 0, QStringLiteral("6903"),
                      QStringLiteral("T000003"));
        tree->setKeyField(QStringLiteral("CataID"));
        tree->setNameField(QStringLiteral("CataName"));
        tree->setParentField(QStringLiteral("ParentID"));
        tree->setRootNodeText(QStringLiteral("全部产品"));
        // SQLite sorts nulls first in ascending order, so the parentless T000001 is read before
        // its children.
        rows = TzorDBTreeMan::openRows(*shop.dm, QStringLiteral("select * from sptype order by ParentID"));
        tree->setDataSet(rows.get());
        tree->SetActive(true);
        // Loads the full, unfiltered list before any test step.
        QVERIFY(catalog.refresh());
    }

    // An empty key stands for the root node, the one titled 全部产品.
    QModelIndex node(const QString &key) const { return key.isEmpty() ? tree->rootNode() : tree->findNode(key); }
    // Hands the node to the catalog the way a click in the tree would.
    void select(const QString &key) { catalog.categorySelected(*tree, node(key)); }
    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < catalog.list().rowCount(); ++r)
            out << catalog.list().code(r);
        return out;
    }
    // A row index in the list as currently filtered. Tests take it before they change the
    // database.
    int row(const QString &code) const { return catalog.list().rowOfCode(code); }
};

}

class tst_GoodsCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeSelectionFiltersTheList();
    void rootKeepsTheCurrentCategory();
    void newGoodsCategory_data();
    void newGoodsCategory();

    void searchWithoutMatchShowsAllRows();
    void emptyBarcodeRestoresTheFullList();

    void goodsWithSalesIsNotDeleted();
    void goodsWithOnlyPurchasesIsDeleted();
    void deletionCancelled();
    void saleRecordedWhileAskingBlocksTheDeletion();

    void changeOfCategory();

    void goneGoodsRow_data();
    void goneGoodsRow();
    void goodsDeletedWhileAsking();
    void emptyListHasNothingToEdit();

    void salesPriceHistory();
    void purchasePriceHistory_data();
    void purchasePriceHistory();
    void customerPriceHistory();

    void chooser_data();
    void chooser();
    void chooserOnAnEmptyList();
    void chooserReadsTheGoodsAfresh();
};

void tst_GoodsCatalog::treeSelectionFiltersTheList()
{
    // A leaf shows only its own goods. The parent T000001 shows the goods of all its
    // sub-categories (3), and so does the root.
    CatalogShop s;
    QCOMPARE(s.codes().size(), 3);
    s.select(QStringLiteral("T000002"));
    QCOMPARE(s.codes(), (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")}));
    s.select(QStringLiteral("T000001"));
    QCOMPARE(s.codes().size(), 3);
    s.select(QStringLiteral("T000003"));
    QCOMPARE(s.codes(), QStringList{QStringLiteral("CP000003")});
    s.select(QString());
    QCOMPARE(s.codes().size(), 3);
}

void tst_GoodsCatalog::rootKeepsTheCurrentCategory()
{
    CatalogShop s;
    s.select(QStringLiteral("T000003"));
    QCOMPARE(s.catalog.currentCategory(), QStringLiteral("T000003"));
    // Picking the root shows all goods, but currentCategory keeps the last real category, T000003.
    s.select(QString());
    QCOMPARE(s.catalog.currentCategory(), QStringLiteral("T000003"));
}

void tst_GoodsCatalog::newGoodsCategory_data()
{
    // selected false passes an invalid index. selected true with an empty key means the root node.
    // An empty message means the key itself is expected back and no dialog is shown.
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("no node selected") << false << ""
                                      << "请点选一下您要新增产品所属的分类，谢谢！";
    QTest::newRow("root node")
        << true << ""
        << "对不起，只能在某一个类别里面新增具体的产品，如果还没有产品类别，请选添加产品的分类！";
    QTest::newRow("category with sub-categories") << true << "T000001"
                                                  << "对不起，只能在最后一个类别里面新增具体的产品！";
    QTest::newRow("last category") << true << "T000003"
                                   << "";
}

void tst_GoodsCatalog::newGoodsCategory()
{
    QFETCH(bool, selected);
    QFETCH(QString, key);
    QFETCH(QString, message);
    CatalogShop s;
    const QModelIndex node = selected ? s.node(key) : QModelIndex();
    // categorySelected is called only when a node is picked, so the first row asks with nothing
    // selected since the shop was built.
    if (selected)
        s.catalog.categorySelected(*s.tree, node);
    const std::optional<QString> category = s.catalog.categoryForNewGoods(node);
    if (message.isEmpty()) {
        QCOMPARE(category.value_or(QString()), key);
        QCOMPARE(s.dialogs.shown, QStringList{});
    } else {
        QVERIFY(!category);
        QCOMPARE(s.dialogs.texts_shown(), QStringList{message});
    }
}

void tst_GoodsCatalog::searchWithoutMatchShowsAllRows()
{
    CatalogShop s;
    s.catalog.searchKeyword(QStringLiteral("钢"));
    QCOMPARE(s.codes(), QStringList{QStringLiteral("CP000002")});
    // A keyword with no match leaves all three rows and shows no message.
    s.catalog.searchKeyword(QStringLiteral("橡皮"));
    QCOMPARE(s.codes().size(), 3);
    QCOMPARE(s.dialogs.shown, QStringList{});
}

void tst_GoodsCatalog::emptyBarcodeRestoresTheFullList()
{
    CatalogShop s;
    s.catalog.searchBarcode(QStringLiteral("6903"));
    QCOMPARE(s.codes(), QStringList{QStringLiteral("CP000003")});
    // An empty barcode does not search for an empty barcode; it restores the full list.
    s.catalog.searchBarcode(QString());
    QCOMPARE(s.codes().size(), 3);
}

void tst_GoodsCatalog::goodsWithSalesIsNotDeleted()
{
    CatalogShop s;
    // Even a sale line with quantity 0 counts as business. The refusal comes before any question:
    // it is the only message.
    s.shop.exec(
        QStringLiteral("insert into XF (luishuihao, chanpinbianhao, xiaoshoushuliang) values ('SF1', 'CP000002', 0)"));
    QVERIFY(!s.catalog.deleteGoods(s.row(QStringLiteral("CP000002"))));
    QCOMPARE(s.dialogs.texts_shown(), QStringList{QStringLiteral("此产品已经发生过消费业务，不能删除！")});
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 3);
}

void tst_GoodsCatalog::goodsWithOnlyPurchasesIsDeleted()
{
    CatalogShop s;
    // One purchase and one return in InOut do not block deletion, and both rows stay after it.
    s.shop.exec(QStringLiteral("insert into InOut (liushuihao, cpbh, shuliang, jtjg, leibei) values"
                               " ('JH1', 'CP000002', 5, 2, '进货'), ('TH1', 'CP000002', -1, 2, '退货')"));
    s.shop.exec(
        QStringLiteral("insert into chanpinpic (bianhao, pic) values ('CP000002', 'a.jpg'), ('CP000001', 'b.jpg')"));
    s.shop.exec(QStringLiteral("insert into SpJianGe (GoodsID, price) values ('CP000002', 3), ('CP000001', 4)"));
    s.dialogs.answers.enqueue(true);
    QVERIFY(s.catalog.deleteGoods(s.row(QStringLiteral("CP000002"))));
    // shown entries have the form kind|caption|text. The question carries the caption; the success
    // information has none.
    QCOMPARE(s.dialogs.shown,
             (QStringList{QStringLiteral("question|询问：要删除此商品吗？|CP000002\n钢笔"),
                          QStringLiteral("information||删除成功！")}));
    QCOMPARE(s.codes(), (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000003")}));
    QCOMPARE(s.shop.count(QStringLiteral("InOut"), QStringLiteral("cpbh = 'CP000002'")), 2);
    // The deleted goods' picture and SpJianGe rows are removed, while CP000001's rows are kept.
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 1);
    QCOMPARE(s.shop.count(QStringLiteral("SpJianGe")), 1);
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic"), QStringLiteral("bianhao = 'CP000001'")), 1);
}

void tst_GoodsCatalog::deletionCancelled()
{
    CatalogShop s;
    s.dialogs.answers.enqueue(false);
    // Row 0 of the unfiltered list is CP000001. Answering no leaves the database and the list
    // unchanged.
    QVERIFY(!s.catalog.deleteGoods(0));
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 3);
    QCOMPARE(s.codes().size(), 3);
}

void tst_GoodsCatalog::saleRecordedWhileAskingBlocksTheDeletion()
{
    CatalogShop s;
    s.dialogs.answers.enqueue(true);
    // The sale is recorded between the question and the answer.
    s.dialogs.whileAsking = [&s] {
        s.shop.exec(QStringLiteral(
            "insert into XF (luishuihao, chanpinbianhao, xiaoshoushuliang) values ('SF2', 'CP000001', 1)"));
    };
    // The yes answer still ends in a refusal, so deleteGoods checks XF again after the answer.
    QVERIFY(!s.catalog.deleteGoods(s.row(QStringLiteral("CP000001"))));
    QCOMPARE(s.dialogs.texts_shown().last(), QStringLiteral("此产品已经发生过消费业务，不能删除！"));
    QCOMPARE(s.shop.count(QStringLiteral("spinfo"), QStringLiteral("bianhao = 'CP000001'")), 1);
}

void tst_GoodsCatalog::changeOfCategory()
{
    CatalogShop s;
    s.select(QStringLiteral("T000002"));
    QVERIFY(s.catalog.changeCategory(s.row(QStringLiteral("CP000002")), QStringLiteral("T000003")));
    QCOMPARE(s.shop.value(QStringLiteral("select pbianhao from spinfo where bianhao = 'CP000002'")).toString(),
             QStringLiteral("T000003"));
    // The category shown is applied again: the goods has left it.
    QCOMPARE(s.codes(), QStringList{QStringLiteral("CP000001")});
}

// Another till deleted the goods after the list was read. With its page
// read afterwards the row is blank (as when a page cannot be read); read
// before, it still shows the goods. Either way each action says so, changes
// nothing and reads the list again.
void tst_GoodsCatalog::goneGoodsRow_data()
{
    // Each of the four actions runs twice. pageReadBefore decides whether the row's code is read
    // before the delete, so that its page already holds the goods.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("pageReadBefore");
    for (const char *action : {"delete", "change category", "edit", "choose"}) {
        QTest::addRow("%s, blank row", action) << QString::fromLatin1(action) << false;
        QTest::addRow("%s, row still shown", action) << QString::fromLatin1(action) << true;
    }
}

void tst_GoodsCatalog::goneGoodsRow()
{
    QFETCH(QString, action);
    QFETCH(bool, pageReadBefore);
    CatalogShop s;
    s.select(QStringLiteral("T000002"));
    const int row = s.row(QStringLiteral("CP000002"));
    // In the T000002 filter, CP000001 is row 0 and CP000002 is row 1.
    QCOMPARE(row, 1);
    if (pageReadBefore)
        QCOMPARE(s.catalog.list().code(row), QStringLiteral("CP000002"));
    s.shop.exec(QStringLiteral("delete from spinfo where bianhao = 'CP000002'"));
    // Reading the code after the delete gives an empty string; reading it before keeps CP000002.
    QCOMPARE(s.catalog.list().code(row).isEmpty(), !pageReadBefore);
    // Used only if a question were asked. The shown check expects the warning alone, so delete
    // must find the goods gone before it asks.
    s.dialogs.answers.enqueue(true);
    bool done = true;
    if (action == "delete")
        done = s.catalog.deleteGoods(row);
    else if (action == "change category")
        done = s.catalog.changeCategory(row, QStringLiteral("T000003"));
    else if (action == "edit")
        done = s.catalog.existingGoods(row).has_value();
    else
        done = s.catalog.choose(row).has_value();
    QVERIFY(!done);
    QCOMPARE(s.dialogs.shown, QStringList{QStringLiteral("warning||该产品已经不存在！")});
    // The list is read again: T000002 now holds only CP000001.
    QCOMPARE(s.codes(), QStringList{QStringLiteral("CP000001")});
    // group_concat joins each code@category with commas. The other two goods keep their
    // categories, so the change-category action wrote nothing.
    QCOMPARE(s.shop.value(QStringLiteral("select group_concat(bianhao || '@' || pbianhao) from spinfo")).toString(),
             QStringLiteral("CP000001@T000002,CP000003@T000003"));
}

void tst_GoodsCatalog::goodsDeletedWhileAsking()
{
    CatalogShop s;
    s.dialogs.answers.enqueue(true);
    // CP000003 is deleted after the question is asked, so the question is shown and then the
    // not-found warning.
    s.dialogs.whileAsking = [&s] { s.shop.exec(QStringLiteral("delete from spinfo where bianhao = 'CP000003'")); };
    QVERIFY(!s.catalog.deleteGoods(s.row(QStringLiteral("CP000003"))));
    QCOMPARE(s.dialogs.texts_shown(),
             (QStringList{QStringLiteral("CP000003\n白纸"), QStringLiteral("该产品已经不存在！")}));
    // The list is read again without the vanished goods. No category is selected, so both other
    // goods remain.
    QCOMPARE(s.codes(), (QStringList{QStringLiteral("CP000001"), QStringLiteral("CP000002")}));
}

void tst_GoodsCatalog::emptyListHasNothingToEdit()
{
    CatalogShop s;
    // No goods has this barcode, so the list is empty.
    s.catalog.searchBarcode(QStringLiteral("nothing"));
    // Both -1 and 0 are refused on the empty list, each with 没有数据.
    QVERIFY(!s.catalog.existingGoods(-1));
    QVERIFY(!s.catalog.existingGoods(0));
    QCOMPARE(s.dialogs.texts_shown(), (QStringList{QStringLiteral("没有数据"), QStringLiteral("没有数据")}));
}

void tst_GoodsCatalog::salesPriceHistory()
{
    CatalogShop s;
    s.shop.exec(QStringLiteral("insert into XF (chanpinbianhao, riqi, xiaoshoudanjia, kehubianhao) values"
                               " ('CP000001', '2024-03-02', 2.5, 'KH1'), ('CP000001', '2024-01-05', 2, 'KH2'),"
                               " ('CP000002', '2024-01-01', 9, 'KH1')"));
    // The query covers CP000001's sales only. Rows come back oldest first: 2024-01-05 comes before
    // 2024-03-02, and CP000002's sale is left out.
    const std::optional<PriceHistory> h = s.catalog.salesPriceHistory(s.row(QStringLiteral("CP000001")));
    QVERIFY(h);
    QCOMPARE(h->title, QStringLiteral("查看历史销售价格"));
    QSqlQuery q = s.shop.dm->OpenQuery(h->sql, h->params);
    QStringList rows;
    while (q.next())
        rows << q.value(QStringLiteral("日期")).toString() + QLatin1Char('=')
                + q.value(QStringLiteral("成交价格")).toString();
    QCOMPARE(rows, (QStringList{QStringLiteral("2024-01-05=2"), QStringLiteral("2024-03-02=2.5")}));
}

void tst_GoodsCatalog::purchasePriceHistory_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("allowed");
    // Only 普通职员 is refused; the other two roles may see purchase prices.
    QTest::newRow("ordinary staff") << "普通职员" << false;
    QTest::newRow("manager") << "管理人员" << true;
    QTest::newRow("administrator") << "系统管理员" << true;
}

void tst_GoodsCatalog::purchasePriceHistory()
{
    QFETCH(QString, role);
    QFETCH(bool, allowed);
    CatalogShop s;
    // CurrentUserRole is set directly, so the permission check reads it at the time of the call.
    s.shop.dm->CurrentUserRole = role;
    s.shop.exec(QStringLiteral("insert into InOut (cpbh, riqi, jtjg, leibei) values"
                               " ('CP000001', '2024-02-01', 1.2, '进货'), ('CP000001', '2024-02-03', 1.1, '退货'),"
                               " ('CP000002', '2024-02-01', 5, '进货')"));
    const std::optional<PriceHistory> h = s.catalog.purchasePriceHistory(s.row(QStringLiteral("CP000001")));
    QCOMPARE(h.has_value(), allowed);
    if (!allowed) {
        QCOMPARE(s.dialogs.texts_shown(), QStringList{QStringLiteral("您的权限不够，不能操作此项！")});
        return;
    }
    QCOMPARE(h->title, QStringLiteral("查看历史进货价格"));
    QSqlQuery q = s.shop.dm->OpenQuery(h->sql, h->params);
    QVERIFY(q.next());
    // Only the 进货 row of CP000001 is returned: its 退货 line at 1.1 and the other goods' purchase
    // are left out.
    QCOMPARE(q.value(QStringLiteral("成交价格")).toDouble(), 1.2);
    QVERIFY(!q.next());
}

void tst_GoodsCatalog::customerPriceHistory()
{
    CatalogShop s;
    s.shop.exec(QStringLiteral("insert into XF (chanpinbianhao, riqi, xiaoshoudanjia, kehubianhao) values"
                               " ('CP000001', '2024-03-02', 2.5, 'KH1'), ('CP000001', '2024-01-05', 2, 'KH2')"));
    // Static: filters by both customer and goods, so only KH1's sale of CP000001 at 2.5 is
    // returned.
    const PriceHistory h = GoodsCatalog::customerPriceHistory(QStringLiteral("KH1"), QStringLiteral("CP000001"));
    QSqlQuery q = s.shop.dm->OpenQuery(h.sql, h.params);
    QVERIFY(q.next());
    // Column 1 holds the price.
    QCOMPARE(q.value(1).toDouble(), 2.5);
    QVERIFY(!q.next());
}

void tst_GoodsCatalog::chooser_data()
{
    QTest::addColumn<GoodsPurpose>("purpose");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    // Only 不计库存产品 goods are refused, and only for purchases and supplier returns, each with its
    // own message. Sales documents and customer returns accept them.
    const QString counted = QStringLiteral("计库存产品");
    const QString notCounted = QStringLiteral("不计库存产品");
    QTest::newRow("purchase, counted") << GoodsPurpose::Purchase << counted << "";
    QTest::newRow("purchase, not counted")
        << GoodsPurpose::Purchase << notCounted << "“不计库存产品，公司不需要进货，请重新选择。”";
    QTest::newRow("supplier return, counted") << GoodsPurpose::SupplierReturn << counted << "";
    QTest::newRow("supplier return, not counted")
        << GoodsPurpose::SupplierReturn << notCounted << "“不计库存产品，公司不需要退货，请重新选择。”";
    QTest::newRow("sales document, not counted") << GoodsPurpose::SalesDocument << notCounted << "";
    QTest::newRow("customer return, not counted") << GoodsPurpose::CustomerReturn << notCounted << "";
}

void tst_GoodsCatalog::chooser()
{
    QFETCH(GoodsPurpose, purpose);
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    CatalogShop s(purpose);
    // Fills model, spec and description so that descriptionLines can be checked as name, xinghao,
    // guige and miaoshu joined by line breaks.
    s.shop.exec(QStringLiteral("update spinfo set cptype = :k, xinghao = 'M', guige = 'S', miaoshu = 'D'"
                               " where bianhao = 'CP000001'"),
                {{QStringLiteral("k"), kind}});
    const std::optional<GoodsRecord> chosen = s.catalog.choose(s.row(QStringLiteral("CP000001")));
    if (!refusal.isEmpty()) {
        QVERIFY(!chosen);
        QCOMPARE(s.dialogs.texts_shown(), QStringList{refusal});
        return;
    }
    QVERIFY(chosen);
    QCOMPARE(s.dialogs.shown, QStringList{});
    QCOMPARE(chosen->code, QStringLiteral("CP000001"));
    QCOMPARE(chosen->barcode, QStringLiteral("6901"));
    QCOMPARE(chosen->descriptionLines(), QStringLiteral("铅笔\nM\nS\nD"));
}

void tst_GoodsCatalog::chooserOnAnEmptyList()
{
    CatalogShop s(GoodsPurpose::CustomerReturn);
    s.catalog.searchBarcode(QStringLiteral("nothing"));
    QVERIFY(!s.catalog.hasRows());
    // rowCount() - 1 is -1 on the empty list; choose refuses it with 没有数据.
    QVERIFY(!s.catalog.choose(s.catalog.list().rowCount() - 1));
    QCOMPARE(s.dialogs.texts_shown(), QStringList{QStringLiteral("没有数据")});
}

void tst_GoodsCatalog::chooserReadsTheGoodsAfresh()
{
    CatalogShop s(GoodsPurpose::SupplierReturn);
    // The row is found before the stock changes in the database.
    const int row = s.row(QStringLiteral("CP000001"));
    s.shop.exec(QStringLiteral("update spinfo set kucun = 42 where bianhao = 'CP000001'"));
    const std::optional<GoodsRecord> chosen = s.catalog.choose(row);
    QVERIFY(chosen);
    // 42 comes back, so choose reads the goods from spinfo again rather than from the list it
    // showed.
    QCOMPARE(chosen->stock, 42.0);
}

QTEST_GUILESS_MAIN(tst_GoodsCatalog)
#include "tst_goodscatalog.moc"
