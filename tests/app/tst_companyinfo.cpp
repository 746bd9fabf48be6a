/*
 * Drives CompanyInfo, the editor of the shop's company record in the userunit table, against a
 * TestShop database with scripted dialogs. Each test calls load before save. It then reads back
 * the table, the dialog texts shown and the session's UserUnitName, to see that refusals, first
 * saves, edits and failures leave the expected state.
 */
#include "app/CompanyInfo.h"
#include "support/TestShop.h"

#include <QtTest>

class tst_CompanyInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void anEmptyNameIsRefused()
    {
        QFETCH(QString, name);
        TestShop shop;
        CompanyInfo info(*shop.dm);
        info.load();
        QVERIFY(info.isNew());
        QCOMPARE(info.values().name, QString());
        // The four fields are name, address, contact and phone, in that order, as the readback in
        // firstSaveAddsTheOneRow shows. Empty and all-blank names are both refused before any row
        // is written.
        QVERIFY(!info.save({name, QStringLiteral("地址"), {}, {}}));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("请输入公司名称!")});
        QCOMPARE(shop.count(QStringLiteral("userunit")), 0);
    }

    void firstSaveAddsTheOneRow()
    {
        TestShop shop;
        CompanyInfo info(*shop.dm);
        info.load();
        // The padded name is stored trimmed: " 文具小店 " reads back as "文具小店".
        QVERIFY(info.save({QStringLiteral(" 文具小店 "), QStringLiteral("人民路1号"), QStringLiteral("王经理"),
                           QStringLiteral("0571-1234567")}));
        QCOMPARE(shop.dialogs.texts_shown(), QStringList{QStringLiteral("数据已保存.")});
        QCOMPARE(shop.count(QStringLiteral("userunit")), 1);
        QCOMPARE(
            shop.value(QStringLiteral(
                           "select UserunitName || '|' || Address || '|' || Contact || '|' || Phone from userunit"))
                .toString(),
            QStringLiteral("文具小店|人民路1号|王经理|0571-1234567"));
        // Reports printed from now on carry the name.
        QCOMPARE(shop.dm->UserUnitName, QStringLiteral("文具小店"));
        // Saving again in the same dialog changes that row.
        QVERIFY(info.save({QStringLiteral("文具大店"), {}, {}, {}}));
        // A second save after the first insert updates that row instead of adding another.
        QCOMPARE(shop.count(QStringLiteral("userunit")), 1);
    }

    void editingChangesTheFirstRowOnly()
    {
        TestShop shop;
        shop.exec(QStringLiteral(
            "insert into userunit (UserunitName, Address, Phone, Contact) values ('甲', 'a', 'p', 'c')"));
        shop.exec(QStringLiteral("insert into userunit (UserunitName) values ('乙')"));
        CompanyInfo info(*shop.dm);
        info.load();
        QVERIFY(!info.isNew());
        QCOMPARE(info.values().name, QStringLiteral("甲"));
        QCOMPARE(info.values().address, QStringLiteral("a"));
        QCOMPARE(info.values().phone, QStringLiteral("p"));
        QCOMPARE(info.values().contact, QStringLiteral("c"));
        QVERIFY(info.save({QStringLiteral("丙"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("q")}));
        QCOMPARE(shop
                     .value(QStringLiteral(
                         "select group_concat(UserunitName, ',') from (select UserunitName from userunit order by ID)"))
                     .toString(),
                 QStringLiteral("丙,乙"));
    }

    void aRowAddedMeanwhileIsEditedNotDoubled()
    {
        TestShop shop;
        CompanyInfo info(*shop.dm);
        info.load();
        // Another copy of the program saved the company while this dialog was open.
        shop.exec(QStringLiteral("insert into userunit (UserunitName) values ('甲')"));
        QVERIFY(info.save({QStringLiteral("乙"), {}, {}, {}}));
        QCOMPARE(shop.count(QStringLiteral("userunit")), 1);
        QCOMPARE(shop.value(QStringLiteral("select UserunitName from userunit")).toString(), QStringLiteral("乙"));
    }

    void aDatabaseErrorKeepsTheDialogOpen()
    {
        TestShop shop;
        CompanyInfo info(*shop.dm);
        info.load();
        // Dropping the table makes save fail. The error dialog has an empty title, and
        // UserUnitName stays empty, so reports do not pick up an unsaved name.
        shop.exec(QStringLiteral("drop table userunit"));
        QVERIFY(!info.save({QStringLiteral("文具小店"), {}, {}, {}}));
        QVERIFY(shop.dialogs.last().startsWith(QStringLiteral("error||发生错误: ")));
        QVERIFY(shop.dm->UserUnitName.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CompanyInfo)
#include "tst_companyinfo.moc"
