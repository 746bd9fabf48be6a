/*
 * Exercises PermissionEditor, the model behind one staff member's permission tree. open() gives
 * the staff member one UserPromis row for each of the 63 Promise entries. It also builds nodes()
 * in group-then-items order, with parent and child links given as node positions. setChecked and
 * state() work in memory, and a group's state follows from its items. save() writes the Enabled
 * flags of every row in one transaction; when an insert fails it throws DbError and leaves the
 * table as it was.
 */
#include "StaffFixture.h"
#include "data/DbError.h"
#include "security/PermissionEditor.h"

#include <QtTest>

using Check = PermissionEditor::Check;

class tst_PermissionEditor : public QObject
{
    Q_OBJECT

private:
    // Maps a Promise ID to its position in nodes(), or -1. Positions follow tree order rather than
    // ID, so tests look IDs up instead of writing indexes.
    static int indexOf(const PermissionEditor &e, int promiseId)
    {
        for (int i = 0; i < e.nodes().size(); ++i)
            if (e.nodes().at(i).promise.ID == promiseId)
                return i;
        return -1;
    }

    // Returns the IDs of the staff member's rows with a non-zero Enabled, joined by commas in
    // ascending order, or an empty string when there are none.
    static QString enabledIds(const TestShop &shop, int staffId)
    {
        return shop
            .value(QStringLiteral("select group_concat(PromiseID) from (select PromiseID from UserPromis"
                                  " where UserID = :u and Enabled <> 0 order by PromiseID)"),
                   {{QStringLiteral("u"), staffId}})
            .toString();
    }

    // Counts every row of the staff member, enabled or not, so that duplicate or missing rows
    // show.
    static int rowsOf(const TestShop &shop, int staffId)
    {
        return shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID = :u"),
                          {{QStringLiteral("u"), staffId}});
    }

private Q_SLOTS:
    void openingGivesARowForEveryEntry()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        grant(shop, id, {7});
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        QCOMPARE(editor.caption(), QStringLiteral("更改用户权限, 当前用户:张三"));
        editor.open();
        // open() added the 62 missing rows, all disabled, so 7 stays the only grant.
        QCOMPARE(rowsOf(shop, id), 63);
        QCOMPARE(enabledIds(shop, id), QStringLiteral("7"));
        QCOMPARE(editor.nodes().size(), 63);
        // Opening again adds nothing.
        PermissionEditor(*shop.dm, id, QStringLiteral("张三")).open();
        QCOMPARE(rowsOf(shop, id), 63);
    }

    void aNewStaffMemberStartsAllClear()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        for (int i = 0; i < editor.nodes().size(); ++i)
            QCOMPARE(editor.state(i), Check::Clear);
        QVERIFY(enabledIds(shop, id).isEmpty());
    }

    void treeOrderIsGroupThenItsItems()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        QStringList firstGroup;
        // The first six nodes are group 1 followed by its five items, IDs 5 to 9, in ID order.
        for (int i = 0; i < 6; ++i)
            firstGroup << editor.nodes().at(i).promise.PromiseName;
        QCOMPARE(firstGroup,
                 (QStringList{QStringLiteral("基本数据"), QStringLiteral("公司收支帐号设置"),
                              QStringLiteral("公司收支项目设置"), QStringLiteral("客户资料"),
                              QStringLiteral("产品资料"), QStringLiteral("职员资料")}));
        // Group 49 is a top node with 11 children. The parent field of item 65 holds the node
        // position of group 49, not its ID.
        const PermissionEditor::Node &sales = editor.nodes().at(indexOf(editor, 49));
        QCOMPARE(sales.level, 0);
        QCOMPARE(sales.children.size(), 11);
        QCOMPARE(editor.nodes().at(indexOf(editor, 65)).parent, indexOf(editor, 49));
    }

    void tickingAGroupTicksItsItems()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        // Ticking group 17 ticks items 18 to 26. Item 50 has the same name as item 19 but sits in
        // group 49, so it stays clear: ticking follows the tree, not names.
        editor.setChecked(indexOf(editor, 17), true);   // 经理查看
        for (int item = 18; item <= 26; ++item)
            QCOMPARE(editor.state(indexOf(editor, item)), Check::Ticked);
        QCOMPARE(editor.state(indexOf(editor, 50)), Check::Clear);
        editor.save();
        // The group's own row 17 is saved as enabled too, along with its nine items.
        QCOMPARE(enabledIds(shop, id), QStringLiteral("17,18,19,20,21,22,23,24,25,26"));
        QCOMPARE(rowsOf(shop, id), 63);
    }

    void somePickedItemsLeaveTheGroupMixed()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        editor.setChecked(indexOf(editor, 65), true);
        editor.setChecked(indexOf(editor, 56), true);
        // Two of group 49's 11 items are ticked, which makes the group Mixed. The saved list holds
        // only the two items, not the Mixed group's own row.
        QCOMPARE(editor.state(indexOf(editor, 49)), Check::Mixed);
        editor.save();
        QCOMPARE(enabledIds(shop, id), QStringLiteral("56,65"));
    }

    void clearingTheLastItemClearsTheGroup()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        editor.setChecked(indexOf(editor, 1), true);
        editor.setChecked(indexOf(editor, 7), false);
        // Ticking group 1 and then clearing item 7 makes it Mixed. Clearing the other four makes
        // it Clear, and ticking all five again makes it Ticked, so the group follows its items
        // both ways.
        QCOMPARE(editor.state(indexOf(editor, 1)), Check::Mixed);
        for (int item : {5, 6, 8, 9})
            editor.setChecked(indexOf(editor, item), false);
        QCOMPARE(editor.state(indexOf(editor, 1)), Check::Clear);
        for (int item : {5, 6, 7, 8, 9})
            editor.setChecked(indexOf(editor, item), true);
        QCOMPARE(editor.state(indexOf(editor, 1)), Check::Ticked);
    }

    void storedGrantsAreShown_data()
    {
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<int>("expectedGroupState");
        // The expected state travels as an int, because that is the column type of the data table.
        QTest::newRow("all items") << QList<int>{5, 6, 7, 8, 9} << int(Check::Ticked);
        QTest::newRow("some items") << QList<int>{6, 9} << int(Check::Mixed);
        // The group's own flag guards nothing; the tick follows its items.
        QTest::newRow("group only") << QList<int>{1} << int(Check::Clear);
    }

    void storedGrantsAreShown()
    {
        QFETCH(QList<int>, granted);
        QFETCH(int, expectedGroupState);
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        grant(shop, id, granted);
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        // Group 1 has items 5 to 9, so the first row ticks all of its items and the second ticks
        // two of them.
        QCOMPARE(int(editor.state(indexOf(editor, 1))), expectedGroupState);
        for (int item : {5, 6, 7, 8, 9})
            QCOMPARE(editor.state(indexOf(editor, item)), granted.contains(item) ? Check::Ticked : Check::Clear);
    }

    void leavingWithoutSavingKeepsTheGrants()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        grant(shop, id, {7, 8});
        {
            PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
            editor.open();
            editor.setChecked(indexOf(editor, 7), false);
            editor.setChecked(indexOf(editor, 59), true);
        }
        // The editor was destroyed at the closing brace without save(), so no change was written,
        // while the 63 rows from open() remain.
        QCOMPARE(enabledIds(shop, id), QStringLiteral("7,8"));
        QCOMPARE(rowsOf(shop, id), 63);
    }

    void savingLeavesOneRowPerEntry()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        const int other = addStaff(shop, QStringLiteral("ZY000002"), QStringLiteral("李四"));
        // Seeds two disabled rows for 7 and one for 8, then an enabled row for 8, plus another
        // staff member's grant for 7. An entry with any enabled row shows as Ticked.
        grant(shop, id, {7, 7, 8}, false);
        grant(shop, id, {8});
        grant(shop, other, {7});
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        QCOMPARE(editor.state(indexOf(editor, 8)), Check::Ticked);
        editor.save();
        QCOMPARE(rowsOf(shop, id), 63);
        // The row count equals the number of distinct PromiseIDs, so no entry keeps two rows after
        // saving.
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID = :u"), {{QStringLiteral("u"), id}}),
                 shop.count(QStringLiteral("(select distinct PromiseID from UserPromis where UserID = :u)"), QString(),
                            {{QStringLiteral("u"), id}}));
        // Only this staff member's rows were rewritten; the other member's grant for 7 is
        // untouched.
        QCOMPARE(enabledIds(shop, id), QStringLiteral("8"));
        QCOMPARE(enabledIds(shop, other), QStringLiteral("7"));
    }

    void aFailedSaveChangesNothing()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        grant(shop, id, {7});
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        editor.setChecked(indexOf(editor, 1), true);
        // save() inserts a row for every entry, so this trigger on entry 66 aborts the save even
        // though only group 1 was ticked.
        shop.exec(QStringLiteral("create trigger refuse before insert on UserPromis when new.PromiseID = 66"
                                 " begin select raise(abort, 'refused'); end"));
        QVERIFY_THROWS_EXCEPTION(DbError, editor.save());
        QCOMPARE(enabledIds(shop, id), QStringLiteral("7"));
        QCOMPARE(rowsOf(shop, id), 63);
        // A depth of 0 after the throw shows the transaction was rolled back and closed.
        QCOMPARE(shop.dm->transactionDepth(), 0);
    }

    void savedGrantsTakeEffectAtTheNextLogin()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        shop.dm->CurrentUserRole = QStringLiteral("普通职员");
        shop.dm->LoadUserPermissions(id);
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        editor.setChecked(indexOf(editor, 38), true);
        editor.save();
        // Saving does not change the permissions already loaded. The check still refuses until
        // LoadUserPermissions runs again.
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("进货汇总[排行]"), false));
        shop.dm->LoadUserPermissions(id);
        QVERIFY(shop.dm->CheckPermission(QStringLiteral("进货汇总[排行]"), false));
        // Ticking group 38 granted its items, among them 进货汇总[排行], but left 客户资料 in group 1
        // refused.
        QVERIFY(!shop.dm->CheckPermission(QStringLiteral("客户资料"), false));
    }
};

QTEST_GUILESS_MAIN(tst_PermissionEditor)
#include "tst_permissioneditor.moc"
