/*
 * Tests TzorADOSQLGen, which turns the pending edits of an SqlRowSet into parameterised UPDATE,
 * INSERT and DELETE statements for one table keyed by one field. It also tests
 * TzorCustomSQLGen::ExecuteSQLArray, which runs those statements on the TestShop's database. Each
 * case builds the items table, loads it into a row set through loadItems, attaches a generator
 * with configure and edits rows. It then compares statement texts or bound values, or runs the
 * statements and reads the table back through listed. Further cases cover field mapping, the
 * choice of statement kinds, the generator's hold on the row set's delete handler, and the errors
 * thrown as DbError.
 */
#include "TestShop.h"
#include "data/DbError.h"
#include "data/TzorADOSQLGen.h"

#include <QSqlQuery>
#include <QtTest>

// A small table of its own keeps the cases readable: key, text, number,
// yes/no, date, and a column with a default.
static void createItems(TestShop &shop)
{
    // The note column's default lets a case tell a column that was left out of an insert from one
    // that was written.
    shop.exec("create table items (id INTEGER PRIMARY KEY, name TEXT, qty REAL, paid INTEGER,"
              " day TEXT, note TEXT DEFAULT 'none')");
}

static void loadItems(TestShop &shop, SqlRowSet &rows)
{
    // The row set reads through the shop's connection. The refusals cases swap or close this
    // connection to make generation fail.
    rows.setConnection(shop.dm->db());
    rows.open("select id, name, qty, paid, day, note from items order by id");
}

// A generator on `rows` writing to `items`, keyed by id.
static void configure(TzorADOSQLGen &gen, SqlRowSet &rows)
{
    // These are the three settings every case starts from. Cases that need another key, table or
    // field list change them afterwards.
    gen.setDataSet(&rows);
    gen.setTableName("items");
    gen.setKeyField("id");
}

// One text of every row of items, in key order.
static QString listed(const TestShop &shop, const QString &expression)
{
    // SQLite's group_concat skips nulls, so callers wrap nullable columns in coalesce wherever a
    // missing value must still show in the text.
    return shop.value("select group_concat(v, ' ') from (select " + expression + " as v from items order by id)")
        .toString();
}

// Keeps only the statement texts and drops their bound values, so whole SQL strings can be
// compared exactly.
static QStringList texts(const TSQLArray &statements)
{
    QStringList out;
    for (const SqlStatement &s : statements)
        out << s.text;
    return out;
}

class TestTzorADOSQLGen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statementsInRowOrderThenDeletions();
    void statementTexts();
    void nothingPending_data();
    void nothingPending();
    void deletedModifiedRowUsesKeyAsLoaded();
    void updatedRowFoundByKeyAsLoaded();
    void valuesAreBoundNotSpliced_data();
    void valuesAreBoundNotSpliced();
    void nullFieldsLeftToTableDefaults();
    void yesNoAndDatesAsStored();
    void genSqlTypesSelectKinds_data();
    void genSqlTypesSelectKinds();
    void customFieldListMapsFieldsToColumns();
    void tableNameChangeClearsFieldList();
    void deletionsRepeatUntilReloaded();
    void deleteHandlerChainedAndRestored();
    void refusals_data();
    void refusals();
    void executeStopsAtFirstFailure();
};

void TestTzorADOSQLGen::statementsInRowOrderThenDeletions()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name, qty) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4)");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);

    // The expected order puts updates and inserts in row order: row 0 (a), then row 1 (b), then
    // the added row e. Deletions come last, in the order the rows were removed: d (key 4) before c
    // (key 3), whatever their positions.
    rows.removeRow(3);             // d, deleted first
    rows.setValue(1, "qty", 20);   // b
    const int added = rows.appendRow();
    rows.setValue(added, "id", 5);
    rows.setValue(added, "name", "e");
    rows.setValue(0, "name", "A");   // a
    rows.removeRow(2);               // c, deleted second

    const TSQLArray sql = gen.GenerateSQL();
    QCOMPARE(sql.size(), 5);
    QVERIFY(sql[0].text.startsWith("UPDATE items SET"));
    // An update binds its changed values first and the key last. qty comes back as 20.0 because
    // the column is REAL, and keys come back as 64-bit integers.
    QCOMPARE(sql[0].values, (QVariantList{"A", 1LL}));
    QVERIFY(sql[1].text.startsWith("UPDATE items SET"));
    QCOMPARE(sql[1].values, (QVariantList{20.0, 2LL}));
    QVERIFY(sql[2].text.startsWith("INSERT INTO items"));
    QCOMPARE(sql[3].values, QVariantList{4LL});
    QCOMPARE(sql[4].values, QVariantList{3LL});

    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    // e's qty is null and prints empty through coalesce. Keys 3 and 4 are gone.
    QCOMPARE(listed(shop, "id || ':' || name || ':' || coalesce(qty, '')"), "1:A:1.0 2:b:20.0 5:e:");
}

void TestTzorADOSQLGen::statementTexts()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name, qty) values (1, 'a', 1), (2, 'b', 2)");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    rows.setValue(0, "name", "x");
    rows.setValue(0, "qty", 9);
    const int added = rows.appendRow();
    rows.setValue(added, "name", "n");
    rows.setValue(added, "qty", 3);
    rows.removeRow(1);

    // SET lists only the changed fields and WHERE uses the key. The added row's id was never set,
    // so the insert leaves [id] out and SQLite assigns it. Columns are bracketed, lines end in
    // CRLF and each text ends in a space.
    QCOMPARE(texts(gen.GenerateSQL()),
             (QStringList{"UPDATE items SET\r\n    [name] = ?, \r\n    [qty] = ?\r\nWHERE \r\n    [id]=? ",
                          "INSERT INTO items \r\n     ([name], [qty]) \r\nVALUES \r\n     (?, ?) ",
                          "DELETE FROM items WHERE [id] = ? "}));
}

void TestTzorADOSQLGen::nothingPending_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("new row with every field null") << "all-null insert";
    QTest::newRow("values changed back") << "changed back";
    QTest::newRow("inserted, then deleted") << "insert then delete";
    QTest::newRow("value set to what it was") << "same value";
}

void TestTzorADOSQLGen::nothingPending()
{
    QFETCH(QString, change);
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name, qty) values (1, 'a', 1)");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    // Each branch is an edit that leaves nothing to write. A new row with only nulls has no column
    // to insert. A row brought back to its loaded values is still marked Modified but differs in
    // nothing. A row added and removed never reached the table. Setting qty to 1.0 where 1 was
    // loaded leaves the row Unchanged.
    if (change == "all-null insert") {
        rows.appendRow();
    } else if (change == "changed back") {
        rows.setValue(0, "name", "b");
        rows.setValue(0, "qty", 7);
        rows.setValue(0, "name", "a");
        rows.setValue(0, "qty", 1);
        // The state alone would call for an update, so the generator has to compare against the
        // loaded values.
        QCOMPARE(rows.rowState(0), RowSet::RowState::Modified);
    } else if (change == "insert then delete") {
        const int r = rows.appendRow();
        rows.setValue(r, "id", 9);
        rows.setValue(r, "name", "gone");
        rows.removeRow(r);
    } else {
        rows.setValue(0, "qty", 1.0);
        QCOMPARE(rows.rowState(0), RowSet::RowState::Unchanged);
    }
    QCOMPARE(gen.GenerateSQL().size(), 0);
}

void TestTzorADOSQLGen::deletedModifiedRowUsesKeyAsLoaded()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a'), (2, 'b')");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    rows.setValue(0, "id", 2);   // now looks like the other row
    rows.removeRow(0);
    const TSQLArray sql = gen.GenerateSQL();
    QCOMPARE(sql.size(), 1);
    // The delete binds 1, the key as loaded, not the edited 2, so row b survives.
    QCOMPARE(sql[0].values, QVariantList{1LL});
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    QCOMPARE(listed(shop, "name"), "b");
}

void TestTzorADOSQLGen::updatedRowFoundByKeyAsLoaded()
{
    // The key is never written; a row whose key was edited is still
    // updated where it is, not in the row its new key names.
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a'), (2, 'b')");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    // The result "1A 2b" shows that the update finds its row by the loaded key 1 and leaves id out
    // of SET.
    rows.setValue(0, "id", 2);
    rows.setValue(0, "name", "A");
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, gen.GenerateSQL());
    QCOMPARE(listed(shop, "id || name"), "1A 2b");
}

void TestTzorADOSQLGen::valuesAreBoundNotSpliced_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "O'Brien's \"best\" pen";
    QTest::newRow("statement in a value") << "x'); DELETE FROM items; --";
    QTest::newRow("brackets and placeholders") << "[name] = ? :id %s";
}

void TestTzorADOSQLGen::valuesAreBoundNotSpliced()
{
    QFETCH(QString, name);
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'keep')");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    const int r = rows.appendRow();
    rows.setValue(r, "id", 2);
    rows.setValue(r, "name", name);
    // The hostile text goes both into an insert and into an update. The loop checks that it
    // appears in no statement text, and the table then holds it verbatim.
    rows.setValue(0, "name", name + "!");
    const TSQLArray sql = gen.GenerateSQL();
    for (const SqlStatement &s : sql)
        QVERIFY2(!s.text.contains(name), qPrintable(s.text));
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    QCOMPARE(shop.value("select name from items where id = 2").toString(), name);
    QCOMPARE(shop.value("select name from items where id = 1").toString(), name + "!");
}

void TestTzorADOSQLGen::nullFieldsLeftToTableDefaults()
{
    TestShop shop;
    createItems(shop);
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    const int r = rows.appendRow();
    // The empty text and the 0 are written. id and note stay null and are left out, so the key is
    // assigned and note takes 'none'.
    rows.setValue(r, "name", "");   // empty text is a value, not null
    rows.setValue(r, "qty", 0);
    const TSQLArray sql = gen.GenerateSQL();
    QCOMPARE(sql.size(), 1);
    QVERIFY(sql[0].text.contains("([name], [qty])"));
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    QCOMPARE(shop.value("select note from items").toString(), "none");
    QCOMPARE(shop.value("select name is null from items").toInt(), 0);
}

void TestTzorADOSQLGen::yesNoAndDatesAsStored()
{
    TestShop shop;
    createItems(shop);
    SqlRowSet rows(shop.dm->db());
    // The row set is built from typed fields and nothing is loaded, so every row is an insert.
    // true is stored as -1 and false as 0, and the date as yyyy-MM-dd text, as the expected
    // "-1/2008-03-05 0/2008-03-05" shows.
    rows.setFields({{"id", FieldKind::Integer}, {"paid", FieldKind::Boolean}, {"day", FieldKind::Date}});
    TzorADOSQLGen gen;
    configure(gen, rows);
    for (const auto &[id, paid] : {std::pair{1, true}, std::pair{2, false}}) {
        const int r = rows.appendRow();
        rows.setValue(r, "id", id);
        rows.setValue(r, "paid", paid);
        rows.setValue(r, "day", QDate(2008, 3, 5));
    }
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, gen.GenerateSQL());
    QCOMPARE(listed(shop, "paid || '/' || day"), "-1/2008-03-05 0/2008-03-05");
}

void TestTzorADOSQLGen::genSqlTypesSelectKinds_data()
{
    QTest::addColumn<int>("types");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("insert only") << int(cgsInsert) << QStringList{"INSERT"};
    QTest::newRow("update only") << int(cgsUpdate) << QStringList{"UPDATE"};
    QTest::newRow("delete only") << int(cgsDelete) << QStringList{"DELETE"};
    QTest::newRow("all three") << int(cgsInsert | cgsUpdate | cgsDelete) << QStringList{"UPDATE", "INSERT", "DELETE"};
}

void TestTzorADOSQLGen::genSqlTypesSelectKinds()
{
    QFETCH(int, types);
    QFETCH(QStringList, kinds);
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a'), (2, 'b')");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    // GenSQLTypes is a flag set. Only the chosen kinds are produced, and with all three the order
    // stays update, insert, delete. section takes each text's first word.
    gen.GenSQLTypes = TzorGenSQLTypes(types);
    rows.setValue(0, "name", "changed");
    rows.removeRow(1);
    const int r = rows.appendRow();
    rows.setValue(r, "name", "new");
    QStringList produced;
    for (const QString &t : texts(gen.GenerateSQL()))
        produced << t.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(produced, kinds);
}

void TestTzorADOSQLGen::customFieldListMapsFieldsToColumns()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name, qty) values (7, 'a', 1)");
    SqlRowSet rows(shop.dm->db());
    rows.open("select id as 编号, name as 名称, qty as 数量, 'shown only' as extra from items");
    TzorADOSQLGen gen;
    gen.setDataSet(&rows);
    gen.setTableName("items");
    gen.setKeyField("编号");
    gen.UseCustomAffFieldList = true;
    // Entries read field=column. extra is not listed, so its edit is never written. The empty
    // entry is passed over, and missing names no field of the row set, so note is never touched.
    // Row 0's edits vanish because the row is removed. The delete binds its loaded 编号 as [id], and
    // each insert lists only its non-null fields.
    gen.AffFieldList = QStringList{"编号=id", "名称=name", "", "数量=qty", "missing=note"};
    rows.setValue(0, "名称", "b");
    rows.setValue(0, "extra", "not a column");
    const int r = rows.appendRow();
    rows.setValue(r, "编号", 8);
    rows.setValue(r, "数量", 2);
    rows.removeRow(0);
    const int r2 = rows.appendRow();
    rows.setValue(r2, "编号", 9);
    rows.setValue(r2, "名称", "c");
    const TSQLArray sql = gen.GenerateSQL();
    QCOMPARE(texts(sql),
             (QStringList{"INSERT INTO items \r\n     ([id], [qty]) \r\nVALUES \r\n     (?, ?) ",
                          "INSERT INTO items \r\n     ([id], [name]) \r\nVALUES \r\n     (?, ?) ",
                          "DELETE FROM items WHERE [id] = ? "}));
    TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    // Key 7 is deleted. Row 8 has no name, which shows as '-' through coalesce.
    QCOMPARE(listed(shop, "id || ':' || coalesce(name, '-')"), "8:- 9:c");
}

void TestTzorADOSQLGen::tableNameChangeClearsFieldList()
{
    TzorADOSQLGen gen;
    gen.setTableName("xf");
    gen.AffFieldList = QStringList{"数量=xiaoshoushuliang"};
    // Changing only the letter case of the table name keeps the list. A different name clears it.
    gen.setTableName("XF");
    QCOMPARE(gen.AffFieldList.size(), 1);
    gen.setTableName("inout");
    QVERIFY(gen.AffFieldList.isEmpty());
}

void TestTzorADOSQLGen::deletionsRepeatUntilReloaded()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a'), (2, 'b')");
    SqlRowSet rows;
    loadItems(shop, rows);
    TzorADOSQLGen gen;
    configure(gen, rows);
    rows.removeRow(0);
    // Generating does not consume pending deletions, so a second call repeats the same DELETE.
    QCOMPARE(gen.GenerateSQL().size(), 1);
    QCOMPARE(gen.GenerateSQL().size(), 1);
    // After a reload the old deletions are no longer rows of this load.
    loadItems(shop, rows);
    QCOMPARE(gen.GenerateSQL().size(), 0);
    rows.setValue(0, "name", "x");
    // acceptChanges makes the current values count as loaded, so the edit to row 0 is no longer
    // pending.
    rows.acceptChanges();
    QCOMPARE(gen.GenerateSQL().size(), 0);
}

void TestTzorADOSQLGen::deleteHandlerChainedAndRestored()
{
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a'), (2, 'b'), (3, 'c')");
    SqlRowSet rows;
    loadItems(shop, rows);
    QList<qlonglong> seen;
    // This is the row set's own handler. The generator puts its handler in front while attached
    // and still calls this one, so seen gets key 1.
    rows.setBeforeDelete([&seen](RowSet &r, int row) { seen << r.value(row, "id").toLongLong(); });
    SqlRowSet other;
    loadItems(shop, other);
    {
        TzorADOSQLGen gen;
        configure(gen, rows);
        rows.removeRow(0);
        QCOMPARE(seen, QList<qlonglong>{1});
        QCOMPARE(gen.GenerateSQL().size(), 1);
        // Moving to another row set gives the first its own handler back
        // and forgets its deletions.
        gen.setDataSet(&other);
        QCOMPARE(gen.GenerateSQL().size(), 0);
        // The handler given back still records key 2, and the generator, now on other, has nothing
        // pending.
        rows.removeRow(0);
        QCOMPARE(seen, (QList<qlonglong>{1, 2}));
        QCOMPARE(gen.GenerateSQL().size(), 0);
        gen.setDataSet(&rows);
    }
    // Once the generator is destroyed, rows keeps the original handler and key 3 is still
    // recorded.
    rows.removeRow(0);
    QCOMPARE(seen, (QList<qlonglong>{1, 2, 3}));
}

void TestTzorADOSQLGen::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("no table name") << "no table"
                                   << "没有设置TableName 或者KeyField!";
    QTest::newRow("no key field") << "no key"
                                  << "没有设置TableName 或者KeyField!";
    QTest::newRow("local row set") << "local"
                                   << "抱歉, 只支持ADO 数据集";
    QTest::newRow("no connection") << "no connection"
                                   << "SQLGen Require a ADOConnection Object!";
    QTest::newRow("closed connection") << "closed"
                                       << "SQLGen Require a ADOConnection Object!";
    QTest::newRow("unknown table") << "unknown table"
                                   << "数据表 nosuch 不存在";
    QTest::newRow("key not in field list") << "key not listed"
                                           << "KeyField id 不在字段列表中";
}

void TestTzorADOSQLGen::refusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    TestShop shop;
    createItems(shop);
    shop.exec("insert into items (id, name) values (1, 'a')");
    SqlRowSet rows;
    loadItems(shop, rows);
    rows.setValue(0, "name", "b");
    // A plain RowSet with the same fields but no connection is used to provoke the refusal of
    // non-SQL row sets.
    RowSet local(rows.fields());
    TzorADOSQLGen gen;
    configure(gen, rows);
    QString error;
    try {
        if (setup == "no table")
            gen.setTableName("");
        else if (setup == "no key")
            gen.setKeyField(" ");
        else if (setup == "local")
            gen.setDataSet(&local);
        else if (setup == "no connection")
            rows.setConnection(QSqlDatabase());
        else if (setup == "closed")
            shop.dm->close();
        else if (setup == "unknown table")
            gen.setTableName("nosuch");
        else {
            // A custom list that names a column but omits the key field is refused.
            gen.UseCustomAffFieldList = true;
            gen.AffFieldList = QStringList{"name"};
        }
        // Each setup must make this call, or the setDataSet above, throw DbError. If nothing is
        // thrown, error stays empty and the comparison fails.
        gen.GenerateSQL();
    } catch (const DbError &e) {
        error = e.message();
    }
    QCOMPARE(error, message);
    // Every case ends with the generator still on rows, so the refused local row set was never
    // taken on.
    QCOMPARE(gen.DataSet(), &rows);
}

void TestTzorADOSQLGen::executeStopsAtFirstFailure()
{
    TestShop shop;
    createItems(shop);
    // The statements run in order, and the whitespace-only one passes without an error. The fourth
    // breaks the primary key, the fifth never runs, and a and b stay in the table afterwards.
    const TSQLArray sql{{"insert into items (id, name) values (?, ?)", {1, "a"}},
                        {"  \r\n ", {}},
                        {"insert into items (id, name) values (?, ?)", {2, "b"}},
                        {"insert into items (id, name) values (?, ?)", {1, "duplicate key"}},
                        {"insert into items (id, name) values (?, ?)", {3, "never run"}}};
    QString error;
    try {
        TzorCustomSQLGen::ExecuteSQLArray(*shop.dm, sql);
    } catch (const DbError &e) {
        error = e.message();
    }
    QVERIFY2(error.contains("UNIQUE"), qPrintable(error));
    QCOMPARE(listed(shop, "name"), "a b");
}

QTEST_GUILESS_MAIN(TestTzorADOSQLGen)
#include "tst_tzoradosqlgen.moc"
