/*
 * Builds one test's shop: the data module is created over the temporary folder with the scripted
 * dialogs, then connected to its user database, and the query helpers hand statements straight to
 * it.
 */
#include "TestShop.h"

#include <QtTest>

TestShop::TestShop()
{
    // dir and dialogs are members declared before dm, so both exist when the module is built from
    // them.
    dm = std::make_unique<TDM_frm>(dir.path(), dialogs);
    dm->connectTo(dm->userDatabasePath());
}

void TestShop::exec(const QString &sql, const QVariantMap &params) const
{
    dm->ExecuteSQL(sql, params);
}

QVariant TestShop::value(const QString &sql, const QVariantMap &params) const
{
    return dm->scalar(sql, params);
}

int TestShop::count(const QString &table, const QString &where, const QVariantMap &params) const
{
    // table and where are pasted into the statement as text; only the values in params are bound,
    // e.g. count("spinfo", "kucun > :k", {{"k", 0}}).
    QString sql = QStringLiteral("select count(*) from ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return dm->scalar(sql, params).toInt();
}

void TestShop::addGoods(const QString &code, const QString &name, double stock, double avgPrice, const QString &barcode,
                        const QString &category) const
{
    exec(QStringLiteral("insert into spinfo (bianhao, mingcheng, kucun, AvgPrice, tiaoxingma, pbianhao, cptype)"
                        " values (:b, :m, :k, :a, :t, :p, '计库存产品')"),
         {{QStringLiteral("b"), code},
          {QStringLiteral("m"), name},
          {QStringLiteral("k"), stock},
          {QStringLiteral("a"), avgPrice},
          {QStringLiteral("t"), barcode},
          {QStringLiteral("p"), category}});
}
