// The goods, customer, staff and supplier dialogs and the goods chooser from
// the keyboard: where the focus is when they open, and Enter on a focused
// button pressing it exactly once.

#include "masterdata/CustomerRecords.h"
#include "masterdata/StaffRecords.h"
#include "masterdata/SupplierRecords.h"
#include "masterdata/ui/CustomerDialogs.h"
#include "masterdata/ui/StaffDialogs.h"
#include "masterdata/ui/SupplierDialogs.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tedit_cp_frm.h"
#include "masterdata/ui/Tnew_cp_frm.h"
#include "support/TestShop.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

// Registered so that GoodsPurpose can be a data column.
Q_DECLARE_METATYPE(GoodsPurpose)

namespace {

// Names the dialogs that a data row can ask Shop::open for.
enum class Dialog { NewGoods, EditGoods, NewCustomer, NewStaff, NewSupplier };

// A TestShop with records objects for customers, staff and suppliers, all bound to the shop's data
// module. The base is built first, so dm is ready when these members are initialized.
struct Shop : TestShop
{
    CustomerRecords customers{*dm};
    StaffRecords staff{*dm};
    SupplierRecords suppliers{*dm};

    // Creates one category, T000001, with two goods in it. The keyword search later finds CP000002
    // by its barcode 6902.
    Shop()
    {
        exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values ('T000001', null, '笔')"));
        addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 5, 0, QStringLiteral("6901"),
                 QStringLiteral("T000001"));
        addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"), 3, 0, QStringLiteral("6902"),
                 QStringLiteral("T000001"));
    }

    // The goods dialogs get the shop's recording dialogs along with the data module; the party
    // dialogs get only their records object. The null return is reached only for a value outside
    // the enum's listed members.
    std::unique_ptr<QDialog> open(Dialog which)
    {
        switch (which) {
        case Dialog::NewGoods:
            return std::make_unique<Tnew_cp_frm>(*dm, dialogs, QStringLiteral("T000001"));
        case Dialog::EditGoods:
            return std::make_unique<Tedit_cp_frm>(*dm, dialogs, QStringLiteral("CP000001"));
        case Dialog::NewCustomer:
            return std::make_unique<Tnew_kh_frm>(customers);
        case Dialog::NewStaff:
            return std::make_unique<Tnew_zy_frm>(staff);
        case Dialog::NewSupplier:
            return std::make_unique<Tnew_ghs_frm>(suppliers);
        }
        return nullptr;
    }
};

// Only a visible button counts, and the first match wins; returns null if none matches.
QPushButton *button(QWidget &screen, const QString &text)
{
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Shows the window, asks for activation and waits, since the focus checks need the window active.
// Returns false if it never becomes active.
bool showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}

Q_DECLARE_METATYPE(Dialog)

class tst_MasterdataKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once on the application before any test, so that Enter on a focused button reaches
    // that button in every dialog.
    void initTestCase() { EnterPressesButton::install(qApp); }

    void goodsDialogsOpenOnTheBarcode_data()
    {
        QTest::addColumn<Dialog>("which");
        QTest::newRow("新增产品资料") << Dialog::NewGoods;
        QTest::newRow("修改产品资料") << Dialog::EditGoods;
    }

    void goodsDialogsOpenOnTheBarcode()
    {
        QFETCH(Dialog, which);
        Shop shop;
        std::unique_ptr<QDialog> dialog = shop.open(which);
        // Both goods dialogs are used through GoodsDialog, whose barcodeEdit() both provide.
        auto *goods = static_cast<GoodsDialog *>(dialog.get());
        QVERIFY(showActive(*dialog));
        QCOMPARE(focused(), goods->barcodeEdit());
        // A barcode scanned at once is kept.
        goods->barcodeEdit()->clear();
        // Keys go to whatever has the focus, not to the barcode edit by name.
        QTest::keyClicks(focused(), QStringLiteral("6909"));
        QCOMPARE(goods->barcodeEdit()->text(), QStringLiteral("6909"));
    }

    void enterOnAFocusedButtonPressesItOnce_data()
    {
        QTest::addColumn<Dialog>("which");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        // Four dialogs times two keys times two buttons give 16 rows. 保存 on an empty form shows
        // only the dialog's name-required text and stays open; 放弃 closes with no message.
        const QList<std::tuple<const char *, Dialog, QString>> dialogs{
            {"goods", Dialog::NewGoods, QStringLiteral("产品名称不能为空")},
            {"customer", Dialog::NewCustomer, CustomerRecords::nameRequiredText()},
            {"staff", Dialog::NewStaff, StaffRecords::nameRequiredText()},
            {"supplier", Dialog::NewSupplier, SupplierRecords::nameRequiredText()}};
        for (const auto &[name, which, nameRequired] : dialogs) {
            for (const auto &[keyName, key] :
                 {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter}}) {
                QTest::addRow("%s, 保存, %s", name, keyName)
                    << which << QStringLiteral("保存") << int(key) << QStringList{nameRequired} << false;
                QTest::addRow("%s, 放弃, %s", name, keyName)
                    << which << QStringLiteral("放弃") << int(key) << QStringList() << true;
            }
        }
    }

    void enterOnAFocusedButtonPressesItOnce()
    {
        QFETCH(Dialog, which);
        QFETCH(QString, buttonText);
        QFETCH(int, key);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        Shop shop;
        std::unique_ptr<QDialog> dialog = shop.open(which);
        // The spy is set up before the dialog shows, so every finished signal is counted; exactly
        // one proves the button was pressed once.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        QVERIFY(showActive(*dialog));
        QPushButton *b = button(*dialog, buttonText);
        QVERIFY(b);
        b->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), b);
        // Keypad Enter is sent with KeypadModifier, as a real keypad key arrives.
        QTest::keyClick(b, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(shop.dialogs.texts_shown(), messages);
        QCOMPARE(finished.count(), closes ? 1 : 0);
        QCOMPARE(dialog->isVisible(), !closes);
    }

    void chooserOpensOnTheSearch_data()
    {
        QTest::addColumn<GoodsPurpose>("purpose");
        QTest::newRow("stock-in") << GoodsPurpose::Purchase;
        QTest::newRow("return to supplier") << GoodsPurpose::SupplierReturn;
    }

    void chooserOpensOnTheSearch()
    {
        QFETCH(GoodsPurpose, purpose);
        Shop shop;
        QStringList handed;
        Tchanpin_frm chooser(*shop.dm, shop.dialogs, purpose, [&handed](const GoodsRecord &g) {
            handed << g.code;
            return AfterChoice::CloseChooser;
        });
        QVERIFY(showActive(chooser));
        // For both purposes the chooser opens with the focus on the keyword search.
        QCOMPARE(focused(), chooser.keywordEdit());
        // Type, Enter to search, Tab to the list, Enter to choose: once.
        QTest::keyClicks(focused(), QStringLiteral("6902"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_COMPARE(chooser.grid()->rowCount(), 1);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), chooser.grid()->view());
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(handed, QStringList{QStringLiteral("CP000002")});
        QVERIFY(!chooser.isVisible());
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void chooserToolbarButtonsByEnter()
    {
        Shop shop;
        int handed = 0;
        Tchanpin_frm chooser(*shop.dm, shop.dialogs, GoodsPurpose::Purchase, [&handed](const GoodsRecord &) {
            ++handed;
            return AfterChoice::CloseChooser;
        });
        QSignalSpy finished(&chooser, &QDialog::finished);
        QVERIFY(showActive(chooser));
        // With row 0 selected, Enter on 删除 asks once, showing the code and name on two lines. The
        // recording dialogs answer No, so spinfo keeps both goods.
        chooser.setCurrentRow(0);
        QPushButton *remove = button(chooser, QStringLiteral("  删除  "));
        QVERIFY(remove);
        remove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(remove, Qt::Key_Return);   // asked once, answered No
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("CP000001\n铅笔")});
        QCOMPARE(shop.count(QStringLiteral("spinfo")), 2);
        QPushButton *close = button(chooser, QStringLiteral("退出"));
        close->setFocus(Qt::TabFocusReason);
        // Enter on 退出 finishes the chooser once with Rejected, and the handler was never called.
        QTest::keyClick(close, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        QCOMPARE(handed, 0);
    }
};

QTEST_MAIN(tst_MasterdataKeys)
#include "tst_masterdatakeys.moc"
