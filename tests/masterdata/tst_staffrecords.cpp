/*
 * Tests staff record upkeep through StaffRecords on a TestShop's data manager: adding with
 * generated ZY codes, refusing empty or duplicate names, editing, deleting with an in-use check
 * and removal of the login and grants, and the list model. Each test builds a fresh TestShop, so
 * codes start again at ZY000001 in every case. Messages land in shop.dialogs.shown, and yes/no
 * answers are queued in shop.dialogs.answers before the call that asks. Clearing shown just before
 * the step under test keeps the messages from setup adds out of the comparison.
 */
#include "PartyFixture.h"
#include "masterdata/StaffRecords.h"

#include <QSqlQueryModel>
#include <QtTest>

class tst_StaffRecords : public QObject
{
    Q_OBJECT

private:
    // A staff member with a login and two grants; returns his zyinfo.ID.
    static int staffWithLogin(const TestShop &shop, StaffRecords &staff, const QString &name)
    {
        // addStaff only returns the generated code, so the numeric ID has to be read back from
        // zyinfo by that code.
        const QString code = staff.addStaff(partyForm(name)).code;
        const int id =
            shop.value(QStringLiteral("select ID from zyinfo where [编号]=:c"), {{QStringLiteral("c"), code}}).toInt();
        // The login row matches the staff member by code only; the other columns are filler.
        shop.exec(QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values (:c, '', 'x', '普通职员')"),
                  {{QStringLiteral("c"), code}});
        // Two grant rows (7 and 9) for the same ID, bound through two names; the later tests
        // expect exactly 2 grants per staff member.
        shop.exec(
            QStringLiteral("insert into UserPromis (UserID, PromiseID, Enabled) values (:u, 7, -1), (:u2, 9, -1)"),
            {{QStringLiteral("u"), id}, {QStringLiteral("u2"), id}});
        return id;
    }

private Q_SLOTS:
    void newStaffMembers()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        // previewCode shows the next code without using it up; it only moves on to ZY000002 after
        // a save succeeds (see below).
        QCOMPARE(staff.previewCode(), QStringLiteral("ZY000001"));
        // The name and ID number carry blanks at both ends, so the loaded values show that
        // addStaff trims them.
        PartyForm f = partyForm(QStringLiteral(" 张三 "), QStringLiteral("12345"));
        f.sex = QStringLiteral("男");
        f.idNumber = QStringLiteral(" 110101199001011234 ");
        const PartySaveResult r = staff.addStaff(f);
        QVERIFY(r.saved);
        QCOMPARE(r.code, QStringLiteral("ZY000001"));
        const PartyForm stored = staff.load(r.code).value();
        QCOMPARE(stored.name, QStringLiteral("张三"));
        QCOMPARE(stored.sex, QStringLiteral("男"));
        QCOMPARE(stored.idNumber, QStringLiteral("110101199001011234"));
        QCOMPARE(staff.previewCode(), QStringLiteral("ZY000002"));
        // No login is made with the staff member.
        QCOMPARE(shop.count(QStringLiteral("users")), 0);
        // Exactly one message, the success notice.
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("新增成功！")});
    }

    void newStaffMemberIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << StaffRecords::nameRequiredText();
        QTest::newRow("blanks") << QStringLiteral("  ") << StaffRecords::nameRequiredText();
        // The leading blank shows that the duplicate test compares trimmed names against the "张三"
        // each row adds first.
        QTest::newRow("same name") << QStringLiteral(" 张三") << StaffRecords::duplicateNameText();
    }

    void newStaffMemberIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestShop shop;
        StaffRecords staff(*shop.dm);
        // Setup adds the first member; clearing shown next drops its success message.
        staff.addStaff(partyForm(QStringLiteral("张三")));
        shop.dialogs.shown.clear();
        const PartySaveResult r = staff.addStaff(partyForm(name));
        QVERIFY(!r.saved);
        // focus tells the form which field to go back to after a refusal.
        QCOMPARE(r.focus, PartyField::Name);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
        // Still only the setup row, so nothing was inserted.
        QCOMPARE(shop.count(QStringLiteral("zyinfo")), 1);
    }

    // Renaming 李四 to a name another member already has is accepted: updateStaff runs no duplicate
    // check, unlike addStaff. An empty name is still refused on edit, and the stored name stays as
    // it was.
    void editingHasNoDuplicateTest()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        staff.addStaff(partyForm(QStringLiteral("张三")));
        const QString code = staff.addStaff(partyForm(QStringLiteral("李四"))).code;
        PartyForm f = staff.openEdit(code).value();
        f.name = QStringLiteral("张三");
        f.pinyin = QStringLiteral("zs2");
        QVERIFY(staff.updateStaff(f).saved);
        QCOMPARE(staff.load(code).value().pinyin, QStringLiteral("zs2"));

        f.name = QString();
        shop.dialogs.shown.clear();
        QCOMPARE(staff.updateStaff(f).focus, PartyField::Name);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{StaffRecords::nameRequiredText()});
        QCOMPARE(staff.load(code).value().name, QStringLiteral("张三"));
    }

    // The shared save flow must notice a row another till deleted while the
    // dialog was open; staff edits have no earlier check that would.
    void editingARowDeletedElsewhere()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        const QString code = staff.addStaff(partyForm(QStringLiteral("张三"))).code;
        PartyForm f = staff.openEdit(code).value();
        // The row is removed behind StaffRecords' back, between openEdit and updateStaff.
        shop.exec(QStringLiteral("delete from zyinfo where [编号]=:c"), {{QStringLiteral("c"), code}});
        shop.dialogs.shown.clear();
        f.name = QStringLiteral("张三丰");
        const PartySaveResult r = staff.updateStaff(f);
        QVERIFY(!r.saved);
        QCOMPARE(shop.dialogs.texts_shown(),
                 QStringList{QStringLiteral("这条记录已经不存在（可能已在别处删除），请刷新后再试。")});
        // Still zero rows, so the failed update did not insert the record again.
        QCOMPARE(shop.count(QStringLiteral("zyinfo")), 0);
    }

    // A sales line made by this member blocks deletion whether its quantity is positive (sale) or
    // negative (return). A payment that names him as jingbanrenbianhao does not block it.
    void deletingAStaffMember_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<int>("result");
        QTest::newRow("nothing recorded") << "" << int(PartyDeleteResult::Deleted);
        QTest::newRow("handled a sale") << "sale" << int(PartyDeleteResult::InUse);
        QTest::newRow("handled a return") << "return" << int(PartyDeleteResult::InUse);
        QTest::newRow("named in a payment only") << "payment" << int(PartyDeleteResult::Deleted);
    }

    void deletingAStaffMember()
    {
        QFETCH(QString, business);
        QFETCH(int, result);
        TestShop shop;
        StaffRecords staff(*shop.dm);
        const QString code = staff.addStaff(partyForm(QStringLiteral("张三"))).code;
        if (business == QLatin1String("sale"))
            addSalesLine(shop, QStringLiteral("KH000001"), code, 3);
        else if (business == QLatin1String("return"))
            addSalesLine(shop, QStringLiteral("KH000001"), code, -3);
        else if (business == QLatin1String("payment"))
            shop.exec(
                QStringLiteral(
                    "insert into khjiaofei_m (kehubianhao, riqi, shijijine, jingbanrenbianhao) values ('KH000001', '2025-01-01', 50, :c)"),
                {{QStringLiteral("c"), code}});
        shop.dialogs.shown.clear();
        // One yes is queued for the confirmation. In the InUse rows only the refusal appears,
        // which shows the in-use check runs before the question is asked.
        shop.dialogs.answers.enqueue(true);
        QCOMPARE(int(staff.deleteStaff(code, QStringLiteral("张三"))), result);
        if (result == int(PartyDeleteResult::InUse)) {
            QCOMPARE(shop.dialogs.texts_shown(),
                     QStringList{QStringLiteral("此职员已经经办过客户的消费业务，不能删除！")});
            QCOMPARE(shop.count(QStringLiteral("zyinfo")), 1);
        } else {
            // A shown entry reads "kind|title|text"; the question's text is the code, a newline,
            // then the name.
            QCOMPARE(shop.dialogs.shown.first(), QStringLiteral("question|询问：要删除此职员吗？|ZY000001\n张三"));
            QCOMPARE(shop.dialogs.texts_shown().last(), QStringLiteral("删除成功！"));
            QCOMPARE(shop.count(QStringLiteral("zyinfo")), 0);
        }
    }

    // A second login ('000001') with no staff row and a second staff member with his own login and
    // grants check that deletion removes only ZY000001's rows.
    void deletingRemovesLoginAndGrants()
    {
        TestShop shop;
        shop.exec(
            QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values ('000001', '系统管理员', '', '')"));
        StaffRecords staff(*shop.dm);
        const int zhang = staffWithLogin(shop, staff, QStringLiteral("张三"));
        const int li = staffWithLogin(shop, staff, QStringLiteral("李四"));
        shop.dialogs.answers.enqueue(true);
        QCOMPARE(staff.deleteStaff(QStringLiteral("ZY000001"), QStringLiteral("张三")), PartyDeleteResult::Deleted);

        // count takes a table, an optional where clause and optional bindings.
        QCOMPARE(shop.count(QStringLiteral("users"), QStringLiteral("bianhao='ZY000001'")), 0);
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID=:u"), {{QStringLiteral("u"), zhang}}),
                 0);
        // Everybody else keeps his login and grants.
        QCOMPARE(shop.count(QStringLiteral("users"), QStringLiteral("bianhao='ZY000002'")), 1);
        QCOMPARE(shop.count(QStringLiteral("users"), QStringLiteral("mingc='系统管理员'")), 1);
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID=:u"), {{QStringLiteral("u"), li}}), 2);
    }

    // A new staff member never takes over the grants of a deleted one.
    void idsAreNotReused()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        staffWithLogin(shop, staff, QStringLiteral("张三"));
        const int li = staffWithLogin(shop, staff, QStringLiteral("李四"));
        shop.dialogs.answers.enqueue(true);
        // The deleted member held the highest ID, the case where a reused ID would hand his grants
        // to the next new member.
        QCOMPARE(staff.deleteStaff(QStringLiteral("ZY000002"), QStringLiteral("李四")), PartyDeleteResult::Deleted);
        const QString code = staff.addStaff(partyForm(QStringLiteral("王五"))).code;
        // Nor the deleted one's code (see tst_codeseries).
        QCOMPARE(code, QStringLiteral("ZY000003"));
        const int wang =
            shop.value(QStringLiteral("select ID from zyinfo where [编号]=:c"), {{QStringLiteral("c"), code}}).toInt();
        // The new member's ID is above the deleted one's, and no grant rows point at it.
        QVERIFY(wang > li);
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID=:u"), {{QStringLiteral("u"), wang}}),
                 0);
    }

    // A failure part way through the deletion leaves the login and the grants.
    void failedDeletionChangesNothing()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        const int id = staffWithLogin(shop, staff, QStringLiteral("张三"));
        // The SQLite trigger aborts any delete on zyinfo, so the staff row cannot be removed.
        shop.exec(QStringLiteral(
            "create trigger keep_staff before delete on zyinfo begin select raise(abort, '职员被锁定'); end"));
        shop.dialogs.shown.clear();
        shop.dialogs.answers.enqueue(true);
        // Failed is expected, and the error text includes the trigger's message. The login and
        // both grants are still there afterwards, so their removal did not outlast the failed
        // zyinfo delete.
        QCOMPARE(staff.deleteStaff(QStringLiteral("ZY000001"), QStringLiteral("张三")), PartyDeleteResult::Failed);
        QVERIFY(shop.dialogs.texts_shown().last().startsWith(QStringLiteral("发生错误: ")));
        QVERIFY(shop.dialogs.texts_shown().last().contains(QStringLiteral("职员被锁定")));
        QCOMPARE(shop.count(QStringLiteral("zyinfo")), 1);
        QCOMPARE(shop.count(QStringLiteral("users")), 1);
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID=:u"), {{QStringLiteral("u"), id}}), 2);
    }

    void declinedOrEmpty()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        // An empty code returns NothingToDelete with a notice and no question.
        QCOMPARE(staff.deleteStaff(QString(), QString()), PartyDeleteResult::NothingToDelete);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有记录可供删除！")});
        staffWithLogin(shop, staff, QStringLiteral("张三"));
        // Answering no returns Declined and leaves the login and grants as they were.
        shop.dialogs.answers.enqueue(false);
        QCOMPARE(staff.deleteStaff(QStringLiteral("ZY000001"), QStringLiteral("张三")), PartyDeleteResult::Declined);
        QCOMPARE(shop.count(QStringLiteral("users")), 1);
        QCOMPARE(shop.count(QStringLiteral("UserPromis")), 2);
    }

    void listShowsEveryStaffMember()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        staff.addStaff(partyForm(QStringLiteral("张三")));
        staff.addStaff(partyForm(QStringLiteral("李四")));
        // openList returns a model with one row per staff member, 9 columns, and the name header
        // in column 1.
        auto list = staff.openList();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->columnCount(), 9);
        QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    }
};

// No widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(tst_StaffRecords)
#include "tst_staffrecords.moc"
