/*
 * Fixture for sales tests: a shop on a pinned day with three goods at stocks 10, 5 and 0 and one
 * customer. It adds readers for stock, for the rows of a sales number and for the customer's
 * account row, and builds a ready header naming that customer and a staff member.
 */
#pragma once

#include "TestShop.h"
#include "sales/SalesDocument.h"

#include <QtTest>

// A shop with three goods, a customer and a staff member, on a pinned day.
struct SalesShop : TestShop
{
    static QDate day() { return QDate(2026, 12, 13); }
    static QString customer() { return QStringLiteral("KH000007"); }
    static QString staff() { return QStringLiteral("ZY000003"); }

    SalesShop()
    {
        dm->setToday(day());
        addGoods(QStringLiteral("CP1"), QStringLiteral("钢笔"), 10, 3);
        addGoods(QStringLiteral("CP2"), QStringLiteral("笔记本"), 5, 1.5);
        addGoods(QStringLiteral("CP3"), QStringLiteral("橡皮"), 0, 0.2);
        exec(QStringLiteral("insert into khinfo ([编号],[客户名称]) values (:b, '李明')"),
             {{QStringLiteral("b"), customer()}});
    }

    double stock(const QString &code) const
    {
        return value(QStringLiteral("select kucun from spinfo where bianhao=:b"), {{QStringLiteral("b"), code}})
            .toDouble();
    }
    int rowsOf(const QString &number) const
    {
        // Counts xf rows whose luishuihao column equals the given document number.
        return count(QStringLiteral("xf"), QStringLiteral("luishuihao=:n"), {{QStringLiteral("n"), number}});
    }
    void setAccount(double balance, double debt) const
    {
        // Inserts, never updates, an account row for the fixture customer with kind 客户.
        exec(
            QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie) values (:u,:b,:d,'客户')"),
            {{QStringLiteral("u"), customer()}, {QStringLiteral("b"), balance}, {QStringLiteral("d"), debt}});
    }
    // "" when the customer has no account row, else "balance/debt".
    QString account() const
    {
        QSqlQuery q = dm->OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu where unitbianhao=:u"),
                                    {{QStringLiteral("u"), customer()}});
        // Returns an empty string when the customer has no account row, so tests can tell no
        // account from a zero balance.
        if (!q.next())
            return QString();
        return Money::fromVariant(q.value(0)).toString(2) + QLatin1Char('/')
            + Money::fromVariant(q.value(1)).toString(2);
    }
    // Dates the header on the pinned day; the staff code is not inserted into any table here.
    static SalesHeader header()
    {
        SalesHeader h;
        h.customerCode = customer();
        h.customerName = QStringLiteral("李明");
        h.staffCode = staff();
        h.staffName = QStringLiteral("王芳");
        h.date = day();
        h.remark = QStringLiteral(" 备注 ");
        return h;
    }
};
