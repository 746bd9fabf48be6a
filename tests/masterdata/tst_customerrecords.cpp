/*
 * Tests CustomerRecords, each against a fresh TestShop database: the codes offered and drawn for
 * new customers, the walk-in customer 普通客户 that keeps KH000001, refusals on add and edit, trimming
 * of stored text, and deletion guarded by sales lines in XF. Each test drives CustomerRecords and
 * then checks two things: the messages the scripted dialogs recorded, and the rows left in khinfo.
 * Answers to questions must be queued on the dialogs before the call that asks. SecondTill opens a
 * second TDM_frm on the same database file and acts as another till. It writes between a preview
 * and a save, or while a question is open.
 */
#include "PartyFixture.h"
#include "masterdata/CustomerRecords.h"

#include <QSqlQueryModel>
#include <QtTest>

class tst_CustomerRecords : public QObject
{
    Q_OBJECT

private:
    // Reads column 1 of every row in model order. The tests treat that column as the customer
    // name, so list and chooser checks compare names and their order together.
    static QStringList names(QSqlQueryModel &model)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 1).data().toString();
        return out;
    }

    // Finds the walk-in customer by its stored name, so the check does not take for granted which
    // code it was given.
    static QString walkInCode(const TestShop &shop)
    {
        return shop.value(QStringLiteral("select [编号] from khinfo where [客户名称]='普通客户'")).toString();
    }

private Q_SLOTS:
    // EnsureDefaultCustomer runs before anything else here, so the walk-in customer takes KH000001
    // and every later code counts on from there.
    void firstCustomerFollowsTheWalkInCustomer()
    {
        TestShop shop;
        shop.dm->EnsureDefaultCustomer();
        CustomerRecords customers(*shop.dm);
        QCOMPARE(walkInCode(shop), QStringLiteral("KH000001"));
        // khinfo already holds the walk-in row, yet the plain list is empty, so openList leaves
        // the walk-in customer out.
        QCOMPARE(customers.openList()->rowCount(), 0);

        // KH000001 is taken, so the preview is the next code, KH000002.
        QCOMPARE(customers.openNewEntry(), QStringLiteral("KH000002"));
        const PartySaveResult saved = customers.addCustomer(partyForm(QStringLiteral("文具批发部")));
        QVERIFY(saved.saved);
        QCOMPARE(saved.code, QStringLiteral("KH000002"));
        // texts_shown holds every message shown since the shop was built, so exactly one success
        // message has appeared and nothing else.
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("新增成功！")});

        auto list = customers.openList();
        QCOMPARE(names(*list), QStringList{QStringLiteral("文具批发部")});
        auto offered = customers.openChooserList();
        // Unlike the plain list, the chooser offers the walk-in customer, and offers it ahead of
        // the stored customers.
        QCOMPARE(names(*offered), (QStringList{QStringLiteral("普通客户"), QStringLiteral("文具批发部")}));
    }

    // The new-customer dialog makes the walk-in customer first when a
    // database lacks it, so it keeps the first code.
    void newEntryMakesTheMissingWalkInCustomer()
    {
        // EnsureDefaultCustomer is not called here, so the walk-in row below can only come from
        // openNewEntry.
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        QCOMPARE(customers.openNewEntry(), QStringLiteral("KH000002"));
        QCOMPARE(walkInCode(shop), QStringLiteral("KH000001"));
        QCOMPARE(shop.value(QStringLiteral("select [客户名称拼音间码] from khinfo where [编号]='KH000001'")).toString(),
                 QStringLiteral("ptkh"));
        // Opening the new-entry form adds the walk-in row and nothing more: no customer is saved
        // until addCustomer.
        QCOMPARE(shop.count(QStringLiteral("khinfo")), 1);
    }

    void chooserAlwaysOffersTheWalkInCustomer()
    {
        // A fresh shop with no prior call: the chooser still yields the walk-in customer as its
        // only row.
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        auto offered = customers.openChooserList();
        QCOMPARE(names(*offered), QStringList{QStringLiteral("普通客户")});
    }

    // The shown code is a preview: another till may store it first.
    void codeIsDrawnWhenSaving()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        QCOMPARE(customers.openNewEntry(), QStringLiteral("KH000002"));
        // The second till is built after the preview and stores 甲 first, so 甲 takes KH000002.
        SecondTill other(shop);
        QVERIFY(CustomerRecords(other.dm).addCustomer(partyForm(QStringLiteral("甲"))).saved);

        // The form carries the previewed KH000002 as its code. The save still draws a fresh code,
        // KH000003, and only one row ends up with KH000002.
        const PartySaveResult saved =
            customers.addCustomer(partyForm(QStringLiteral("乙"), {}, QStringLiteral("KH000002")));
        QCOMPARE(saved.code, QStringLiteral("KH000003"));
        QCOMPARE(shop.count(QStringLiteral("khinfo"), QStringLiteral("[编号]='KH000002'")), 1);
    }

    void newCustomerIsRefused_data()
    {
        // Each row pairs a name with the single message expected. The last four show how names are
        // compared: after trimming, without regard to letter case ("abc SHOP" against "ABC Shop"),
        // and with the walk-in name counted as taken.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << CustomerRecords::nameRequiredText();
        QTest::newRow("blanks only") << QStringLiteral("   ") << CustomerRecords::nameRequiredText();
        QTest::newRow("same name") << QStringLiteral("晨光文具") << CustomerRecords::duplicateNameText();
        QTest::newRow("same name after trimming")
            << QStringLiteral("  晨光文具 ") << CustomerRecords::duplicateNameText();
        QTest::newRow("same name in other letter case")
            << QStringLiteral("abc SHOP") << CustomerRecords::duplicateNameText();
        QTest::newRow("walk-in name") << QStringLiteral("普通客户") << CustomerRecords::duplicateNameText();
    }

    void newCustomerIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // Adds the walk-in row, so together with the two customers below khinfo holds 3 rows
        // before the refused add.
        customers.openNewEntry();
        QVERIFY(customers.addCustomer(partyForm(QStringLiteral("晨光文具"))).saved);
        QVERIFY(customers.addCustomer(partyForm(QStringLiteral("ABC Shop"))).saved);
        // Drops the two success messages so that only the refusal is compared.
        shop.dialogs.shown.clear();

        // A phone number is given, so the refusal can come only from the name.
        const PartySaveResult r = customers.addCustomer(partyForm(name, QStringLiteral("123")));
        QVERIFY(!r.saved);
        // Every refusal here points the form's focus back at the name field.
        QCOMPARE(r.focus, PartyField::Name);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
        QCOMPARE(shop.count(QStringLiteral("khinfo")), 3);
    }

    // Every text field has surrounding whitespace removed before it is stored, newlines included:
    // "\n老客户\n" is read back as 老客户.
    void storedTextsAreTrimmed()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        PartyForm f;
        f.name = QStringLiteral(" 李四 ");
        f.pinyin = QStringLiteral(" ls ");
        f.phone = QStringLiteral(" 010-1234 ");
        f.mobile = QStringLiteral("139 ");
        f.otherContact = QStringLiteral(" 王五");
        f.remark = QStringLiteral("\n老客户\n");
        const QString code = customers.addCustomer(f).code;
        const std::optional<PartyForm> stored = customers.load(code);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("李四"));
        QCOMPARE(stored->pinyin, QStringLiteral("ls"));
        QCOMPARE(stored->phone, QStringLiteral("010-1234"));
        QCOMPARE(stored->mobile, QStringLiteral("139"));
        QCOMPARE(stored->otherContact, QStringLiteral("王五"));
        QCOMPARE(stored->remark, QStringLiteral("老客户"));
    }

    void pinyinFollowsTheName()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // The result is the initials of the name's pinyin, e.g. 晨光文具 gives cgwj. An empty name
        // gives an empty string, not an error.
        QCOMPARE(customers.pinyinFor(QStringLiteral("晨光文具")), QStringLiteral("cgwj"));
        QCOMPARE(customers.pinyinFor(QString()), QString());
    }

    void editingACustomer_data()
    {
        // The data rows rely on the order of the adds in the test: KH000002 is 晨光文具, KH000003 is
        // 得力办公 and KH000001 is the walk-in customer. Taking another customer's name is accepted on
        // edit, although addCustomer refuses it on add.
        QTest::addColumn<QString>("row");   // whose row is edited
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::newRow("other fields only") << "KH000002" << QStringLiteral("晨光文具") << QString();
        QTest::newRow("name of another customer") << "KH000002" << QStringLiteral("得力办公") << QString();
        QTest::newRow("empty name") << "KH000002" << QStringLiteral(" ") << CustomerRecords::nameRequiredText();
        QTest::newRow("into the walk-in name")
            << "KH000002" << QStringLiteral(" 普通客户 ") << CustomerRecords::walkInNameReservedText();
        QTest::newRow("the walk-in customer renamed")
            << "KH000001" << QStringLiteral("散客") << CustomerRecords::walkInRenameText();
    }

    void editingACustomer()
    {
        QFETCH(QString, row);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        customers.openNewEntry();
        customers.addCustomer(partyForm(QStringLiteral("晨光文具")));
        customers.addCustomer(partyForm(QStringLiteral("得力办公")));
        shop.dialogs.shown.clear();

        PartyForm f = customers.openEdit(row).value();
        const PartyForm before = f;
        f.name = newName;
        f.phone = QStringLiteral("88886666");
        // The phone changes along with the name, so the refused cases also show that nothing at
        // all is written when the name is refused.
        const PartySaveResult r = customers.updateCustomer(f);
        const PartyForm after = customers.load(row).value();
        if (message.isEmpty()) {
            QVERIFY(r.saved);
            QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("修改成功！")});
            // The stored name is the trimmed input, e.g. " 普通客户 " would be compared as 普通客户.
            QCOMPARE(after.name, newName.trimmed());
            QCOMPARE(after.phone, QStringLiteral("88886666"));
        } else {
            QVERIFY(!r.saved);
            QCOMPARE(shop.dialogs.texts_shown(), QStringList{message});
            QCOMPARE(after.name, before.name);
            QCOMPARE(after.phone, before.phone);
        }
        // Every case, saved or refused, must leave exactly one row named 普通客户.
        QCOMPARE(shop.count(QStringLiteral("khinfo"), QStringLiteral("[客户名称]='普通客户'")), 1);
    }

    void editingARowDeletedElsewhere()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        const QString code = customers.addCustomer(partyForm(QStringLiteral("晨光文具"))).code;
        PartyForm f = customers.openEdit(code).value();
        // Deletes the row directly in SQL after the form was loaded, as another till would.
        shop.exec(QStringLiteral("delete from khinfo where [编号]=:c"), {{QStringLiteral("c"), code}});
        shop.dialogs.shown.clear();
        f.name = QStringLiteral("晨光");
        // The update fails and inserts no row for the new name. Exactly one message is shown, and
        // it is not the success text.
        QVERIFY(!customers.updateCustomer(f).saved);
        QCOMPARE(shop.count(QStringLiteral("khinfo"), QStringLiteral("[客户名称]='晨光'")), 0);
        QCOMPARE(shop.dialogs.shown.size(), 1);
        QVERIFY(!shop.dialogs.texts_shown().contains(QStringLiteral("修改成功！")));
    }

    void editAndChooseNeedARow()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // An empty code means no row is selected: openEdit and requireRow each refuse and each
        // show 没有数据.
        QVERIFY(!customers.openEdit(QString()));
        QVERIFY(!customers.requireRow(QString()));
        QCOMPARE(shop.dialogs.texts_shown(), (QStringList{QStringLiteral("没有数据"), QStringLiteral("没有数据")}));
    }

    void deletingACustomer_data()
    {
        // business names what is recorded for the customer before the delete. A sale or a return
        // adds an XF line and blocks deletion before any question is asked: only inUseText
        // appears. Prepayment rows in khjiaofei_m and zhuangwu do not block it.
        QTest::addColumn<QString>("business");   // what is recorded for the customer
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("messages");
        // The delete question text is the code and the name on separate lines.
        const QString question = QStringLiteral("KH000002\n晨光文具");
        QTest::newRow("nothing recorded")
            << "" << true << int(PartyDeleteResult::Deleted) << QStringList{question, QStringLiteral("删除成功！")};
        QTest::newRow("the user says no") << "" << false << int(PartyDeleteResult::Declined) << QStringList{question};
        QTest::newRow("one sale") << "sale" << true << int(PartyDeleteResult::InUse)
                                  << QStringList{CustomerRecords::inUseText()};
        QTest::newRow("one return") << "return" << true << int(PartyDeleteResult::InUse)
                                    << QStringList{CustomerRecords::inUseText()};
        QTest::newRow("prepayment only") << "prepayment" << true << int(PartyDeleteResult::Deleted)
                                         << QStringList{question, QStringLiteral("删除成功！")};
    }

    void deletingACustomer()
    {
        QFETCH(QString, business);
        QFETCH(bool, answer);
        QFETCH(int, result);
        QFETCH(QStringList, messages);
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // Adds the walk-in row first, so 晨光文具 gets KH000002, which is the code the question text
        // expects.
        customers.openNewEntry();
        const QString code = customers.addCustomer(partyForm(QStringLiteral("晨光文具"))).code;
        if (business == QLatin1String("sale"))
            addSalesLine(shop, code, QStringLiteral("ZY000001"), 2);
        else if (business == QLatin1String("return"))
            addSalesLine(shop, code, QStringLiteral("ZY000001"), -1);
        else if (business == QLatin1String("prepayment")) {
            shop.exec(
                QStringLiteral(
                    "insert into khjiaofei_m (kehubianhao, riqi, shijijine, zhaiyao) values (:c, '2025-01-01', 100, '预付款')"),
                {{QStringLiteral("c"), code}});
            shop.exec(
                QStringLiteral(
                    "insert into zhuangwu (unitbianhao, jieyujine, quankuanjine, leibie) values (:c, 100, 0, '客户')"),
                {{QStringLiteral("c"), code}});
        }
        shop.dialogs.shown.clear();
        // Queued after the clear and consumed only if deleteCustomer asks. In the InUse rows it is
        // left unused.
        shop.dialogs.answers.enqueue(answer);

        // deleteCustomer returns an enum and the data column holds int, so both sides are compared
        // as int.
        QCOMPARE(int(customers.deleteCustomer(code, QStringLiteral("晨光文具"))), result);
        QCOMPARE(shop.dialogs.texts_shown(), messages);
        const bool gone = result == int(PartyDeleteResult::Deleted);
        QCOMPARE(shop.count(QStringLiteral("khinfo"), QStringLiteral("[编号]=:c"), {{QStringLiteral("c"), code}}),
                 gone ? 0 : 1);
        // A first message containing a line break is the question. The raw shown entry also holds
        // the caption, which texts_shown strips, so the caption is checked there.
        if (!messages.isEmpty() && messages.first().contains(QLatin1Char('\n')))
            QVERIFY(shop.dialogs.shown.first().contains(CustomerRecords::deleteCaption()));
    }

    void walkInCustomerIsNeverDeleted_data()
    {
        QTest::addColumn<QString>("nameShown");
        // The stored code KH000001 is what protects the row, not the name passed in.
        QTest::newRow("by its name") << QStringLiteral("普通客户");
        // A list row read before another till renamed nothing: the stored name decides.
        QTest::newRow("stored name decides") << QStringLiteral("别的名字");
    }

    void walkInCustomerIsNeverDeleted()
    {
        QFETCH(QString, nameShown);
        TestShop shop;
        shop.dm->EnsureDefaultCustomer();
        CustomerRecords customers(*shop.dm);
        // A yes answer is queued, yet the only message is the protection text: no question is
        // asked, and the row survives.
        shop.dialogs.answers.enqueue(true);
        QCOMPARE(customers.deleteCustomer(QStringLiteral("KH000001"), nameShown), PartyDeleteResult::Protected);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("系统自定义的“普通客户”不能删除。")});
        QCOMPARE(shop.count(QStringLiteral("khinfo")), 1);
    }

    void deletingOnAnEmptyList()
    {
        TestShop shop;
        CustomerRecords customers(*shop.dm);
        // With an empty code there is nothing to delete: the result is NothingToDelete and a
        // single message.
        QCOMPARE(customers.deleteCustomer(QString(), QString()), PartyDeleteResult::NothingToDelete);
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("没有记录可供删除！")});
    }

    // Another till books a sale while the question is open: the customer stays.
    void saleBookedDuringTheQuestionKeepsTheCustomer()
    {
        TestShop shop;
        SecondTill till(shop);
        // The customer is managed through the second till's connection; the hook below writes the
        // sale through the shop's own connection.
        CustomerRecords customers(till.dm);
        const QString code = customers.addCustomer(partyForm(QStringLiteral("晨光文具"))).code;
        till.dialogs.answers.enqueue(true);
        // The sale is booked after the question is asked but before it is answered. deleteCustomer
        // must check for business again after the yes, or the customer would be deleted.
        till.dialogs.duringQuestion = [&] { addSalesLine(shop, code, QStringLiteral("ZY000001"), 1); };
        QCOMPARE(customers.deleteCustomer(code, QStringLiteral("晨光文具")), PartyDeleteResult::InUse);
        QCOMPARE(shop.count(QStringLiteral("khinfo"), QStringLiteral("[编号]=:c"), {{QStringLiteral("c"), code}}), 1);
        QCOMPARE(till.dialogs.texts_shown().last(), CustomerRecords::inUseText());
    }
};

QTEST_GUILESS_MAIN(tst_CustomerRecords)
#include "tst_customerrecords.moc"
