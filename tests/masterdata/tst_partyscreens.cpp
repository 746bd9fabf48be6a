/*
 * Runs the customer, staff and supplier screens through Qt Test: the customer list and its links,
 * the customer chooser, the staff picker, the party dialogs, list printing, and the guard on the
 * supplier menu command. Most tests fill a fresh TestShop with addCustomers, build the screen on
 * the shop's data module, and compare what the shop's recording dialogs showed. Link callbacks and
 * the screen registry are handed in from outside, so a test can record which screen a command asks
 * for.
 */
#include "PartyFixture.h"
#include "app/MainWindowLogic.h"
#include "commands/ScreenRegistry.h"
#include "app/ui/Screens.h"
#include "masterdata/CustomerRecords.h"
#include "masterdata/ui/CustomerDialogs.h"
#include "masterdata/ui/StaffDialogs.h"
#include "masterdata/ui/Tghs_frm.h"
#include "masterdata/ui/Tkehu_frm.h"
#include "masterdata/ui/Tkehu_select_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "data/GridModel.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QApplication>
#include <QtTest>

namespace {

// The walk-in customer and two customers, KH000002 and KH000003.
void addCustomers(TestShop &shop)
{
    CustomerRecords customers(*shop.dm);
    // openNewEntry runs before the two additions, and the customers added get the codes KH000002
    // and KH000003.
    customers.openNewEntry();
    customers.addCustomer(partyForm(QStringLiteral("晨光文具"), QStringLiteral("021-5555")));
    customers.addCustomer(partyForm(QStringLiteral("得力办公"), QStringLiteral("0574-8888")));
    // Clearing the record of shown dialogs lets each test compare only what its own steps showed.
    shop.dialogs.shown.clear();
}

// Returns the first button with exactly this text, whether visible or not, or null if none
// matches.
QPushButton *button(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Collects the header titles of the visible columns only, in their shown order.
QStringList shownTitles(DataGrid &grid)
{
    QStringList titles;
    for (int c : grid.model().visibleColumns())
        titles << grid.model().headerData(c, Qt::Horizontal).toString();
    return titles;
}

}

class tst_PartyScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The walk-in customer is left out, so the list has two rows. Here the count stands under 编号
    // and "合计：" under 客户名称, and the screen opens maximized.
    void customerListLeavesOutTheWalkInCustomer()
    {
        TestShop shop;
        addCustomers(shop);
        Tkehu_frm screen(*shop.dm);
        QCOMPARE(screen.windowTitle(), QStringLiteral("客户"));
        QCOMPARE(screen.heading()->text(), QStringLiteral("客户资料管理"));
        QCOMPARE(screen.grid()->rowCount(), 2);
        QCOMPARE(shownTitles(*screen.grid()),
                 (QStringList{QStringLiteral("编号"), QStringLiteral("客户名称"), QStringLiteral("客户名称拼音间码"),
                              QStringLiteral("联系电话"), QStringLiteral("手机号码"), QStringLiteral("其他联系方式")}));
        QCOMPARE(screen.grid()->footerText(QStringLiteral("编号")), QStringLiteral("2"));
        QCOMPARE(screen.grid()->footerText(QStringLiteral("客户名称")), QStringLiteral("合计："));
        QCOMPARE(screen.statusText(), QStringLiteral("提示：按回车键执行全文检索。"));
        QVERIFY(screen.windowState() & Qt::WindowMaximized);
    }

    // A search that finds nothing keeps every row rather than emptying the list, and so does an
    // empty search text.
    void searchAppliesOnEnter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("name") << QStringLiteral("晨光") << 1;
        QTest::newRow("telephone") << QStringLiteral("0574") << 1;
        QTest::newRow("found nowhere keeps every row") << QStringLiteral("不存在的客户") << 2;
        QTest::newRow("empty") << QString() << 2;
    }

    void searchAppliesOnEnter()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        TestShop shop;
        addCustomers(shop);
        Tkehu_frm screen(*shop.dm);
        screen.searchEdit()->setText(text);
        // The filter applies on Return.
        QTest::keyClick(screen.searchEdit(), Qt::Key_Return);
        QCOMPARE(screen.grid()->rowCount(), rows);
    }

    // Without links, both actions are disabled but keep a tooltip, and calling their slots
    // directly shows no message at all.
    void linksWithoutTheirScreensAreDisabled()
    {
        TestShop shop;
        addCustomers(shop);
        Tkehu_frm screen(*shop.dm);
        QVERIFY(!screen.salesDetailsAction()->isEnabled());
        QVERIFY(!screen.statementAction()->isEnabled());
        QVERIFY(!screen.salesDetailsAction()->toolTip().isEmpty());
        screen.showCustomerStatement();
        screen.showSalesDetails();
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void linksOpenTheirScreens()
    {
        TestShop shop;
        addCustomers(shop);
        QStringList opened;
        CustomerListLinks links;
        // The callbacks only record what they were asked to open, so the test sees the code and
        // name of the current row passed on.
        links.salesDetails = [&](const QString &code, const QString &name, QWidget *) {
            opened << QStringLiteral("details ") + code + QLatin1Char(' ') + name;
        };
        links.customerStatement = [&](const QString &code, QWidget *) { opened << code; };
        Tkehu_frm screen(*shop.dm, links);
        QVERIFY(screen.salesDetailsAction()->isEnabled());
        // Selecting row 1 makes the passed code depend on the selection. The statement is
        // triggered first, so opened lists the statement before the details.
        screen.grid()->setCurrentRow(1);
        const QString code = screen.currentCode();
        screen.statementAction()->trigger();
        screen.salesDetailsAction()->trigger();
        QCOMPARE(opened,
                 (QStringList{code, QStringLiteral("details ") + code + QLatin1Char(' ') + screen.currentName()}));
    }

    // Unlike the list, the chooser offers the walk-in customer 普通客户, giving three rows in all. Its
    // row is found by name, and choosing it accepts with code KH000001. Apart from separators, the
    // grid menu holds exactly the three listed actions.
    void chooserOffersTheWalkInCustomer()
    {
        TestShop shop;
        addCustomers(shop);
        Tkehu_select_frm chooser(*shop.dm);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("选择客户"));
        QCOMPARE(chooser.statusText(), QStringLiteral("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
        QCOMPARE(chooser.grid()->rowCount(), 3);
        int walkIn = -1;
        for (int r = 0; r < chooser.grid()->rowCount(); ++r)
            if (chooser.grid()->value(r, QStringLiteral("客户名称")).toString() == QStringLiteral("普通客户"))
                walkIn = r;
        QVERIFY(walkIn >= 0);
        chooser.grid()->setCurrentRow(walkIn);
        chooser.chooseCurrent();
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QVERIFY(chooser.chosen());
        QCOMPARE(chooser.chosen()->code, QStringLiteral("KH000001"));
        QCOMPARE(chooser.chosen()->name, QStringLiteral("普通客户"));
        QStringList menu;
        for (QAction *a : chooser.gridMenu()->actions())
            if (!a->isSeparator())
                menu << a->text();
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("选定"), QStringLiteral("打开过虑栏"), QStringLiteral("关闭过虑栏")}));
    }

    // Enter filters, Enter again on the same text chooses the row found, once.
    void chooserByEnterTwiceInTheSearch()
    {
        TestShop shop;
        addCustomers(shop);
        Tkehu_select_frm chooser(*shop.dm);
        QSignalSpy finished(&chooser, &QDialog::finished);
        QLineEdit *search = chooser.searchEdit();
        // After 晨光 leaves one row, a second Return on unchanged text accepts that row, and
        // finished fires exactly once.
        QTest::keyClick(search, Qt::Key_Return);   // nothing searched yet: only filters
        QCOMPARE(finished.count(), 0);
        search->setText(QStringLiteral("晨光"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(chooser.grid()->rowCount(), 1);
        QCOMPARE(finished.count(), 0);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QVERIFY(chooser.chosen());
        QCOMPARE(chooser.chosen()->name, chooser.grid()->value(0, QStringLiteral("客户名称")).toString());
    }

    void downLeavesTheSearchForTheRows()
    {
        TestShop shop;
        addCustomers(shop);
        Tkehu_select_frm chooser(*shop.dm);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        chooser.searchEdit()->setFocus();
        // Down in the search moves the focus to the rows.
        QTest::keyClick(chooser.searchEdit(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), chooser.grid()->view());
    }

    // No customers are added, so the grid is empty and a double click shows one "没有数据".
    void doubleClickOnAnEmptyList()
    {
        TestShop shop;
        Tkehu_frm screen(*shop.dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.grid()->rowCount(), 0);
        QTest::mouseDClick(screen.grid()->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有数据")});
    }

    // Both the customer list and the staff list refuse ordinary staff, with one message each.
    void printIsRefusedToOrdinaryStaff()
    {
        TestShop shop;
        addCustomers(shop);
        shop.dm->CurrentUserRole = QStringLiteral("普通职员");
        Tkehu_frm customers(*shop.dm);
        customers.printList();
        Tzhiyuan_frm staff(*shop.dm);
        staff.printList();
        QCOMPARE(shop.dialogs.texts_shown(),
                 (QStringList{QStringLiteral("您的权限不够，不能操作此项！"),
                              QStringLiteral("您的权限不够，不能操作此项！")}));
    }

    // Each template fills different named objects: Memo4 and Memo9 in the customer list, Memo16
    // and Memo17 in the staff list.
    void listPrints_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("companyObject");
        QTest::addColumn<QString>("dateObject");
        QTest::newRow("客户资料") << true << QStringLiteral("客户资料") << QStringLiteral("Memo4")
                                  << QStringLiteral("Memo9");
        QTest::newRow("职员资料") << false << QStringLiteral("职员资料") << QStringLiteral("Memo16")
                                  << QStringLiteral("Memo17");
    }

    // The shipped templates carry the named objects the lists fill.
    void listPrints()
    {
        QFETCH(bool, customers);
        QFETCH(QString, title);
        QFETCH(QString, companyObject);
        QFETCH(QString, dateObject);
        TestShop shop;
        QDir().mkpath(shop.home() + QStringLiteral("/rm"));
        // Both templates are copied into the shop's rm folder, whichever row runs.
        for (const QString &name : {QStringLiteral("kh_list.rmf"), QStringLiteral("zy_list.rmf")})
            QVERIFY(QFile::copy(QStringLiteral(STATIONER_SOURCE_RESOURCES "/rm/") + name,
                                shop.home() + QStringLiteral("/rm/") + name));
        shop.dm->UserUnitName = QStringLiteral("城东文具店");
        shop.dm->setToday(QDate(2025, 3, 1));
        // Each records class builds its own request, and prepareReport gets no model here. The
        // checks are on the template objects and the texts filled, and no message may be shown.
        const ReportRequest request =
            customers ? CustomerRecords(*shop.dm).printRequest() : StaffRecords(*shop.dm).printRequest();
        std::optional<ListReport> report = prepareReport(*shop.dm, nullptr, request);
        QVERIFY(report);
        QCOMPARE(report->title(), title);
        QVERIFY(report->reportTemplate().object(companyObject));
        QVERIFY(report->reportTemplate().object(dateObject));
        QCOMPARE(report->text(companyObject), QStringLiteral("城东文具店"));
        QCOMPARE(report->text(dateObject), QStringLiteral("打印日期：2025年3月1日"));
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    void newCustomerDialog()
    {
        TestShop shop;
        // With the default customer in place, the next free code is KH000002, and it is shown
        // read-only.
        shop.dm->EnsureDefaultCustomer();
        CustomerRecords customers(*shop.dm);
        Tnew_kh_frm dialog(customers);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新增"));
        QCOMPARE(dialog.codeEdit()->text(), QStringLiteral("KH000002"));
        QVERIFY(dialog.codeEdit()->isReadOnly());
        QCOMPARE(dialog.statusText(),
                 QStringLiteral("提示：如果不是个人客户而是企业客户，可以在“其他联系方式”项输入该企业的联系人。"));

        // Saving with an empty name is refused with one message, and the dialog is not accepted.
        button(dialog, QStringLiteral("保存"))->click();
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("客户名称不能为空")});
        QVERIFY(dialog.result() != QDialog::Accepted);

        // The name fills the quick code cgwj. A code typed over it afterwards is the one that gets
        // saved.
        dialog.nameEdit()->setText(QStringLiteral("晨光文具"));
        QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("cgwj"));
        dialog.pinyinEdit()->setText(QStringLiteral("cg"));
        button(dialog, QStringLiteral("保存"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.savedCode(), QStringLiteral("KH000002"));
        QCOMPARE(customers.load(QStringLiteral("KH000002")).value().pinyin, QStringLiteral("cg"));
    }

    // The stored pinyin code shows until the name is changed.
    void editDialogKeepsTheStoredPinyin()
    {
        TestShop shop;
        addCustomers(shop);
        CustomerRecords customers(*shop.dm);
        // Only the loaded copy gets the new pinyin. The dialog must show it as given, and only a
        // change of name replaces it, so 得力 gives "dl".
        PartyForm row = customers.load(QStringLiteral("KH000002")).value();
        row.pinyin = QStringLiteral("cgwjd");
        Tedit_kh_frm dialog(customers, row);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("修改"));
        QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("cgwjd"));
        bool noteShown = false;
        for (QLabel *l : dialog.findChildren<QLabel *>())
            noteShown |= l->text() == QStringLiteral("（编号不能修改）");
        QVERIFY(noteShown);
        dialog.nameEdit()->setText(QStringLiteral("得力"));
        QCOMPARE(dialog.pinyinEdit()->text(), QStringLiteral("dl"));
    }

    // Return in the name moves to the quick code without saving, and zyinfo stays empty. The sex
    // box also offers 女.
    void enterMovesToTheNextField()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        Tnew_zy_frm dialog(staff);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.nameEdit()->setFocus();
        dialog.nameEdit()->setText(QStringLiteral("张三"));
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
        QVERIFY(dialog.pinyinEdit()->hasFocus());
        QVERIFY(dialog.isVisible());
        QCOMPARE(shop.count(QStringLiteral("zyinfo")), 0);
        QCOMPARE(dialog.sexEdit()->findText(QStringLiteral("女")) >= 0, true);
    }

    // The case: Enter in the editable 性别 box moved nowhere, and
    // everything typed afterwards landed in 性别.
    void enterMovesOnFromTheSexBox()
    {
        // An editable QComboBox adds its typed text to the list on Return by default. Here Return
        // must instead leave the box, and the count stays 3. Down picks 男, and the ID number and
        // the text typed in the field after it are saved as idNumber and phone.
        TestShop shop;
        StaffRecords staff(*shop.dm);
        Tnew_zy_frm dialog(staff);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.nameEdit()->setFocus();
        dialog.nameEdit()->setText(QStringLiteral("张三"));
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
        QTest::keyClick(dialog.pinyinEdit(), Qt::Key_Return);
        QCOMPARE(dialog.focusWidget(), dialog.sexEdit());
        QTest::keyClick(dialog.sexEdit(), Qt::Key_Down);
        QCOMPARE(dialog.sexEdit()->currentText(), QStringLiteral("男"));
        QTest::keyClick(dialog.sexEdit(), Qt::Key_Return);
        QWidget *idNumber = dialog.focusWidget();
        QVERIFY(idNumber != dialog.sexEdit() && !dialog.sexEdit()->isAncestorOf(idNumber));
        QTest::keyClicks(idNumber, QStringLiteral("320102021138"));
        QTest::keyClick(idNumber, Qt::Key_Return);
        QTest::keyClicks(dialog.focusWidget(), QStringLiteral("qq"));
        QCOMPARE(dialog.sexEdit()->count(), 3);   // Enter added nothing to the list
        button(dialog, QStringLiteral("保存"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const PartyForm saved = staff.load(dialog.savedCode()).value();
        QCOMPARE(saved.sex, QStringLiteral("男"));
        QCOMPARE(saved.idNumber, QStringLiteral("320102021138"));
        QCOMPARE(saved.phone, QStringLiteral("qq"));
    }

    void staffPicker()
    {
        TestShop shop;
        StaffRecords staff(*shop.dm);
        staff.addStaff(partyForm(QStringLiteral("张三")));
        staff.addStaff(partyForm(QStringLiteral("李四")));
        // In Pick mode the heading is centred, the toolbar is hidden and the window is not
        // maximized. Emitting rowActivated for row 1 accepts with 李四, code ZY000002.
        Tzhiyuan_frm picker(*shop.dm, Tzhiyuan_frm::Mode::Pick);
        QCOMPARE(picker.heading()->text(), QStringLiteral("选择职员"));
        QVERIFY(picker.heading()->alignment() & Qt::AlignHCenter);
        QVERIFY(picker.toolBar()->isHidden());
        QVERIFY(!(picker.windowState() & Qt::WindowMaximized));
        QCOMPARE(picker.statusText(), QStringLiteral("双击鼠标左键或者单击鼠标右键点[选定]进行选择"));
        QCOMPARE(picker.grid()->footerText(QStringLiteral("姓名")), QStringLiteral("2"));
        picker.grid()->setCurrentRow(1);
        Q_EMIT picker.grid()->rowActivated(1);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosen()->code, QStringLiteral("ZY000002"));
        QCOMPARE(picker.chosen()->name, QStringLiteral("李四"));

        // The manager mode shows its toolbar and has no grid menu.
        Tzhiyuan_frm manager(*shop.dm);
        QCOMPARE(manager.heading()->text(), QStringLiteral("职员资料管理"));
        QVERIFY(!manager.toolBar()->isHidden());
        QVERIFY(manager.gridMenu()->isEmpty());
    }

    void supplierList()
    {
        TestShop shop;
        // No suppliers exist, so deleting shows the no-record message once.
        Tghs_frm screen(*shop.dm);
        QCOMPARE(screen.heading()->text(), QStringLiteral("供货商资料管理"));
        QCOMPARE(button(screen, QStringLiteral("  修改  "))->toolTip(), QStringLiteral("点击鼠标右键操作其他"));
        screen.deleteSupplier();
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有记录可供删除！")});
    }

    // The supplier list is a menu command guarded like the goods.
    void supplierMenuIsGuarded()
    {
        TestShop shop;
        ScreenRegistry screens;
        // Registers every screen with the shop's data module and dialogs; the customer, staff and
        // supplier entries must all be present.
        registerAllScreens(screens, {*shop.dm, shop.dialogs, nullptr});
        QVERIFY(screens.contains(QStringLiteral("jib_khzl")));
        QVERIFY(screens.contains(QStringLiteral("jib_zyzl")));
        QVERIFY(screens.contains(CommandTable::suppliersAction()));
        // For ordinary staff, running the suppliers action is refused and shows one permission
        // message.
        shop.dm->CurrentUserRole = QStringLiteral("普通职员");
        MainWindowLogic logic(*shop.dm, screens);
        QCOMPARE(logic.run(*CommandTable::findAction(CommandTable::suppliersAction())),
                 MainWindowLogic::RunResult::Refused);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("您没有权限执行 \"产品资料\" 功能!")});
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(tst_PartyScreens)
#include "tst_partyscreens.moc"
