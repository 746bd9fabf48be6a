// The company money screens driven as a user does: keys act once, footers
// add up the rows shown, and a printed detail list carries its texts.

#include "MoneyFixture.h"
#include "data/GridModel.h"
#include "money/ui/AccountScreens.h"
#include "money/ui/IncomeExpenseScreens.h"
#include "widgets/AmountEdit.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Adds a signed-in user and a unit name to the MoneyShop fixture, which the screens use for their
// defaults and the printed heading.
struct ScreenShop : MoneyShop
{
    ScreenShop()
    {
        dm->CurrentUserCode = staff();
        dm->CurrentUserName = QStringLiteral("王芳");
        dm->UserUnitName = QStringLiteral("文具店");
    }
    // Bookings on three days and a transfer today.
    void book() const
    {
        // Amounts used by the footer checks: income of 500 to cash five days back, 30 to bank
        // yesterday, a rent expense of 1280 from cash today, and a transfer of 20 from cash to
        // bank today.
        const QDate d = day();
        QVERIFY(ledger.saveEntry(CompanyLedger::EntryKind::Income, entry(sales(), cash(), "500", d.addDays(-5))));
        QVERIFY(ledger.saveEntry(CompanyLedger::EntryKind::Income, entry(sales(), bank(), "30", d.addDays(-1))));
        QVERIFY(ledger.saveEntry(CompanyLedger::EntryKind::Expense, entry(rent(), cash(), "1280", d)));
        QVERIFY(ledger.saveTransfer(transfer(cash(), bank(), "20")));
    }
};

// Returns whether the window became active within QTest's wait, which key clicks rely on.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Returns the first button with exactly this text, or nullptr.
QPushButton *buttonNamed(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}

class tst_MoneyScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for all tests, because buttons are pressed with Return throughout.
    void initTestCase() { EnterPressesButton::install(qApp); }
    void accountPickerEnterChoosesOnce();
    void transferByKeyboardSavesOnce();
    void entryScreenRefusesAndSaves();
    void detailListFootersFollowTheRange();
    void detailListFromAnAccountHasNoAddButton();
    void detailPrintToPdf();
    void totalsTreeAndRedNegatives();
    void itemDialogFillsInitialsAndLocksKind();
};

void tst_MoneyScreens::accountPickerEnterChoosesOnce()
{
    ScreenShop shop;
    Tzhanghao_list_frm manage(*shop.dm);
    QVERIFY(showActive(manage));
    manage.grid()->view()->setFocus();
    // Outside picking, Enter on a row does nothing.
    QTest::keyClick(manage.grid()->view(), Qt::Key_Return);
    QVERIFY(manage.isVisible());
    QVERIFY(shop.dialogs.shown.isEmpty());
    // Closes the managing window so that only the picker is active for the next key presses.
    manage.close();

    Tzhanghao_list_frm picker(*shop.dm, Tzhanghao_list_frm::Mode::Pick);
    QCOMPARE(picker.windowTitle(), "选择收入支出帐号");
    QCOMPARE(picker.grid()->statusText(), "双击鼠标左键进行选择");
    // In picker mode the name-column footer counts the two accounts, and the code column holds the
    // label.
    QCOMPARE(picker.grid()->footerText("收支帐号名称"), "2");
    QCOMPARE(picker.grid()->footerText("编号"), "合计：");
    QVERIFY(showActive(picker));
    picker.grid()->view()->setFocus();
    // Down moves from the first row to the second, the bank account, and Return then accepts the
    // dialog once.
    QTest::keyClick(picker.grid()->view(), Qt::Key_Down);
    QTest::keyClick(picker.grid()->view(), Qt::Key_Return);
    QTRY_VERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosen()->code, MoneyShop::bank());
    QCOMPARE(picker.chosen()->name, "银行");
}

void tst_MoneyScreens::transferByKeyboardSavesOnce()
{
    ScreenShop shop;
    Thuazhuan_frm screen(*shop.dm);
    // The number is assigned at construction, before the window is shown.
    QCOMPARE(screen.numberEdit()->text(), "sz261213000001");
    screen.setPayingAccount({MoneyShop::cash(), "现金"});
    screen.setReceivingAccount({MoneyShop::bank(), "银行"});
    QVERIFY(showActive(screen));
    screen.amountEdit()->setFocus();
    // Selecting all makes the typed amount replace the initial value.
    screen.amountEdit()->selectAll();
    QTest::keyClicks(screen.amountEdit(), "120.5");
    // Enter leaves the field and writes the capitals.
    QTest::keyClick(screen.amountEdit(), Qt::Key_Return);
    QCOMPARE(screen.capitalLabel()->text(), TDM_frm::CapitalAmount(Money::fromDouble(120.5)));
    // Keeps the comparison above from passing when CapitalAmount returns an empty text.
    QVERIFY(!screen.capitalLabel()->text().isEmpty());
    QPushButton *ok = buttonNamed(screen, "确定");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"保存成功！"});
    // A transfer nets to zero: cash drops by 120.50 and bank gains 120.50.
    QCOMPARE(shop.balances(), (QStringList{"ZH000001=-120.50", "ZH000002=120.50"}));
}

void tst_MoneyScreens::entryScreenRefusesAndSaves()
{
    ScreenShop shop;
    Tgongshi_in_frm screen(*shop.dm, CompanyLedger::EntryKind::Expense);
    QCOMPARE(screen.windowTitle(), "公司支出");
    QVERIFY(buttonNamed(screen, "查找"));
    QVERIFY(!screen.findChildren<QLabel *>().isEmpty());
    QStringList labels;
    for (QLabel *l : screen.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains("支出项目"));
    QVERIFY(labels.contains("公司支出帐号："));
    QVERIFY(showActive(screen));
    QPushButton *ok = buttonNamed(screen, "确定");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    // With no account chosen, the save is refused and the screen stays open.
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"请选择收入或者支出的帐号！"});
    QVERIFY(screen.isVisible());
    screen.setAccount({MoneyShop::cash(), "现金"});
    screen.setItem({MoneyShop::rent(), "房租"});
    // Letters never reach the amount.
    screen.amountEdit()->setFocus();
    screen.amountEdit()->selectAll();
    // AmountEdit drops the letter, so typing "8a0" leaves "80".
    QTest::keyClicks(screen.amountEdit(), "8a0");
    QCOMPARE(screen.amountEdit()->text(), "80");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTRY_VERIFY(!screen.isVisible());
    QCOMPARE(shop.dialogs.texts_shown(), (QStringList{"请选择收入或者支出的帐号！", "保存成功！"}));
    // The expense of 80 from cash is stored as -80.00 against that account.
    QCOMPARE(shop.balances(), QStringList{"ZH000001=-80.00"});
}

void tst_MoneyScreens::detailListFootersFollowTheRange()
{
    ScreenShop shop;
    shop.book();
    Tgongshi_sz_m_frm screen(*shop.dm, LedgerFilter::income());
    QCOMPARE(screen.windowTitle(), "本公司收入明细");
    QVERIFY(screen.addButton()->isVisibleTo(&screen));
    QCOMPARE(screen.addButton()->text(), "新增收入");
    DataGrid &grid = *screen.grid();
    // Income rows: the two bookings and the transfer's incoming half.
    QCOMPARE(grid.footerText("收支项目名称"), "3");
    // 500 + 30 + 20 = 550, and the count of 3 includes the transfer's incoming half.
    QCOMPARE(grid.footerText("发生金额"), "￥550.00");
    screen.rangeBar()->setDates(MoneyShop::day().addDays(-1), MoneyShop::day());
    screen.rangeBar()->query();
    QCOMPARE(grid.footerText("收支项目名称"), "2");
    // Yesterday to today keeps the income of 30 and the transfer's 20, giving two rows and 50.
    QCOMPARE(grid.footerText("发生金额"), "￥50.00");

    Tgongshi_sz_m_frm expense(*shop.dm, LedgerFilter::expense());
    // The expense side shows 1280 + 20, the transfer's outgoing half, as -1,300.00.
    QCOMPARE(expense.grid()->footerText("发生金额"), "-￥1,300.00");
    // Deleting the transfer takes both halves and goes back to all rows.
    shop.dialogs.answers.enqueue(true);
    expense.grid()->setCurrentRow(1);
    // Row 1 is the transfer, the last booking saved by book().
    QCOMPARE(expense.grid()->currentValue("收支编号").toString(), "sz261213000004");
    buttonNamed(expense, "删除")->click();
    QCOMPARE(expense.grid()->rowCount(), 1);
    // No row with that number remains, so both halves of the transfer are gone.
    QCOMPARE(shop.count("gongshizijin", "bianhao='sz261213000004'"), 0);
    QCOMPARE(expense.rangeBar()->range().all, true);
}

void tst_MoneyScreens::detailListFromAnAccountHasNoAddButton()
{
    ScreenShop shop;
    shop.book();
    Tzhanghao_now_frm balances(*shop.dm);
    QCOMPARE(balances.findChild<QStatusBar *>()->currentMessage(), "提示：双击查看明细。");
    // 500 + 30 - 1280 = -750, since the transfer nets to zero across the two accounts.
    QCOMPARE(balances.grid()->footerText("剩余金额"), "-￥750.00");
    QCOMPARE(balances.grid()->footerText("收支帐号名称"), "2");
    Tgongshi_sz_m_frm details(*shop.dm, LedgerFilter::account(MoneyShop::bank()));
    QCOMPARE(details.windowTitle(), "本公司收入支出明细");
    QVERIFY(!details.addButton()->isVisibleTo(&details));
    // The bank account sees the income of 30 and the incoming 20, giving two rows and 50.
    QCOMPARE(details.grid()->rowCount(), 2);
    QCOMPARE(details.grid()->footerText("发生金额"), "￥50.00");
}

void tst_MoneyScreens::detailPrintToPdf()
{
    ScreenShop shop;
    shop.book();
    QDir().mkpath(shop.home() + "/rm");
    for (const QString &name : QStringList{"gongshi_sz_s_m.rmf", "gongshi_sz_z_m.rmf"})
        QVERIFY(QFile::copy(QStringLiteral(STATIONER_SOURCE_RESOURCES) + "/rm/" + name, shop.home() + "/rm/" + name));
    // The cash account limited to today holds the rent and the transfer, whose texts the printout
    // must carry.
    Tgongshi_sz_m_frm screen(*shop.dm, LedgerFilter::account(MoneyShop::cash()));
    const std::optional<ListReport> report = prepareReport(
        *shop.dm, &screen.grid()->model(),
        shop.ledger.detailReport(LedgerFilter::account(MoneyShop::cash()), MoneyShop::day(), MoneyShop::day()));
    QVERIFY(report);
    const QString pdf = shop.home() + "/detail.pdf";
    QString error;
    QVERIFY2(report->savePdf(pdf, &error), qPrintable(error));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList expectedTexts{"本公司收入支出明细", "文具店", "打印日期：",
                                    "sz261213000003",     "房租",   "收款帐号：银行存款"};
    for (const QString &expected : expectedTexts)
        QVERIFY2(text.contains(expected), qPrintable(expected + " in\n" + text));
}

void tst_MoneyScreens::totalsTreeAndRedNegatives()
{
    ScreenShop shop;
    shop.book();
    Tgongshi_zijin_frm screen(*shop.dm);
    DataGrid &grid = *screen.grid();
    // The opening view leaves transfers out.
    QCOMPARE(grid.rowCount(), 2);
    // Income 530 minus rent 1280 gives -750. The rent row shows 1,280.00 unsigned, in red.
    QCOMPARE(grid.footerText("发生总金额"), "-￥750.00");
    const QModelIndex rent = grid.model().index(1, grid.model().columnOf("发生总金额"));
    QCOMPARE(rent.data().toString(), "￥1,280.00");
    QCOMPARE(rent.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(rent.data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
    QTreeWidget *tree = screen.tree();
    QTreeWidgetItem *incomeNode = nullptr;
    // Looks for the income node among the children of the first top-level node.
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        if (tree->topLevelItem(0)->child(i)->text(0) == "收入")
            incomeNode = tree->topLevelItem(0)->child(i);
    QVERIFY(incomeNode);
    // The income view adds the transfer row first: 530 + 20 = 550.
    screen.treeChosen(incomeNode);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.value(0, "收支项目名称").toString(), "公司帐号之间划转");
    QCOMPARE(grid.footerText("发生总金额"), "￥550.00");
}

void tst_MoneyScreens::itemDialogFillsInitialsAndLocksKind()
{
    ScreenShop shop;
    // The kind is preset to expense, and the dialog must show its kind box disabled.
    ItemDialog dialog(*shop.dm, ItemForm{QString(), QString(), QString(), "支出"}, true);
    QVERIFY(showActive(dialog));
    // Chinese text arrives from the input method.
    QInputMethodEvent typed;
    typed.setCommitString("水电费");
    QApplication::sendEvent(dialog.nameEdit(), &typed);
    QCOMPARE(dialog.nameEdit()->text(), "水电费");
    // The initials are compared with dm's own PinyinInitials result, so the test checks that the
    // field is filled, not the conversion itself.
    QCOMPARE(dialog.pinyinEdit()->text(), shop.dm->PinyinInitials("水电费"));
    QVERIFY(!dialog.kindBox()->isEnabled());
    QCOMPARE(dialog.kindBox()->currentText(), "支出");
    // Enter moves from the name to the initials, not to "保存".
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QPushButton *save = buttonNamed(dialog, "保存");
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(shop.dialogs.texts_shown(), QStringList{"新增成功！"});
    // Reads the saved row back to confirm the locked kind was stored.
    QCOMPARE(shop.value("select leibie from item where itemname='水电费'").toString(), "支出");
}

QTEST_MAIN(tst_MoneyScreens)
#include "tst_moneyscreens.moc"
