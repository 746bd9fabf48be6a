/*
 * Extends TestShop with helpers that insert raw rows into the customer, staff, category,
 * sales-line and stock-movement tables, plus free functions that read every row of a
 * QSqlQueryModel. Tests fill the shop with these helpers, run a report, and read its model through
 * readAll, column or fieldValues. snapshot dumps the user tables so a test can compare them before
 * and after a report.
 */
#pragma once

#include "support/TestShop.h"

#include <QMap>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Sales lines, stock movements, customers, staff and categories as the
// documents leave them, for the statistics tests.
struct StatisticsShop : TestShop
{
    // Fixing today makes ranges built from dm->today(), such as all-data ranges, give the same
    // rows on every run.
    StatisticsShop() { dm->setToday(QDate(2026, 12, 13)); }

    void customer(const QString &code, const QString &name) const
    {
        exec(QStringLiteral("insert into khinfo ([编号], [客户名称]) values (:c, :n)"),
             {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    }
    void staff(const QString &code, const QString &name) const
    {
        exec(QStringLiteral("insert into zyinfo ([编号], [姓名]) values (:c, :n)"),
             {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    }
    void category(const QString &id, const QString &parent, const QString &name) const
    {
        exec(QStringLiteral("insert into sptype (CataID, ParentID, CataName) values (:i, :p, :n)"),
             {{QStringLiteral("i"), id}, {QStringLiteral("p"), parent}, {QStringLiteral("n"), name}});
    }
    // One line of a document; `paid` is the document's received amount,
    // repeated on each of its lines (return lines carry none).
    void line(const QString &document, const QString &goods, double price, double quantity, const QString &date,
              const QString &customer, const QString &staff = QStringLiteral("ZY1"), const QVariant &paid = QVariant(),
              const QVariant &cost = QVariant()) const
    {
        // A missing paid amount or cost is bound as a typed null double, so the row gets SQL NULL,
        // which the reports must handle. beizhu is always stored as an empty string.
        exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang, riqi,"
                            " kehubianhao, zhiyuanbianhao, bdss, AvgPrice, beizhu)"
                            " values (:n, :g, :p, :q, :d, :c, :s, :b, :a, '')"),
             {{QStringLiteral("n"), document},
              {QStringLiteral("g"), goods},
              {QStringLiteral("p"), price},
              {QStringLiteral("q"), quantity},
              {QStringLiteral("d"), date},
              {QStringLiteral("c"), customer},
              {QStringLiteral("s"), staff},
              {QStringLiteral("b"), paid.isValid() ? paid : QVariant(QMetaType(QMetaType::Double))},
              {QStringLiteral("a"), cost.isValid() ? cost : QVariant(QMetaType(QMetaType::Double))}});
    }
    void movement(const QString &goods, double quantity, const QString &kind, const QString &date) const
    {
        // Every movement uses document number 'GS' and unit price 1; only goods, quantity, kind
        // and date vary.
        exec(QStringLiteral("insert into inout (liushuihao, cpbh, shuliang, jtjg, riqi, leibei)"
                            " values ('GS', :c, :q, 1, :d, :k)"),
             {{QStringLiteral("c"), goods},
              {QStringLiteral("q"), quantity},
              {QStringLiteral("d"), date},
              {QStringLiteral("k"), kind}});
    }

    // A dump of every user table, to show that a report wrote nothing.
    QString snapshot() const
    {
        // Tables are dumped in the listed order, one line per row. Each field ends with |, and a
        // null field gets a <null> marker so it differs from an empty string.
        QString all;
        for (const char *table : {"xf", "inout", "spinfo", "khinfo", "zyinfo", "sptype"}) {
            QSqlQuery q = dm->OpenQuery(QStringLiteral("select * from ") + QLatin1String(table));
            while (q.next()) {
                const QSqlRecord r = q.record();
                for (int c = 0; c < r.count(); ++c)
                    all += r.value(c).toString() + (r.isNull(c) ? QStringLiteral("<null>") : QString()) + u'|';
                all += u'\n';
            }
        }
        return all;
    }
};

inline int readAll(QSqlQueryModel &model)
{
    // QSqlQueryModel can fetch rows lazily in batches; fetching until canFetchMore is false makes
    // rowCount the full count rather than the first batch.
    while (model.canFetchMore())
        model.fetchMore();
    return model.rowCount();
}

// field of every row, keyed by another field ("编号" → value).
inline QMap<QString, QVariant> column(QSqlQueryModel &rows, const QString &key, const QString &field)
{
    // QMap::insert replaces the value of an existing key, so with duplicate keys the last row's
    // value wins.
    QMap<QString, QVariant> m;
    const int n = readAll(rows);
    for (int r = 0; r < n; ++r)
        m.insert(rows.record(r).value(key).toString(), rows.record(r).value(field));
    return m;
}

inline QStringList fieldValues(QSqlQueryModel &rows, const QString &field)
{
    // Values stay in the model's row order, so tests can compare both the order and the contents
    // of a report.
    QStringList values;
    const int n = readAll(rows);
    for (int r = 0; r < n; ++r)
        values << rows.record(r).value(field).toString();
    return values;
}
