/*
 * Tests the goods editor against a throwaway shop database. Each test builds a GoodsShop fixture
 * with one leaf category, opens an editor for a new or a stored goods, fills a GoodsForm and calls
 * save. It then checks the SaveResult, the dialog texts the test dialogs recorded, and the rows in
 * spinfo, SpJianGe and chanpinpic. Extra prices go through the editor's ExtraPriceModel, and
 * pictures go through setChosenPicture or choosePicture followed by savePicture. For a new goods,
 * price rows and picture rows are written only by save, though picture files are copied at once;
 * discard drops whatever is pending.
 */
#include "data/DbError.h"
#include "masterdata/GoodsCatalog.h"
#include "masterdata/GoodsEditor.h"
#include "support/TestShop.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Registers GoodsField as a meta-type so it can be a QTest data column (the focus column of
// refusals_data) and be read back with QFETCH.
Q_DECLARE_METATYPE(GoodsField)

namespace {

// Kind text whose typed stock limits are stored as given; it is also the kind the new-goods form
// starts with, as insertStoresTheForm shows.
const QString kCounted = QStringLiteral("计库存产品");
// The other kind: for it, save stores zero for both limits whatever was typed, even text that is
// not a number.
const QString kNotCounted = QStringLiteral("不计库存产品");

// A shop with one leaf category T000001.
struct GoodsShop
{
    // Supplies the database (dm), the recording dialogs and a home folder; every test builds its
    // own GoodsShop, so nothing carries over between tests.
    TestShop shop;

    GoodsShop()
    {
        // T000001 is the parent category every new goods is filed under; categoryDeletedMeanwhile
        // deletes it to make save refuse.
        shop.exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values ('T000001', null, '笔')"));
    }

    std::unique_ptr<GoodsEditor> newGoods()
    {
        // The code of a new goods is drawn when the editor is made, so goods added afterwards can
        // take it first (see codeTakenMeanwhileIsDrawnAgain).
        return GoodsEditor::forNew(*shop.dm, shop.dialogs, QStringLiteral("T000001"));
    }
    std::unique_ptr<GoodsEditor> editGoods(const QString &code)
    {
        // An unknown or empty code gives a blank form whose save is refused (see
        // editOfUnknownCodeIsBlank).
        return GoodsEditor::forEdit(*shop.dm, shop.dialogs, code);
    }

    // A form as a user fills in the new-goods dialog.
    static GoodsForm filled(const GoodsEditor &editor, const QString &name = QStringLiteral("铅笔"))
    {
        // Starts from the editor's initial form, so the code, kind and defaults it filled in stay;
        // the top of 500 and bottom of 5 pass the integer checks for the counted kind.
        GoodsForm f = editor.initialForm();
        f.name = name;
        f.pinyin = QStringLiteral("qb");
        f.top = QStringLiteral("500");
        f.bottom = QStringLiteral("5");
        return f;
    }

    // The column name is put into the SQL text as is, so it must be a plain column name; only the
    // goods code is bound as a parameter.
    QVariant column(const QString &code, const QString &column) const
    {
        return shop.value(QStringLiteral("select %1 from spinfo where bianhao = :b").arg(column),
                          {{QStringLiteral("b"), code}});
    }

    // A picture file to choose, outside the pictures folder.
    QString sourcePicture(const QString &name, const QByteArray &content = "picture") const
    {
        // Source pictures go under home/camera, outside the home/chanpin folder the editor copies
        // into, so pictureFiles never lists a source file.
        const QString dir = shop.home() + QStringLiteral("/camera");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // pictureNeverOverwritesAnother passes "new" here to tell its copies apart from files that
        // hold "old".
        f.write(content);
        return path;
    }

    QStringList pictureFiles() const
    {
        // Lists only files, sorted by name, so expected lists must follow that order:
        // "CP000001_b.bmp" comes before "CP000001_笔.jpg". A missing folder gives an empty list.
        return QDir(shop.home() + QStringLiteral("/chanpin")).entryList(QDir::Files, QDir::Name);
    }
};

}

// QtTest runs the private slots in their declared order, and each slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class tst_GoodsEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // codes
    void newCode_data();
    void newCode();
    void codeTakenMeanwhileIsDrawnAgain();

    // saving a new goods
    void insertStoresTheForm();
    void refusals_data();
    void refusals();
    void blankBarcodeIsNeverADuplicate();
    void emptiedLimitsGetDefaults_data();
    void emptiedLimitsGetDefaults();
    void rateOfExactlyOneIsAccepted();
    void categoryDeletedMeanwhile();

    // editing
    void editFormShowsTheStoredGoods_data();
    void editFormShowsTheStoredGoods();
    void editAcceptsItsOwnBarcode();
    void editRefusesAnotherGoodsBarcode();
    void editKeepsKindCategoryAndPurchasePrice();
    void editStoresZeroLimitsForGoodsNotCounted();
    void editOfGoodsDeletedMeanwhile();
    void editOfUnknownCodeIsBlank();

    // extra prices
    void pricesSavedWithTheNewGoods();
    void priceWithoutPriceStopsTheSave();
    void pricesEditedWithTheGoods();
    void discardDropsPendingPrices();
    void failedPriceWriteLeavesNoGoods();
    void refusedExtraPriceIsTold();
    void priceText_data();
    void priceText();

    // pictures
    void picturesOfNewGoodsAreStoredWithIt();
    void discardRemovesPictureRowsAndFiles();
    void pictureNeverOverwritesAnother();
    void pictureRefusals_data();
    void pictureRefusals();
    void editPicturesAreStoredAtOnce();
};

// --- codes --------------------------------------------------------------------------

void tst_GoodsEditor::newCode_data()
{
    // The stored codes are added before the editor opens; expected is the code the editor must
    // draw.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty table") << QStringList{} << "CP000001";
    // The largest number wins, not the last inserted code or the row count: 40, 41 and 7 are
    // stored, so 41 + 1 gives CP000042.
    QTest::newRow("after CP000041") << QStringList{"CP000040", "CP000041", "CP000007"} << "CP000042";
    // XX000099 is ignored, so only codes with the CP prefix count: CP000003 leads to CP000004.
    QTest::newRow("other prefixes ignored") << QStringList{"CP000003", "XX000099"} << "CP000004";
}

void tst_GoodsEditor::newCode()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    GoodsShop s;
    // Each code is also used as the goods name; only the code matters here.
    for (const QString &c : stored)
        s.shop.addGoods(c, c);
    auto editor = s.newGoods();
    QCOMPARE(editor->code(), expected);
    // Before any save, the drawn code is both the editor's code and the code in its initial form.
    QCOMPARE(editor->initialForm().code, expected);
    GoodsForm f = GoodsShop::filled(*editor);
    // The save must store the row under the drawn code, which the name lookup on the next line
    // confirms.
    QVERIFY(editor->save(f).saved);
    QCOMPARE(s.column(expected, QStringLiteral("mingcheng")).toString(), QStringLiteral("铅笔"));
}

void tst_GoodsEditor::codeTakenMeanwhileIsDrawnAgain()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000041"), QStringLiteral("旧"));
    auto editor = s.newGoods();
    // One stored code, CP000041, so the draw gives CP000042.
    QCOMPARE(editor->code(), QStringLiteral("CP000042"));
    // Another till stores CP000042 while the dialog is open.
    s.shop.addGoods(QStringLiteral("CP000042"), QStringLiteral("别人的"));
    GoodsForm f = GoodsShop::filled(*editor);
    // save finds CP000042 taken, draws again and still succeeds, without showing a refusal.
    QVERIFY(editor->save(f).saved);
    QCOMPARE(editor->code(), QStringLiteral("CP000043"));
    // The new code is also written back into the caller's form, since save takes it by reference,
    // so the dialog shows the code actually stored.
    QCOMPARE(f.code, QStringLiteral("CP000043"));
    QCOMPARE(s.column(QStringLiteral("CP000043"), QStringLiteral("mingcheng")).toString(), QStringLiteral("铅笔"));
    // The other till's row keeps its own name; the retry never overwrote it.
    QCOMPARE(s.column(QStringLiteral("CP000042"), QStringLiteral("mingcheng")).toString(), QStringLiteral("别人的"));
}

// --- saving a new goods --------------------------------------------------------------

void tst_GoodsEditor::insertStoresTheForm()
{
    GoodsShop s;
    auto editor = s.newGoods();
    GoodsForm f = editor->initialForm();
    // Text fields carry surrounding spaces; the expected values below show that each one is
    // trimmed before storing.
    f.barcode = QStringLiteral(" 6901234 ");
    f.name = QStringLiteral(" 中性笔 ");
    f.pinyin = QStringLiteral(" zxb ");
    f.model = QStringLiteral(" GP-1 ");
    f.spec = QStringLiteral(" 0.5mm ");
    f.description = QStringLiteral(" 黑色 ");
    f.unit = QStringLiteral(" 支 ");
    f.top = QStringLiteral("300");
    f.bottom = QStringLiteral("10");
    // The discount goes to Discount. The commission is left at the initial form's value and is
    // stored in PosDiscount as 0.0.
    f.discount = QStringLiteral("0.15");
    f.referencePrice = QStringLiteral("2.5");
    f.remark = QStringLiteral(" 新品 ");
    QVERIFY(editor->save(f).saved);
    // A successful insert ends with an information dialog. The recorded entry starts with the
    // dialog kind, and the shown text follows the separators.
    QCOMPARE(s.shop.dialogs.last(), QStringLiteral("information||新增成功！"));
    // Nineteen columns are selected: the first eighteen are compared in the loop below, and
    // AvgPrice, at index 18, is checked on its own.
    QSqlQuery q = s.shop.dm->OpenQuery(QStringLiteral(
        "select bianhao,pbianhao,mingcheng,pinyin,xinghao,guige,miaoshu,jiliangdanwei,jinjia,cankaoshoujia,beizhu,"
        "tiaoxingma,kucun,cptype,bottom2,top2,PosDiscount,Discount,AvgPrice from spinfo"));
    QVERIFY(q.next());
    // A new goods starts with purchase price (jinjia) 0 and stock (kucun) 0. Its kind is the
    // initial form's kCounted, and bottom2 is 10 and top2 is 300 from the form.
    const QVariantList expected{QStringLiteral("CP000001"),
                                QStringLiteral("T000001"),
                                QStringLiteral("中性笔"),
                                QStringLiteral("zxb"),
                                QStringLiteral("GP-1"),
                                QStringLiteral("0.5mm"),
                                QStringLiteral("黑色"),
                                QStringLiteral("支"),
                                0.0,
                                2.5,
                                QStringLiteral("新品"),
                                QStringLiteral("6901234"),
                                0.0,
                                kCounted,
                                10,
                                300,
                                0.0,
                                0.15};
    // Comparing through toString lets text and numbers be checked in one loop.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(q.value(i).toString(), expected.at(i).toString());
    QVERIFY(q.value(18).isNull());
    // Exactly one goods row was written.
    QVERIFY(!q.next());
}

// Each row sets one form field to text. message is the only dialog text expected, and focus is the
// field the SaveResult points at.
void tst_GoodsEditor::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<GoodsField>("focus");
    QTest::newRow("empty name") << "name"
                                << "   "
                                << "产品名称不能为空" << GoodsField::Name;
    // Commission and discount share the upper bound of 1 and the same message; the bound itself is
    // accepted (see rateOfExactlyOneIsAccepted).
    QTest::newRow("commission above 1") << "commission"
                                        << "1.01"
                                        << "折扣不能大于 1" << GoodsField::Commission;
    QTest::newRow("discount above 1") << "discount"
                                      << "1.5"
                                      << "折扣不能大于 1" << GoodsField::Discount;
    // The bracketed form is read as a negative number, so it is refused as below 0 rather than as
    // not a number.
    QTest::newRow("negative discount") << "discount"
                                       << "(0.10)"
                                       << "折扣不能小于 0" << GoodsField::Discount;
    QTest::newRow("discount not a number") << "discount"
                                           << "1.2.3"
                                           << "“1.2.3”不是有效的数值！" << GoodsField::Discount;
    // The barcode is trimmed before the duplicate check, so " 690001 " matches the stored 690001.
    // For a new goods the focus goes to Name, and both focus and wording differ from the edit case
    // in editRefusesAnotherGoodsBarcode.
    QTest::newRow("barcode on file") << "barcode"
                                     << " 690001 "
                                     << "条形码（自定义编码）已经使用,请改用其它编码!" << GoodsField::Name;
    // An emptied reference price is refused as not a number, whereas emptied limits get defaults
    // (see emptiedLimitsGetDefaults).
    QTest::newRow("emptied reference price") << "referencePrice"
                                             << ""
                                             << "“”不是有效的数值！" << GoodsField::ReferencePrice;
    QTest::newRow("reference price not a number") << "referencePrice"
                                                  << "1..2"
                                                  << "“1..2”不是有效的数值！" << GoodsField::ReferencePrice;
    // Limits must be plain integers: "12.5", "." and "+5" are all refused, so a leading plus sign
    // is not accepted.
    QTest::newRow("upper limit with a fraction") << "top"
                                                 << "12.5"
                                                 << "“12.5”不是有效的整数！" << GoodsField::Top;
    QTest::newRow("lower limit not a number") << "bottom"
                                              << "."
                                              << "“.”不是有效的整数！" << GoodsField::Bottom;
    // Limits are capped at 1,000,000; the refusal names the cap instead of reporting overflow.
    QTest::newRow("lower limit too big") << "bottom"
                                         << "99999999999"
                                         << "数值太大，不能超过 1,000,000。" << GoodsField::Bottom;
    QTest::newRow("upper limit with a sign") << "top"
                                             << "+5"
                                             << "“+5”不是有效的整数！" << GoodsField::Top;
    // Only a decimal point is accepted, so "1,5" is not a number here.
    QTest::newRow("reference price with a decimal comma") << "referencePrice"
                                                          << "1,5"
                                                          << "“1,5”不是有效的数值！" << GoodsField::ReferencePrice;
    // Money values are capped at 99,999,999.9999, so 100000000 is refused.
    QTest::newRow("reference price too big") << "referencePrice"
                                             << "100000000"
                                             << "数值太大，不能超过 99,999,999.9999。" << GoodsField::ReferencePrice;
    // At most four decimals are allowed; 0.12345 has five.
    QTest::newRow("discount with five decimals") << "discount"
                                                 << "0.12345"
                                                 << "小数不能超过 4 位。" << GoodsField::Discount;
}

void tst_GoodsEditor::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(GoodsField, focus);
    GoodsShop s;
    // This existing goods gives the duplicate row its barcode 690001. It is also why a refused
    // save must leave exactly one spinfo row.
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("已有"), 0, 0, QStringLiteral("690001"));
    auto editor = s.newGoods();
    GoodsForm f = GoodsShop::filled(*editor);
    // Maps the row's field name to the form member; any name not listed falls through to bottom.
    QString *target = field == "name" ? &f.name
        : field == "commission"       ? &f.commission
        : field == "discount"         ? &f.discount
        : field == "barcode"          ? &f.barcode
        : field == "referencePrice"   ? &f.referencePrice
        : field == "top"              ? &f.top
                                      : &f.bottom;
    *target = text;
    const GoodsEditor::SaveResult result = editor->save(f);
    QVERIFY(!result.saved);
    QCOMPARE(result.focus, focus);
    // Each refusal shows exactly one dialog and nothing else.
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 1);
}

void tst_GoodsEditor::blankBarcodeIsNeverADuplicate()
{
    GoodsShop s;
    // Empty and all-space barcodes. Each pass opens a fresh editor, so the goods get CP000001 to
    // CP000003.
    for (const QString &barcode : {QStringLiteral(""), QStringLiteral("   "), QStringLiteral(" ")}) {
        auto editor = s.newGoods();
        GoodsForm f = GoodsShop::filled(*editor);
        f.barcode = barcode;
        QVERIFY(editor->save(f).saved);
    }
    // All three are stored as '' after trimming, and an empty barcode is never checked for
    // duplicates.
    QCOMPARE(s.shop.count(QStringLiteral("spinfo"), QStringLiteral("tiaoxingma = ''")), 3);
    // And the edit dialog takes a blank barcode beside other blank ones.
    auto editor = s.editGoods(QStringLiteral("CP000002"));
    GoodsForm f = editor->initialForm();
    f.barcode = QStringLiteral("  ");
    QVERIFY(editor->save(f).saved);
}

void tst_GoodsEditor::emptiedLimitsGetDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<int>("storedTop");
    QTest::addColumn<int>("storedBottom");
    // A single space counts as empty: the limit is trimmed before a default is chosen. An empty
    // top defaults to 1000000 and an empty bottom to 0.
    QTest::newRow("both emptied") << kCounted << ""
                                  << " " << 1000000 << 0;
    QTest::newRow("upper emptied") << kCounted << ""
                                   << "7" << 1000000 << 7;
    QTest::newRow("lower emptied") << kCounted << "80"
                                   << "" << 80 << 0;
    // For goods not counted, typed limits of 80 and 7 are still stored as 0 and 0.
    QTest::newRow("not counted, typed") << kNotCounted << "80"
                                        << "7" << 0 << 0;
    QTest::newRow("not counted, emptied") << kNotCounted << ""
                                          << "" << 0 << 0;
    // Text that would be refused for counted goods is not validated at all for this kind.
    QTest::newRow("not counted, anything typed") << kNotCounted << "x1"
                                                 << "." << 0 << 0;
}

void tst_GoodsEditor::emptiedLimitsGetDefaults()
{
    QFETCH(QString, kind);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(int, storedTop);
    QFETCH(int, storedBottom);
    GoodsShop s;
    auto editor = s.newGoods();
    GoodsForm f = GoodsShop::filled(*editor);
    f.kind = kind;
    f.top = top;
    f.bottom = bottom;
    QVERIFY(editor->save(f).saved);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("top2")).toInt(), storedTop);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("bottom2")).toInt(), storedBottom);
    // For a new goods the form's kind is stored; an edit keeps the stored kind (see
    // editKeepsKindCategoryAndPurchasePrice).
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("cptype")).toString(), kind);
    // The dialog shows the defaults it took.
    if (top.trimmed().isEmpty())
        QCOMPARE(f.top, QStringLiteral("1000000"));
    if (bottom.trimmed().isEmpty())
        QCOMPARE(f.bottom, QStringLiteral("0"));
}

void tst_GoodsEditor::rateOfExactlyOneIsAccepted()
{
    GoodsShop s;
    auto editor = s.newGoods();
    GoodsForm f = GoodsShop::filled(*editor);
    // The bound of 1 is inclusive for both rates, and "1.00" reads as 1.
    f.discount = QStringLiteral("1");
    f.commission = QStringLiteral("1.00");
    QVERIFY(editor->save(f).saved);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("Discount")).toDouble(), 1.0);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("PosDiscount")).toDouble(), 1.0);
}

void tst_GoodsEditor::categoryDeletedMeanwhile()
{
    GoodsShop s;
    auto editor = s.newGoods();
    // The category is deleted after the editor opened, so save has to check that it still exists
    // at save time, not only when the editor was made.
    s.shop.exec(QStringLiteral("delete from sptype"));
    GoodsForm f = GoodsShop::filled(*editor);
    QVERIFY(!editor->save(f).saved);
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{QStringLiteral("该分类已经不存在！")});
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 0);
}

// --- editing -----------------------------------------------------------------------

void tst_GoodsEditor::editFormShowsTheStoredGoods_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    // Counted goods show their stored limits, 120 and 3, in the form.
    QTest::newRow("stock counted") << kCounted << "120"
                                   << "3";
    // For goods not counted the form leaves both limits empty, even though the row stores 120 and
    // 3.
    QTest::newRow("stock not counted: limits left empty") << kNotCounted << ""
                                                          << "";
}

void tst_GoodsEditor::editFormShowsTheStoredGoods()
{
    QFETCH(QString, kind);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    GoodsShop s;
    // The row is inserted directly so every shown value is known; the kind is bound as :k.
    s.shop.exec(
        QStringLiteral(
            "insert into spinfo (bianhao,pbianhao,mingcheng,pinyin,tiaoxingma,xinghao,guige,miaoshu,"
            "jiliangdanwei,jinjia,cankaoshoujia,beizhu,kucun,cptype,bottom2,top2,PosDiscount,Discount)"
            " values ('CP000009','T000001','钢笔','abc','69','M1','F','蓝','支',3,12.5,'备',4,:k,3,120,0.125,0.2)"),
        {{QStringLiteral("k"), kind}});
    auto editor = s.editGoods(QStringLiteral("CP000009"));
    const GoodsForm &f = editor->initialForm();
    QCOMPARE(f.code, QStringLiteral("CP000009"));
    QCOMPARE(f.name, QStringLiteral("钢笔"));
    QCOMPARE(f.pinyin, QStringLiteral("abc"));
    QCOMPARE(f.barcode, QStringLiteral("69"));
    // Purchase price 3 shows as "3" and reference price 12.5 as "12.5".
    QCOMPARE(f.purchasePrice, QStringLiteral("3"));
    QCOMPARE(f.referencePrice, QStringLiteral("12.5"));
    // Commission 0.125 keeps its three decimals, while discount 0.2 shows as "0.20", so the two
    // rates are formatted differently.
    QCOMPARE(f.commission, QStringLiteral("0.125"));
    QCOMPARE(f.discount, QStringLiteral("0.20"));
    QCOMPARE(f.kind, kind);
    QCOMPARE(f.top, top);
    QCOMPARE(f.bottom, bottom);
}

void tst_GoodsEditor::editAcceptsItsOwnBarcode()
{
    GoodsShop s;
    // The barcode belongs to the goods being edited, so the duplicate check must leave out the
    // goods' own code.
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 0, 0, QStringLiteral("690001"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    GoodsForm f = editor->initialForm();
    f.name = QStringLiteral("铅笔HB");
    QVERIFY(editor->save(f).saved);
    // An edit ends with its own information text, which differs from the insert text.
    QCOMPARE(s.shop.dialogs.last(), QStringLiteral("information||修改成功！"));
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("mingcheng")).toString(), QStringLiteral("铅笔HB"));
}

void tst_GoodsEditor::editRefusesAnotherGoodsBarcode()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"), 0, 0, QStringLiteral("690001"));
    s.shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"), 0, 0, QStringLiteral("690002"));
    auto editor = s.editGoods(QStringLiteral("CP000002"));
    GoodsForm f = editor->initialForm();
    // The trailing space is trimmed, so this matches CP000001's barcode.
    f.barcode = QStringLiteral("690001 ");
    const GoodsEditor::SaveResult result = editor->save(f);
    QVERIFY(!result.saved);
    // On edit the focus goes to Barcode, and the message has a space after the comma, unlike the
    // insert refusal.
    QCOMPARE(result.focus, GoodsField::Barcode);
    QCOMPARE(s.shop.dialogs.texts_shown(),
             QStringList{QStringLiteral("条形码（自定义编码）已经使用, 请使用其它编码!")});
    // The refused save leaves the stored barcode as it was.
    QCOMPARE(s.column(QStringLiteral("CP000002"), QStringLiteral("tiaoxingma")).toString(), QStringLiteral("690002"));
}

void tst_GoodsEditor::editKeepsKindCategoryAndPurchasePrice()
{
    GoodsShop s;
    // Stored values with purchase price 1.75, stock 8 and limits 100 and 2, so any change made by
    // save would show.
    s.shop.exec(QStringLiteral("insert into spinfo (bianhao,pbianhao,mingcheng,cptype,jinjia,kucun,top2,bottom2)"
                               " values ('CP000001','T000001','铅笔','计库存产品',1.75,8,100,2)"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    GoodsForm f = editor->initialForm();
    f.kind = kNotCounted;   // the kind box is read-only; a changed text is ignored
    f.name = QStringLiteral("铅笔2B");
    QVERIFY(editor->save(f).saved);
    // Kind, category, purchase price and stock all stay as stored, and top2 stays 100 because the
    // kind is still counted.
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("cptype")).toString(), kCounted);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("pbianhao")).toString(), QStringLiteral("T000001"));
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("jinjia")).toDouble(), 1.75);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("kucun")).toDouble(), 8.0);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("top2")).toInt(), 100);
}

void tst_GoodsEditor::editStoresZeroLimitsForGoodsNotCounted()
{
    GoodsShop s;
    // A goods not counted that has non-zero limits stored, 50 and 5.
    s.shop.exec(QStringLiteral("insert into spinfo (bianhao,pbianhao,mingcheng,cptype,top2,bottom2)"
                               " values ('CP000001','T000001','服务费','不计库存产品',50,5)"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    GoodsForm f = editor->initialForm();
    // The typed 900 is ignored for this kind.
    f.top = QStringLiteral("900");
    QVERIFY(editor->save(f).saved);
    // The edit overwrites the stored 50 and 5 with zeros, as an insert would.
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("top2")).toInt(), 0);
    QCOMPARE(s.column(QStringLiteral("CP000001"), QStringLiteral("bottom2")).toInt(), 0);
}

void tst_GoodsEditor::editOfGoodsDeletedMeanwhile()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    // The row is deleted while the editor is open, so save must check that the goods still exists.
    s.shop.exec(QStringLiteral("delete from spinfo"));
    GoodsForm f = editor->initialForm();
    const GoodsEditor::SaveResult result = editor->save(f);
    QVERIFY(!result.saved);
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{QStringLiteral("该产品已经不存在！")});
    // The refused save does not recreate the deleted row.
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 0);
}

void tst_GoodsEditor::editOfUnknownCodeIsBlank()
{
    GoodsShop s;
    // An empty code finds no row, so the initial form is blank.
    auto editor = s.editGoods(QString());
    QCOMPARE(editor->initialForm().name, QString());
    GoodsForm f = editor->initialForm();
    f.name = QStringLiteral("x");
    // The prices are set to 0 so the number checks pass; the save is still refused because no
    // goods was loaded, and nothing is inserted.
    f.purchasePrice = f.referencePrice = QStringLiteral("0");
    QVERIFY(!editor->save(f).saved);
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 0);
}

// --- extra prices -----------------------------------------------------------------------

void tst_GoodsEditor::pricesSavedWithTheNewGoods()
{
    GoodsShop s;
    auto editor = s.newGoods();
    // Loads the price rows into the model; for a new goods there are none to load.
    editor->showPrices();
    ExtraPriceModel &prices = editor->prices();
    // With -1 there is no current row to check, so a first row is added and its index is returned.
    int row = editor->addPriceRow(-1);
    QVERIFY(prices.setData(prices.index(row, ExtraPriceModel::Price), QStringLiteral("9.5")));
    QVERIFY(prices.setData(prices.index(row, ExtraPriceModel::Notes), QStringLiteral("批发")));
    // Passing the current row posts it first; it has a price, so a second row is added after it.
    // With no price, -1 comes back (see priceWithoutPriceStopsTheSave).
    row = editor->addPriceRow(row);
    QVERIFY(prices.setData(prices.index(row, ExtraPriceModel::Price), QStringLiteral("8")));
    // Nothing is written before the goods is saved.
    QCOMPARE(s.shop.count(QStringLiteral("SpJianGe")), 0);
    GoodsForm f = GoodsShop::filled(*editor);
    QVERIFY(editor->save(f).saved);
    // ID order follows insertion order. GoodsID holds the code drawn at save.
    QSqlQuery q = s.shop.dm->OpenQuery(QStringLiteral("select GoodsID, price, Notes from SpJianGe order by ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("CP000001"));
    QCOMPARE(q.value(1).toDouble(), 9.5);
    QCOMPARE(q.value(2).toString(), QStringLiteral("批发"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toDouble(), 8.0);
    QVERIFY(!q.next());
}

void tst_GoodsEditor::priceWithoutPriceStopsTheSave()
{
    GoodsShop s;
    auto editor = s.newGoods();
    const int row = editor->addPriceRow(-1);
    // Only notes are set, so this row has no price.
    editor->prices().setData(editor->prices().index(row, ExtraPriceModel::Notes), QStringLiteral("零售"));
    // Posting the row, or adding another after it, is refused.
    QVERIFY(!editor->postPriceRow(row));
    // The add is refused and no second row appears.
    QCOMPARE(editor->addPriceRow(row), -1);
    QCOMPARE(editor->prices().rowCount(), 1);
    GoodsForm f = GoodsShop::filled(*editor);
    const GoodsEditor::SaveResult result = editor->save(f);
    QVERIFY(!result.saved);
    QCOMPARE(result.focus, GoodsField::Prices);
    // Three identical messages appear: one each from postPriceRow, addPriceRow and save.
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList(3, QStringLiteral("价格不能为空")));
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 0);
    // The price check stops save before anything is written, so there is neither goods nor price.
    QCOMPARE(s.shop.count(QStringLiteral("SpJianGe")), 0);
}

void tst_GoodsEditor::pricesEditedWithTheGoods()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"));
    s.shop.addGoods(QStringLiteral("CP000002"), QStringLiteral("钢笔"));
    // CP000002's price row must survive edits to CP000001's prices.
    s.shop.exec(QStringLiteral("insert into SpJianGe (GoodsID, price, Notes) values"
                               " ('CP000001', 1, 'a'), ('CP000001', 2, 'b'), ('CP000002', 7, 'other')"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    editor->showPrices();
    ExtraPriceModel &prices = editor->prices();
    // Only CP000001's two rows are loaded.
    QCOMPARE(prices.rowCount(), 2);
    prices.setData(prices.index(0, ExtraPriceModel::Price), QStringLiteral("1.25"));
    // Deletes row 1 ("b"); the new row is then added after row 0.
    editor->deletePriceRow(1);
    const int row = editor->addPriceRow(0);
    prices.setData(prices.index(row, ExtraPriceModel::Price), QStringLiteral("3"));
    // The form is unchanged; the save still writes the pending price changes.
    GoodsForm f = editor->initialForm();
    QVERIFY(editor->save(f).saved);
    // Row "a" is updated in place and keeps its ID, so it stays first. Row "b" is gone, and the
    // new price 3 with empty notes is appended after the other goods' row. Rows are joined with
    // newlines.
    QCOMPARE(s.shop.dm->ColumnValueList(QStringLiteral("price || '/' || Notes"), QStringLiteral("SpJianGe"),
                                        QStringLiteral("order by ID"), false),
             QStringLiteral("1.25/a\n7.0/other\n3.0/"));
}

void tst_GoodsEditor::discardDropsPendingPrices()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    const int row = editor->addPriceRow(-1);
    editor->prices().setData(editor->prices().index(row, ExtraPriceModel::Price), QStringLiteral("3"));
    // Discarding the edit means the pending row is never written.
    editor->discard();
    QCOMPARE(s.shop.count(QStringLiteral("SpJianGe")), 0);
}

void tst_GoodsEditor::failedPriceWriteLeavesNoGoods()
{
    GoodsShop s;
    auto editor = s.newGoods();
    const int row = editor->addPriceRow(-1);
    editor->prices().setData(editor->prices().index(row, ExtraPriceModel::Price), QStringLiteral("3"));
    // Dropping the table makes the price write fail after the goods itself was written.
    s.shop.exec(QStringLiteral("drop table SpJianGe"));
    GoodsForm f = GoodsShop::filled(*editor);
    QVERIFY(!editor->save(f).saved);
    // The error dialog text is the prefix followed by the database's message.
    QVERIFY(s.shop.dialogs.last().startsWith(QStringLiteral("error||发生错误: ")));
    // No goods row remains, so the goods row and its prices are kept or lost together.
    QCOMPARE(s.shop.count(QStringLiteral("spinfo")), 0);
}

void tst_GoodsEditor::priceText_data()
{
    // typed is set into the Price column, and shown is what data then returns; an empty shown
    // means the text was refused and the cell stayed empty.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Whole numbers and fractions are shown with two decimals: 12 becomes 12.00 and .5 becomes
    // 0.50.
    QTest::newRow("whole") << "12"
                           << "12.00";
    QTest::newRow("fraction") << ".5"
                              << "0.50";
    // Four decimals are kept as typed; five are refused.
    QTest::newRow("four decimals") << "1.2345"
                                   << "1.2345";
    QTest::newRow("five decimals") << "1.23456"
                                   << "";
    QTest::newRow("not a price") << "1.2.3"
                                 << "";
    QTest::newRow("decimal comma") << "1,5"
                                   << "";
    QTest::newRow("too big") << "100000000"
                             << "";
    // Negative prices are refused, as is an empty price.
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_GoodsEditor::refusedExtraPriceIsTold()
{
    GoodsShop s;
    auto editor = s.newGoods();
    // The first row added to an empty model is row 0.
    QCOMPARE(editor->addPriceRow(-1), 0);
    ExtraPriceModel &prices = editor->prices();
    // A refused text makes setData return false and shows one message each.
    QVERIFY(!prices.setData(prices.index(0, ExtraPriceModel::Price), QStringLiteral("1,5")));
    QVERIFY(!prices.setData(prices.index(0, ExtraPriceModel::Price), QStringLiteral("123456789")));
    // Surrounding spaces are trimmed, and the cap itself is accepted.
    QVERIFY(prices.setData(prices.index(0, ExtraPriceModel::Price), QStringLiteral(" 99999999.9999 ")));
    QCOMPARE(
        s.shop.dialogs.texts_shown(),
        (QStringList{QStringLiteral("“1,5”不是有效的数值！"), QStringLiteral("数值太大，不能超过 99,999,999.9999。")}));
    // A value that already has four decimals is shown without padding.
    QCOMPARE(prices.data(prices.index(0, ExtraPriceModel::Price)).toString(), QStringLiteral("99999999.9999"));
}

void tst_GoodsEditor::priceText()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The model is used on its own, with no editor or database; startEmpty prepares it before
    // addRow.
    ExtraPriceModel prices;
    prices.startEmpty();
    prices.addRow();
    prices.setData(prices.index(0, ExtraPriceModel::Price), typed);
    QCOMPARE(prices.data(prices.index(0, ExtraPriceModel::Price)).toString(), shown);
    // hasPrice is true exactly when a price is shown, so a row with refused text counts as having
    // no price.
    QCOMPARE(prices.hasPrice(0), !shown.isEmpty());
}

// --- pictures --------------------------------------------------------------------------

void tst_GoodsEditor::picturesOfNewGoodsAreStoredWithIt()
{
    GoodsShop s;
    auto editor = s.newGoods();
    // savePicture copies the chosen file into home/chanpin under the code, an underscore and the
    // source name.
    editor->setChosenPicture(s.sourcePicture(QStringLiteral("笔.jpg")));
    QVERIFY(editor->savePicture());
    editor->setChosenPicture(s.sourcePicture(QStringLiteral("b.bmp")));
    QVERIFY(editor->savePicture());
    // Each successful copy shows its own success message.
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList(2, QStringLiteral("产品图片保存成功！")));
    QCOMPARE(editor->pictures().size(), 2);
    QVERIFY(!editor->picturePath(0).isEmpty());
    QCOMPARE(s.pictureFiles(), (QStringList{QStringLiteral("CP000001_b.bmp"), QStringLiteral("CP000001_笔.jpg")}));
    // For a new goods no picture rows exist before the goods is saved.
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 0);
    GoodsForm f = GoodsShop::filled(*editor);
    QVERIFY(editor->save(f).saved);
    // The rows follow the save order (笔.jpg before b.bmp), whereas the folder listing is sorted by
    // name.
    QCOMPARE(s.shop.dm->ColumnValueList(QStringLiteral("bianhao || ':' || pic"), QStringLiteral("chanpinpic"),
                                        QStringLiteral("order by [编号]"), false),
             QStringLiteral("CP000001:CP000001_笔.jpg\nCP000001:CP000001_b.bmp"));
}

void tst_GoodsEditor::discardRemovesPictureRowsAndFiles()
{
    GoodsShop s;
    // A row left under the code by an interrupted session goes too.
    s.shop.exec(QStringLiteral("insert into chanpinpic (bianhao, pic) values ('CP000001', 'old.jpg')"));
    // Another goods' picture row must survive the discard.
    s.shop.exec(QStringLiteral("insert into chanpinpic (bianhao, pic) values ('CP000009', 'keep.jpg')"));
    auto editor = s.newGoods();
    editor->setChosenPicture(s.sourcePicture(QStringLiteral("a.jpg")));
    QVERIFY(editor->savePicture());
    editor->setChosenPicture(s.sourcePicture(QStringLiteral("b.jpg")));
    QVERIFY(editor->savePicture());
    QCOMPARE(s.pictureFiles().size(), 2);
    // Discard deletes the files this editor copied and every chanpinpic row under the drawn code,
    // including the leftover one.
    editor->discard();
    QCOMPARE(s.pictureFiles(), QStringList{});
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic"), QStringLiteral("bianhao = 'CP000001'")), 0);
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 1);
}

void tst_GoodsEditor::pictureNeverOverwritesAnother()
{
    GoodsShop s;
    // The content "new" tells the copies apart from the existing files, which hold "old".
    const QString source = s.sourcePicture(QStringLiteral("a.jpg"), "new");
    // Another goods' picture of the same name, and one of this goods.
    QDir().mkpath(s.shop.home() + QStringLiteral("/chanpin"));
    // a.jpg belongs to no CP000001 copy, and CP000001_a.jpg already holds the name the first copy
    // would take.
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("CP000001_a.jpg")}) {
        QFile f(s.shop.home() + QStringLiteral("/chanpin/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    auto editor = s.newGoods();
    editor->setChosenPicture(source);
    QVERIFY(editor->savePicture());
    // Both copies get a numbered suffix before the extension: the first becomes _2 because the
    // plain name is taken, and the second becomes _3.
    QVERIFY(editor->savePicture());
    QCOMPARE(s.pictureFiles(),
             (QStringList{QStringLiteral("CP000001_a.jpg"), QStringLiteral("CP000001_a_2.jpg"),
                          QStringLiteral("CP000001_a_3.jpg"), QStringLiteral("a.jpg")}));
    // The pre-existing files still hold "old", so no copy overwrote them.
    for (const QString &name : {QStringLiteral("a.jpg"), QStringLiteral("CP000001_a.jpg")}) {
        QFile f(s.shop.home() + QStringLiteral("/chanpin/") + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }
    // Discarding removes only this dialog's copies.
    editor->discard();
    // Only the _2 and _3 copies go; the earlier CP000001_a.jpg stays.
    QCOMPARE(s.pictureFiles(), (QStringList{QStringLiteral("CP000001_a.jpg"), QStringLiteral("a.jpg")}));
}

void tst_GoodsEditor::pictureRefusals_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    // A new-goods editor and an edit editor use different messages when nothing is chosen.
    QTest::newRow("new, nothing chosen") << false << ""
                                         << "您还没有选择图片！";
    QTest::newRow("edit, nothing chosen") << true << ""
                                          << "请选择产品图片";
    // A source that does not exist is reported as a copy error.
    QTest::newRow("file gone") << false << "/nonexistent/x.jpg"
                               << "在拷贝文件时出错，请重新试一边！";
}

void tst_GoodsEditor::pictureRefusals()
{
    QFETCH(bool, edit);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"));
    auto editor = edit ? s.editGoods(QStringLiteral("CP000001")) : s.newGoods();
    editor->setChosenPicture(chosen);
    QVERIFY(!editor->savePicture());
    QCOMPARE(s.shop.dialogs.texts_shown(), QStringList{message});
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 0);
    // Nothing to delete and nothing to show.
    s.shop.dialogs.shown.clear();
    // With no pictures, deleting index 0 fails and an empty path shows nothing; each case shows
    // its own message.
    QVERIFY(!editor->deletePicture(0));
    QVERIFY(editor->pictureToView(QString()).isEmpty());
    QCOMPARE(s.shop.dialogs.texts_shown(),
             (QStringList{QStringLiteral("没有图片可以删除"), QStringLiteral("没有可以显示的图片")}));
}

void tst_GoodsEditor::editPicturesAreStoredAtOnce()
{
    GoodsShop s;
    s.shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("铅笔"));
    auto editor = s.editGoods(QStringLiteral("CP000001"));
    // Reads the stored picture rows for the goods; there are none yet.
    editor->loadPictures();
    QCOMPARE(editor->pictures().size(), 0);
    // The file dialog gives the picture.
    s.shop.dialogs.files.enqueue(s.sourcePicture(QStringLiteral("x.jpg")));
    QVERIFY(!editor->choosePicture().isEmpty());
    QVERIFY(editor->savePicture());
    // When editing, the picture row is stored at once, with no save of the goods.
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic"), QStringLiteral("bianhao = 'CP000001'")), 1);
    QCOMPARE(editor->pictures().size(), 1);
    const QString shown = editor->picturePath(0);
    QVERIFY(shown.endsWith(QStringLiteral("/chanpin/CP000001_x.jpg")));
    // An existing picture path is returned unchanged for viewing.
    QCOMPARE(editor->pictureToView(shown), shown);
    // Discarding the edit keeps stored pictures; deleting a row keeps its file.
    editor->discard();
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 1);
    // Deleting a picture removes its row but leaves the copied file in the folder.
    QVERIFY(editor->deletePicture(0));
    QCOMPARE(s.shop.count(QStringLiteral("chanpinpic")), 0);
    QCOMPARE(s.pictureFiles(), QStringList{QStringLiteral("CP000001_x.jpg")});
}

// Runs the tests with a non-GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_GoodsEditor)
#include "tst_goodseditor.moc"
