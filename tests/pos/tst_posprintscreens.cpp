// The receipt's screens at the till: print settings, the receipt designer
// and the day's sales query, driven by keys.

#include "PosFixture.h"
#include "pos/PosReceipt.h"
#include "pos/ReceiptSettings.h"
#include "pos/ReceiptText.h"
#include "pos/ui/PosPrintSettingsDialog.h"
#include "pos/ui/PosReceiptDesigner.h"
#include "pos/ui/PosSalesQueryDialog.h"
#include "pos/ui/Tpos_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDateEdit>
#include <QFile>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Shows the widget and waits until it is the active window, so key clicks reach it; returns false
// if activation does not happen in time.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Returns an empty array when the file cannot be opened, so a device file that was never written
// compares as empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class tst_PosPrintScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole run; the settings test presses Return on a focused OK button
    // and relies on this.
    void initTestCase() { EnterPressesButton::install(qApp); }

    void settings_fillWriteAndCancel()
    {
        PosShop shop;
        {
            // The ini is written by hand inside its own block, so the file is closed before the
            // dialog reads it. PrintPos=0 and PrintAsInvoice=1 show up as the unchecked print box
            // and the checked document box.
            QFile f(ReceiptSettings::path(shop.home()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[xpdyjset_b]\nxpdyjset=/dev/usb/lp0\n[PrintAble]\nPrintPos=0\nPrintAsInvoice=1\n"
                    "[TitleSetting]\nT1=\xe6\x96\x87\xe5\x85\xb7\xe5\xba\x97\n[Format]\nPOS_HISTORY_RPT_FMT=%-8s%s\n");
        }
        {
            // The two names are the printers offered. The box holds three entries, one more than
            // these, and its current text is the device path from the file.
            PosPrintSettingsDialog dialog(*shop.dm, {QStringLiteral("receipt"), QStringLiteral("office")});
            QVERIFY(showActive(dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("POS打印设置"));
            QVERIFY(!dialog.printBox()->isChecked());
            QVERIFY(dialog.documentBox()->isChecked());
            QCOMPARE(dialog.printerBox()->currentText(), QStringLiteral("/dev/usb/lp0"));
            QCOMPARE(dialog.printerBox()->count(), 3);
            QCOMPARE(dialog.title1Edit()->text(), QStringLiteral("文具店"));
            dialog.title2Edit()->setText(QStringLiteral("地址, 二楼; 东"));
            // Esc writes nothing.
            QTest::keyClick(dialog.title2Edit(), Qt::Key_Escape);
            // The close goes through the event loop, so QTRY waits for it before title2 is checked
            // as still empty.
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(ReceiptSettings::read(shop.home()).title2, QString());
        }
        // A second dialog on the same file tests saving.
        PosPrintSettingsDialog dialog(*shop.dm, {QStringLiteral("receipt"), QStringLiteral("office")});
        QVERIFY(showActive(dialog));
        dialog.printBox()->setChecked(true);
        dialog.documentBox()->setChecked(false);
        dialog.printerBox()->setCurrentIndex(dialog.printerBox()->findText(QStringLiteral("receipt")));
        dialog.footer1Edit()->setText(QStringLiteral("谢谢惠顾"));
        dialog.title2Edit()->setText(QStringLiteral("地址, 二楼; 东"));
        dialog.okButton()->setFocus();
        // Return on the focused OK button accepts the dialog, and one notice confirms the save.
        QTest::keyClick(dialog.okButton(), Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("小票打印机设置完毕。")});
        const ReceiptSettings s = ReceiptSettings::read(shop.home());
        QCOMPARE(s.printer, QStringLiteral("receipt"));
        QVERIFY(s.printPos);
        QVERIFY(!s.printAsInvoice);
        // Fields left untouched, such as title1 and the summary format under [Format], are written
        // back unchanged.
        QCOMPARE(s.title1, QStringLiteral("文具店"));
        QCOMPARE(s.title2, QStringLiteral("地址, 二楼; 东"));
        QCOMPARE(s.footer1, QStringLiteral("谢谢惠顾"));
        QCOMPARE(s.summaryFormat, QStringLiteral("%-8s%s"));
        const QSettings ini(ReceiptSettings::path(shop.home()), QSettings::IniFormat);
        // The print flag is also written under dyChecked_b, as "1" here.
        QCOMPARE(ini.value(QStringLiteral("dyChecked_b/dyChecked")).toString(), QStringLiteral("1"));
    }

    void designer_editsSavesAndCancels()
    {
        PosShop shop;
        // Two PosInvoice rows and one row of another type. The designer shows only the two, and
        // the Other row must outlive the save.
        shop.exec(QStringLiteral("insert into posSetting (CataType, ColIndex, Title, Field, Width, Align)"
                                 " values ('PosInvoice', 0, '品名', '商品名称', 12, 0),"
                                 " ('PosInvoice', 1, '折', 'Discount', 4, 1), ('Other', 0, 'x', 'x', 1, 0)"));
        {
            PosReceiptDesigner designer(*shop.dm);
            QVERIFY(designer.load());
            QVERIFY(showActive(designer));
            QCOMPARE(designer.grid()->rowCount(), 2);
            auto *field = qobject_cast<QComboBox *>(designer.grid()->cellWidget(1, PosReceiptDesigner::FieldColumn));
            // The combo shows a label for the stored field Discount, not the name itself, and
            // Align 1 shows as the right-align entry.
            QCOMPARE(field->currentText(), QStringLiteral("折扣"));
            auto *align = qobject_cast<QComboBox *>(designer.grid()->cellWidget(1, PosReceiptDesigner::AlignColumn));
            QCOMPARE(align->currentText(), QStringLiteral("右对齐"));
            designer.addButton()->click();
            designer.addButton()->click();
            // Each added row takes the next ColIndex (3 after 0, 1 and 2), width 8 and left
            // alignment 0.
            QCOMPARE(designer.rows().at(3).colIndex, 3);
            QCOMPARE(designer.rows().at(3).width, 8);
            QCOMPARE(designer.rows().at(3).align, 0);
            // Cancel leaves the table as it was.
            designer.cancelButton()->click();
            // Still the three rows inserted, so cancel dropped both additions.
            QCOMPARE(shop.count(QStringLiteral("posSetting")), 3);
        }
        PosReceiptDesigner designer(*shop.dm);
        QVERIFY(designer.load());
        QVERIFY(showActive(designer));
        // Focus in a row's editor makes it the row "删除列" removes.
        designer.grid()->cellWidget(0, PosReceiptDesigner::TitleColumn)->setFocus();
        QTRY_COMPARE(designer.grid()->currentRow(), 0);
        // Deleting row 0 removes the 品名 column, so Discount moves to row 0 and the new column
        // lands at row 1.
        designer.deleteButton()->click();
        designer.addButton()->click();
        QTRY_COMPARE(designer.grid()->currentRow(), 1);
        auto *title = qobject_cast<QLineEdit *>(designer.grid()->cellWidget(1, PosReceiptDesigner::TitleColumn));
        title->setText(QStringLiteral("金额"));
        auto *field = qobject_cast<QComboBox *>(designer.grid()->cellWidget(1, PosReceiptDesigner::FieldColumn));
        // The combo's item data is the stored field name, and findData selects by it.
        field->setCurrentIndex(field->findData(QStringLiteral("小计金额")));
        auto *width = qobject_cast<QSpinBox *>(designer.grid()->cellWidget(1, PosReceiptDesigner::WidthColumn));
        QCOMPARE(width->maximum(), 255);
        // 300 on a spin box capped at 255 leaves 255, which is the width that gets saved.
        width->setValue(300);
        designer.saveButton()->click();
        QTRY_VERIFY(!designer.isVisible());
        QCOMPARE(designer.result(), int(QDialog::Accepted));
        const QList<PosLayoutRow> rows = PosReceipt::layoutRows(*shop.dm);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).field, QStringLiteral("Discount"));
        QCOMPARE(rows.at(1).title, QStringLiteral("金额"));
        QCOMPARE(rows.at(1).field, QStringLiteral("小计金额"));
        QCOMPARE(rows.at(1).width, 255);
        // Only PosInvoice rows were replaced.
        QCOMPARE(shop.count(QStringLiteral("posSetting"), QStringLiteral("CataType = 'Other'")), 1);
    }

    void query_keysAndPrint()
    {
        PosShop shop;
        ReceiptSettings settings;
        // The printer is a plain file under the shop home, so what is printed can be read back.
        settings.printer = shop.home() + QStringLiteral("/lp0");
        QVERIFY(settings.write(shop.home()));
        PosSale sale(*shop.dm, shop.dialogs);
        QVERIFY(sale.open());
        sale.scanBarcode(QStringLiteral("6901"));
        // Sells one CP1 on the pinned day. The row inserted next gives the day before a sale of 3
        // CP2 for 6.
        QVERIFY(sale.checkout(Money::fromUnits(100000), QString(), QString()));
        shop.exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang,"
                                 " xiaojijine, riqi) values ('SF9', 'CP2', 2, 3, 6, '2026-12-12 09:00:00')"));

        PosSalesQueryDialog dialog(*shop.dm);
        // A fixed clock at 20:00 on the pinned day makes the date box open on that day.
        dialog.setClock([] { return QDateTime(PosShop::day(), QTime(20, 0)); });
        QVERIFY(showActive(dialog));
        // The dialog opens on the group summary, with one row for the day's sale.
        QCOMPARE(dialog.kind(), PosSalesQuery::Kind::Group);
        QCOMPARE(dialog.dateEdit()->date(), PosShop::day());
        QCOMPARE(dialog.grid()->model().rowCount(), 1);
        QCOMPARE(dialog.grid()->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("客户组"));
        // F5 switches to the goods summary, which changes the first header and the rows.
        QTest::keyClick(dialog.grid()->view(), Qt::Key_F5);
        QCOMPARE(dialog.kind(), PosSalesQuery::Kind::Goods);
        QCOMPARE(dialog.grid()->model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("产品名称"));
        QCOMPARE(dialog.grid()->model().value(0, QStringLiteral("TheName")).toString(), QStringLiteral("货品CP1"));
        // Another day runs the same kind again.
        dialog.dateEdit()->setDate(PosShop::day().addDays(-1));
        QCOMPARE(dialog.kind(), PosSalesQuery::Kind::Goods);
        QCOMPARE(dialog.grid()->model().value(0, QStringLiteral("TheName")).toString(), QStringLiteral("货品CP2"));
        // F7 prints the day in the date box. With the default %-12s%5s%7s%7s, widths count GBK
        // bytes: 货品CP2 is 7 bytes padded by 5 to 12, and 3 right-aligned in 5 adds 4 more, which
        // gives the nine spaces checked below.
        QTest::keyClick(dialog.dateEdit(), Qt::Key_F7);
        const QByteArray printed = readFile(settings.printer);
        QVERIFY(printed.startsWith(ReceiptText::gbk(QStringLiteral("        销售汇总  \n \n查询日期:2026-12-12\n"))));
        QVERIFY(printed.contains(ReceiptText::gbk(QStringLiteral("货品CP2") + QString(9, QLatin1Char(' '))
                                                  + QStringLiteral("3   6.00   0.00\n"))));
        QCOMPARE(printed.count(ReceiptText::gbk(QStringLiteral("销售汇总"))), 1);
        // A day without sales prints nothing.
        dialog.dateEdit()->setDate(PosShop::day().addDays(-2));
        // Two days back there are no sales, so the grid is empty and F7 leaves the device file
        // unchanged and shows no message.
        QCOMPARE(dialog.grid()->model().rowCount(), 0);
        QTest::keyClick(dialog.dateEdit(), Qt::Key_F7);
        QCOMPARE(readFile(settings.printer), printed);
        QCOMPARE(shop.dialogs.shown, QStringList());
        // Escape closes the dialog.
        QTest::keyClick(dialog.dateEdit(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }

    void till_documentDesignWithoutLines()
    {
        PosShop shop;
        ReceiptSettings settings;
        // Document-style printing is turned on while the till holds no sale lines.
        settings.printAsInvoice = true;
        QVERIFY(settings.write(shop.home()));
        Tpos_frm screen(*shop.dm, QString());
        QVERIFY(screen.start());
        QVERIFY(showActive(screen));
        QTest::keyClick(&screen, Qt::Key_F6);
        // F10 from the barcode box gives only the notice, and no modal other than the screen stays
        // up.
        QTest::keyClick(screen.barcodeEdit(), Qt::Key_F10);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有数据时不能设计报表!")});
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &screen);
    }

    void till_designerSaveReloadsLayout()
    {
        PosShop shop;
        Tpos_frm screen(*shop.dm, QString());
        QVERIFY(screen.start());
        QVERIFY(showActive(screen));
        // This shop has no posSetting rows, so the loaded layout starts empty.
        QCOMPARE(screen.receipt().layout().count(), 0);
        // F10 opens the designer modally, so keyClick does not return until it closes. This
        // zero-delay timer runs inside that modal loop, adds one column and saves.
        QTimer::singleShot(0, this, [] {
            auto *designer = qobject_cast<PosReceiptDesigner *>(QApplication::activeModalWidget());
            if (!designer)
                return;
            designer->addButton()->click();
            designer->saveButton()->click();
        });
        QTest::keyClick(&screen, Qt::Key_F10);
        // After the save the till holds the new layout: one column with the added row's default
        // width of 8.
        QCOMPARE(screen.receipt().layout().count(), 1);
        QCOMPARE(screen.receipt().layout().column(0).width, quint8(8));
    }
};

QTEST_MAIN(tst_PosPrintScreens)
#include "tst_posprintscreens.moc"
