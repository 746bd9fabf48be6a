/*
 * Checks that goods and customer searches find a name both by the quick code filed in pinyin and
 * by the initials of other readings of its polyphonic characters. Stored-code matches are listed
 * before other-reading matches. The addGoods helper files four goods numbered CP000001 upward in
 * the order of its names array, each with the code PinyinInitials gives, and the listed() helpers
 * turn a GoodsListModel or PosGoodsSearch into its row codes in display order. Each test builds
 * its own TestShop, so no state passes between tests. GoodsSearchIndex is also checked directly
 * for found counts and for a memory bound, and the customer chooser is driven by typing and
 * Return.
 */
#include "masterdata/PartyFixture.h"
#include "masterdata/CustomerRecords.h"
#include "masterdata/GoodsListModel.h"
#include "masterdata/GoodsSearchIndex.h"
#include "masterdata/ui/Tkehu_select_frm.h"
#include "pos/PosGoodsSearch.h"
#include "support/TestShop.h"
#include "util/PolyphoneCodes.h"
#include "util/THzSpell.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Goods whose code order puts the polyphones first, so an order that puts
// the stored-code matches first shows. The stored quick codes are what the
// program files: 彩纹胶带 is "cwjd", 长尾夹 "zwj" (also said cháng: "cwj").
void addGoods(const TestShop &shop)
{
    const QString names[] = {QStringLiteral("长尾夹"), QStringLiteral("彩纹胶带"), QStringLiteral("调色盘"),
                             QStringLiteral("圆珠笔")};
    int n = 0;
    for (const QString &name : names) {
        // arg(++n, 6, 10, '0') pads to six digits, so the first name becomes CP000001 and the
        // fourth CP000004; code order therefore follows the array.
        const QString code = QStringLiteral("CP%1").arg(++n, 6, 10, QLatin1Char('0'));
        shop.addGoods(code, name);
        // Files the program's own initials; storedCodesStayAsFiled shows they come out as zwj,
        // cwjd, tsp and yzb.
        shop.exec(QStringLiteral("update spinfo set pinyin = :p where bianhao = :b"),
                  {{QStringLiteral("p"), shop.dm->PinyinInitials(name)}, {QStringLiteral("b"), code}});
    }
}

QStringList listed(const GoodsListModel &list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.code(r);
    return out;
}

QStringList listed(const PosGoodsSearch &search)
{
    QStringList out;
    for (int r = 0; r < search.rowCount(); ++r)
        out << search.code(r);
    return out;
}

}

class tst_PolyphoneSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goodsSearches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // cwj is a prefix of CP000002's stored cwjd, while CP000001 matches only through the cháng
        // reading, so the stored match comes first even though CP000001 sorts earlier by code.
        QTest::newRow("other reading, after the stored code") << "cwj" << QStringList{"CP000002", "CP000001"};
        QTest::newRow("stored code") << "zwj" << QStringList{"CP000001"};
        QTest::newRow("diào") << "dsp" << QStringList{"CP000003"};
        // Upper-case input still finds the stored tsp, so the match ignores case.
        QTest::newRow("tiáo") << "TSP" << QStringList{"CP000003"};
        QTest::newRow("no polyphone: its one code") << "yzb" << QStringList{"CP000004"};
        // sp is a prefix of neither tsp nor dsp, so this row needs a match inside a code.
        QTest::newRow("part of an other code") << "sp" << QStringList{"CP000003"};
    }
    // The goods list (and so the choosers built on it) and the till.
    void goodsSearches()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestShop shop;
        addGoods(shop);

        GoodsListModel list(*shop.dm);
        list.refresh();
        list.setKeywordFilter(typed);
        // Setting a keyword must switch the model into its Keyword filter before the rows are
        // compared.
        QCOMPARE(list.filter(), GoodsListModel::Filter::Keyword);
        QCOMPARE(listed(list), codes);

        PosGoodsSearch till(*shop.dm, shop.dialogs);
        // buildStep is called until it returns true, so the till's index is complete before the
        // keyword is set.
        while (!till.buildStep()) {}
        till.setKeyword(typed);
        QCOMPARE(listed(till), codes);
        // Neither search may raise a dialog.
        QVERIFY(shop.dialogs.shown.isEmpty());
    }

    // Within each kind of match the list keeps the order the user chose.
    void sortedListKeepsStoredCodesFirst()
    {
        TestShop shop;
        addGoods(shop);
        // A fifth article whose stored code cwjx also starts with cwj, so two stored-code matches
        // have to be ordered.
        shop.addGoods(QStringLiteral("CP000005"), QStringLiteral("长尾票夹"));
        shop.exec(QStringLiteral("update spinfo set pinyin = 'cwjx' where bianhao = 'CP000005'"));
        GoodsListModel list(*shop.dm);
        list.refresh();
        list.sort(GoodsListModel::Code, Qt::DescendingOrder);
        list.setKeywordFilter(QStringLiteral("cwj"));
        // Descending code order holds within each kind: CP000005 before CP000002 among the
        // stored-code matches, then the other-reading match CP000001 last.
        QCOMPARE(listed(list), (QStringList{"CP000005", "CP000002", "CP000001"}));
    }

    void nameWithoutPolyphoneIsFoundOnlyByItsCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("its code") << "yzb" << 1;
        QTest::newRow("another letter") << "yzp" << 0;
        QTest::newRow("another first letter") << "czb" << 0;
    }
    void nameWithoutPolyphoneIsFoundOnlyByItsCode()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        TestShop shop;
        shop.addGoods(QStringLiteral("CP000001"), QStringLiteral("圆珠笔"));
        // No where clause, so the single row gets yzb.
        shop.exec(QStringLiteral("update spinfo set pinyin = 'yzb'"));
        GoodsSearchIndex index;
        index.build(*shop.dm);
        // With no polyphone in the name, only the exact filed initials match; changing any letter,
        // first or not, finds nothing.
        QCOMPARE(int(index.matching(typed).size()), found);
    }

    // A name of twelve polyphones adds at most the bound of codes to the
    // index, and is still found by a single change.
    void manyPolyphonesDoNotBlowUpTheIndex()
    {
        TestShop shop;
        const QString name = QStringLiteral("长调重会行还传单给参乐厦");
        shop.addGoods(QStringLiteral("CP000001"), name);
        // StoredOnly indexes only the filed codes and serves as the baseline for what the other
        // readings add.
        GoodsSearchIndex plain({}, GoodsSearchIndex::Readings::StoredOnly);
        plain.build(*shop.dm);
        GoodsSearchIndex readings;
        readings.build(*shop.dm);
        // Twelve characters give twelve initials. This is the reading that the searches below vary
        // from.
        QCOMPARE(THzSpell::GetPyHeadOf(name), QStringLiteral("ztzhhhcdgcls"));
        // Each extra code is counted as its twelve letters plus one byte. The bound allows
        // MaxOtherCodes of them plus one byte and two quint32 of overhead.
        const qsizetype perCode = 12 + 1;
        QVERIFY(readings.memoryBytes() - plain.memoryBytes()
                <= PolyphoneCodes::MaxOtherCodes * perCode + 1 + 2 * qsizetype(sizeof(quint32)));
        // 长 read cháng, 调 read diào.
        QCOMPARE(readings.matching(QStringLiteral("ctzhhhcdgcls")).size(), size_t(1));
        // zdzhhh changes only the second letter (调 as diào) and is a prefix, so a single change
        // still finds the name.
        QCOMPARE(readings.matching(QStringLiteral("zdzhhh")).size(), size_t(1));
        // The baseline index holds no other readings, so the cháng spelling finds nothing there.
        QVERIFY(plain.matching(QStringLiteral("ctzhhhcdgcls")).empty());
    }

    // Searching reads the rows and never writes the stored codes.
    void storedCodesStayAsFiled()
    {
        TestShop shop;
        addGoods(shop);
        // group_concat over a subquery ordered by bianhao turns every stored code into one string
        // in article order, so it can be compared before and after.
        const QString before =
            shop.value(QStringLiteral(
                           "select group_concat(pinyin, ',') from (select pinyin from spinfo order by bianhao)"))
                .toString();
        QCOMPARE(before, QStringLiteral("zwj,cwjd,tsp,yzb"));
        GoodsListModel list(*shop.dm);
        list.refresh();
        list.setKeywordFilter(QStringLiteral("cwj"));
        PosGoodsSearch till(*shop.dm, shop.dialogs);
        while (!till.buildStep()) {}
        // Both the list filter and the till search have run by the time of the second read.
        till.setKeyword(QStringLiteral("dsp"));
        QCOMPARE(shop.value(QStringLiteral(
                                "select group_concat(pinyin, ',') from (select pinyin from spinfo order by bianhao)"))
                     .toString(),
                 before);
    }

    void customerChooser_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("sortedByCode");
        QTest::newRow("other reading after the stored code")
            << "cjsd" << QStringList{QStringLiteral("陈记书店"), QStringLiteral("长江商店")} << false;
        QTest::newRow("the same under a sorted column")
            << "cjsd" << QStringList{QStringLiteral("陈记书店"), QStringLiteral("长江商店")} << true;
        QTest::newRow("stored code") << "zjsd" << QStringList{QStringLiteral("长江商店")} << false;
        QTest::newRow("name text") << QStringLiteral("长江") << QStringList{QStringLiteral("长江商店")} << false;
    }
    void customerChooser()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // After the search is cleared the chooser lists three rows, one more than the two added
        // here.
        customers.openNewEntry();
        for (const QString &name : {QStringLiteral("长江商店"), QStringLiteral("陈记书店")}) {
            PartyForm form = partyForm(name);
            // Files the program's own initials, so 长江商店 is stored as zjsd and cjsd reaches it only
            // through the other reading of 长.
            form.pinyin = shop.dm->PinyinInitials(name);
            customers.addCustomer(form);
        }
        Tkehu_select_frm chooser(*shop.dm);
        QFETCH(bool, sortedByCode);
        if (sortedByCode)
            chooser.grid()->view()->sortByColumn(0, Qt::AscendingOrder);
        chooser.searchEdit()->setText(typed);
        // Return runs the search, and the grid is read afterwards.
        QTest::keyClick(chooser.searchEdit(), Qt::Key_Return);
        QStringList shown;
        for (int r = 0; r < chooser.grid()->rowCount(); ++r)
            shown << chooser.grid()->value(r, QStringLiteral("客户名称")).toString();
        QCOMPARE(shown, names);
        // The first match must be the selected row.
        QCOMPARE(chooser.grid()->currentRow(), 0);
        // Clearing the search gives back every row in the register's order.
        chooser.searchEdit()->clear();
        QTest::keyClick(chooser.searchEdit(), Qt::Key_Return);
        QCOMPARE(chooser.grid()->rowCount(), 3);
        // After clearing, 长江商店 is back at row 1, the place the register's own order gives it.
        QCOMPARE(chooser.grid()->value(1, QStringLiteral("客户名称")).toString(), QStringLiteral("长江商店"));
    }
};

QTEST_MAIN(tst_PolyphoneSearch)
#include "tst_polyphonesearch.moc"
