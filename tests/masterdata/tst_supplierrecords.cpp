/*
 * Tests SupplierRecords: GHS codes, adding, name checks that differ from staff, deletion with an
 * in-use check, and deletion on an empty list. Adding a supplier whose name already exists is
 * allowed. Editing, though, is refused while another supplier has the same name. The TestShop
 * dialog conventions match the staff tests: entries read "kind|title|text", and answers are queued
 * before the call that asks.
 */
#include "PartyFixture.h"
#include "masterdata/SupplierRecords.h"

#include <QSqlQueryModel>
#include <QtTest>

class tst_SupplierRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSupplierAndSameNames()
    {
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        QCOMPARE(suppliers.previewCode(), QStringLiteral("GHS000001"));
        const PartySaveResult a = suppliers.addSupplier(partyForm(QStringLiteral("晨光文具厂")));
        // Same name apart from blanks, yet it is saved as a second supplier with the next code.
        const PartySaveResult b = suppliers.addSupplier(partyForm(QStringLiteral(" 晨光文具厂 ")));
        QCOMPARE(a.code, QStringLiteral("GHS000001"));
        QCOMPARE(b.code, QStringLiteral("GHS000002"));
        QVERIFY(b.saved);
        QCOMPARE(suppliers.openList()->rowCount(), 2);

        // Editing either of the two is refused while the other has the name.
        for (const QString &code : {a.code, b.code}) {
            shop.dialogs.shown.clear();
            PartyForm f = suppliers.openEdit(code).value();
            f.phone = QStringLiteral("021-1234");
            const PartySaveResult r = suppliers.updateSupplier(f);
            QVERIFY(!r.saved);
            QCOMPARE(r.focus, PartyField::Name);
            QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("此供货商已经输入，请检查！")});
            QCOMPARE(suppliers.load(code).value().phone, QString());
        }
    }

    void editingASupplier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // An empty message means the save should succeed. "telephone only" keeps the record's own
        // name, so the duplicate check must skip its own row. The leading blank in the third row
        // shows names are compared trimmed.
        QTest::newRow("telephone only") << QStringLiteral("晨光文具厂") << QString();
        QTest::newRow("new name") << QStringLiteral("晨光") << QString();
        QTest::newRow("another supplier's name") << QStringLiteral(" 得力集团") << SupplierRecords::duplicateNameText();
        QTest::newRow("empty name") << QString() << SupplierRecords::nameRequiredText();
    }

    void editingASupplier()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        const QString code = suppliers.addSupplier(partyForm(QStringLiteral("晨光文具厂"))).code;
        suppliers.addSupplier(partyForm(QStringLiteral("得力集团")));
        shop.dialogs.shown.clear();
        PartyForm f = suppliers.openEdit(code).value();
        f.name = name;
        // The padded phone is stored trimmed on success and not stored at all on refusal.
        f.phone = QStringLiteral(" 021-1234 ");
        const PartySaveResult r = suppliers.updateSupplier(f);
        QCOMPARE(r.saved, message.isEmpty());
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{message.isEmpty() ? QStringLiteral("修改成功！") : message});
        QCOMPARE(suppliers.load(code).value().phone, message.isEmpty() ? QStringLiteral("021-1234") : QString());
    }

    // As for staff: a new, unique name passes every other check, so only the
    // save flow's own check stands between the edit and a false success.
    void editingARowDeletedElsewhere()
    {
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        const QString code = suppliers.addSupplier(partyForm(QStringLiteral("晨光文具厂"))).code;
        PartyForm f = suppliers.openEdit(code).value();
        // Deleted directly in the table while the edit form holds the record.
        shop.exec(QStringLiteral("delete from ghsinfo where [编号]=:c"), {{QStringLiteral("c"), code}});
        shop.dialogs.shown.clear();
        f.name = QStringLiteral("晨光");
        const PartySaveResult r = suppliers.updateSupplier(f);
        QVERIFY(!r.saved);
        QCOMPARE(shop.dialogs.texts_shown(),
                 QStringList{QStringLiteral("这条记录已经不存在（可能已在别处删除），请刷新后再试。")});
        QCOMPARE(shop.count(QStringLiteral("ghsinfo")), 0);
    }

    void emptyNameOnNew()
    {
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        // Blanks count as an empty name, and nothing is inserted.
        QCOMPARE(suppliers.addSupplier(partyForm(QStringLiteral("  "))).focus, PartyField::Name);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("供货商名称不能为空")});
        QCOMPARE(shop.count(QStringLiteral("ghsinfo")), 0);
    }

    void deletingASupplier_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<int>("result");
        // A purchase row in InOut whose ghsbh is the supplier code blocks deletion. So does a
        // sales line that carries the code as its last argument.
        QTest::newRow("nothing recorded") << "" << int(PartyDeleteResult::Deleted);
        QTest::newRow("a purchase line") << "purchase" << int(PartyDeleteResult::InUse);
        QTest::newRow("a sales line") << "sale" << int(PartyDeleteResult::InUse);
    }

    void deletingASupplier()
    {
        QFETCH(QString, business);
        QFETCH(int, result);
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        const QString code = suppliers.addSupplier(partyForm(QStringLiteral("晨光文具厂"))).code;
        if (business == QLatin1String("purchase"))
            shop.exec(QStringLiteral("insert into InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei, ghsbh)"
                                     " values ('JH250101000001', 'SP000001', 5, 1.5, '2025-01-01', '进货', :g)"),
                      {{QStringLiteral("g"), code}});
        else if (business == QLatin1String("sale"))
            addSalesLine(shop, QStringLiteral("KH000001"), QStringLiteral("ZY000001"), 1, code);
        shop.dialogs.shown.clear();
        shop.dialogs.answers.enqueue(true);
        QCOMPARE(int(suppliers.deleteSupplier(code, QStringLiteral("晨光文具厂"))), result);
        if (result == int(PartyDeleteResult::InUse)) {
            QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("此供货商已经发生消费，不能删除！")});
            QCOMPARE(shop.count(QStringLiteral("ghsinfo")), 1);
        } else {
            // Without business, exactly two dialogs appear: the question, then the success notice
            // with an empty title.
            QCOMPARE(shop.dialogs.shown,
                     (QStringList{QStringLiteral("question|询问：要删除此供货商吗？|GHS000001\n晨光文具厂"),
                                  QStringLiteral("information||删除成功！")}));
            QCOMPARE(shop.count(QStringLiteral("ghsinfo")), 0);
        }
    }

    void deletingOnAnEmptyList()
    {
        TestShop shop;
        SupplierRecords suppliers(*shop.dm);
        // Empty code and name return NothingToDelete with a notice and no question.
        QCOMPARE(suppliers.deleteSupplier(QString(), QString()), PartyDeleteResult::NothingToDelete);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有记录可供删除！")});
    }
};

QTEST_GUILESS_MAIN(tst_SupplierRecords)
#include "tst_supplierrecords.moc"
