/*
 * Adds to TestShop the helpers the purchasing list tests share: writing stock-in and return rows
 * straight into inout, reading stock and setting its limits in spinfo, switching the logged-in
 * role, and reading every row of a QSqlQueryModel. Tests insert movement rows with purchase or
 * goodsReturn, open a list, then read it through rowsOf, cell and columnOf.
 */
#pragma once

#include "support/TestShop.h"

#include <QDate>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// Stock movement rows for the list tests, written as the stock-in and return
// screens leave them.
struct MovementShop : TestShop
{
    qint64 purchase(const QString &number, const QString &goods, double quantity, double price, const QString &date,
                    const QVariant &expiry = QVariant()) const
    {
        return line(number, goods, quantity, price, date, QStringLiteral("进货"), expiry);
    }

    qint64 goodsReturn(const QString &number, const QString &goods, double quantity, double price,
                       const QString &date) const
    {
        return line(number, goods, quantity, price, date, QStringLiteral("退货"));
    }

    // Every movement row goes through here. The new row's id is read back as the largest ID, which
    // holds only while each insert gets a higher ID than the rows before it.
    qint64 line(const QString &number, const QString &goods, double quantity, double price, const QString &date,
                const QString &kind, const QVariant &expiry = QVariant()) const
    {
        // Without an expiry, OverDueDate is bound as a string-typed null rather than an invalid
        // QVariant.
        exec(QStringLiteral("insert into inout (liushuihao, cpbh, shuliang, jtjg, riqi, leibei, OverDueDate)"
                            " values (:n, :c, :q, :p, :d, :k, :e)"),
             {{QStringLiteral("n"), number},
              {QStringLiteral("c"), goods},
              {QStringLiteral("q"), quantity},
              {QStringLiteral("p"), price},
              {QStringLiteral("d"), date},
              {QStringLiteral("k"), kind},
              {QStringLiteral("e"), expiry.isValid() ? expiry : QVariant(QMetaType(QMetaType::QString))}});
        return value(QStringLiteral("select max(ID) from inout")).toLongLong();
    }

    double stock(const QString &goods) const
    {
        return value(QStringLiteral("select kucun from spinfo where bianhao = :b"), {{QStringLiteral("b"), goods}})
            .toDouble();
    }

    void setLimits(const QString &goods, int lower, int upper) const
    {
        exec(QStringLiteral("update spinfo set bottom2 = :l, top2 = :u where bianhao = :b"),
             {{QStringLiteral("l"), lower}, {QStringLiteral("u"), upper}, {QStringLiteral("b"), goods}});
    }

    // Sets the role that role checks read, such as the price columns and the deletion permission.
    void login(const QString &role) const { dm->CurrentUserRole = role; }
};

// Every row of a data set, read completely.
inline int rowsOf(QSqlQueryModel &model)
{
    // QSqlQueryModel fetches rows in batches, so rowCount alone would count only the rows fetched
    // so far; this loop reads to the end first.
    while (model.canFetchMore())
        model.fetchMore();
    return model.rowCount();
}

inline QVariant cell(const QSqlQueryModel &model, int row, const QString &field)
{
    return model.record(row).value(field);
}

// One column of every row, as text.
inline QStringList columnOf(QSqlQueryModel &model, const QString &field)
{
    QStringList values;
    // Row indexes below are valid only because rowsOf has fetched every row.
    const int n = rowsOf(model);
    for (int r = 0; r < n; ++r)
        values << cell(model, r, field).toString();
    return values;
}
