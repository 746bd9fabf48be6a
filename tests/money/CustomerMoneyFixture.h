/*
 * Test fixture for customer money: it pins the shop's day on dm, seeds one staff member and two
 * customers without accounts, and builds a CustomerAccounts on the same dm. Helpers build
 * CustomerMoneyForm values, seed or replace a customer's zhuangwu row, and read that account back
 * in two ways. account() reads it through openFunds, as the funds screen sees it, and stored()
 * queries the table directly, so a test can compare the two. Movements can be inserted straight
 * into khjiaofei_m, and rows in khjiaofei_m and tuixianjin can be found by voucher.
 */
#pragma once

#include "TestShop.h"
#include "money/CustomerAccounts.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// A shop on a pinned day with one staff member and two customers, neither
// with an account yet.
struct CustomerShop : TestShop
{
    static QDate day() { return QDate(2026, 12, 13); }
    static QString staff() { return QStringLiteral("ZY000001"); }
    static QString zhang() { return QStringLiteral("KH000001"); }
    static QString li() { return QStringLiteral("KH000002"); }

    // Members are built after the TestShop base but before the constructor body, so accounts
    // exists before setToday runs and before any row is seeded.
    CustomerAccounts accounts{*dm};

    CustomerShop()
    {
        dm->setToday(day());
        exec(QStringLiteral("insert into zyinfo ([编号],[姓名]) values (:c,'王芳')"), {{QStringLiteral("c"), staff()}});
        exec(QStringLiteral("insert into khinfo ([编号],[客户名称],[客户名称拼音间码]) values"
                            " ('KH000001','张三','ZS'),('KH000002','李四','LS')"));
    }

    CustomerMoneyForm form(const QString &customer, const QString &amount,
                           const QString &remark = QStringLiteral(" 备注 "), const QDate &date = day()) const
    {
        // Positional braces, so this order has to match the members or constructor of
        // CustomerMoneyForm; the default remark has padding spaces at both ends.
        return {customer, date, amount, remark, staff()};
    }
    void setAccount(const QString &customer, double balance, double debt) const
    {
        // Deleting first makes this a replace, so repeated calls leave one row per customer and
        // stored() reads that one.
        exec(QStringLiteral("delete from zhuangwu where unitbianhao=:u"), {{QStringLiteral("u"), customer}});
        exec(
            QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie) values (:u,:b,:d,'客户')"),
            {{QStringLiteral("u"), customer}, {QStringLiteral("b"), balance}, {QStringLiteral("d"), debt}});
    }
    // The account as the funds overview shows it, "balance/debt", or "none".
    QString account(const QString &customer) const
    {
        std::unique_ptr<QSqlQueryModel> m = accounts.openFunds(FundsFilter::code(customer));
        // A null model and a customer with no funds row both give "none".
        if (!m || m->rowCount() == 0)
            return QStringLiteral("none");
        const QSqlRecord r = m->record(0);
        // Both amounts are formatted with two decimals, so balance 100 and debt 0 read as
        // "100.00/0.00".
        return Money::fromVariant(r.value(QStringLiteral("结余金额"))).toString(2) + QLatin1Char('/')
            + Money::fromVariant(r.value(QStringLiteral("欠款金额"))).toString(2);
    }
    // The stored row, "jieyujine/quankuanjine", or "none".
    QString stored(const QString &customer) const
    {
        QSqlQuery q = dm->OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu where unitbianhao=:u"),
                                    {{QStringLiteral("u"), customer}});
        if (!q.next())
            return QStringLiteral("none");
        // Column 0 is jieyujine and column 1 is quankuanjine, in the order of the select.
        return Money::fromVariant(q.value(0)).toString(2) + QLatin1Char('/')
            + Money::fromVariant(q.value(1)).toString(2);
    }
    // The row id of the movement with that voucher.
    QVariant movementRow(const QString &voucher) const
    {
        return value(QStringLiteral("select rowid from khjiaofei_m where pingzhenghao=:p"),
                     {{QStringLiteral("p"), voucher}});
    }
    QVariant refundRow(const QString &voucher) const
    {
        return value(QStringLiteral("select rowid from tuixianjin where pingzhenghao=:p"),
                     {{QStringLiteral("p"), voucher}});
    }
    void addMovement(const QString &customer, double amount, const QString &remark, const QString &voucher) const
    {
        // The date and staff code are written as literals that equal day() and staff(), so
        // changing either of those leaves these rows on the old values.
        exec(
            QStringLiteral("insert into khjiaofei_m (kehubianhao,riqi,shijijine,zhaiyao,jingbanrenbianhao,pingzhenghao)"
                           " values (:u,'2026-12-13',:a,:z,'ZY000001',:p)"),
            {{QStringLiteral("u"), customer},
             {QStringLiteral("a"), amount},
             {QStringLiteral("z"), remark},
             {QStringLiteral("p"), voucher}});
    }
};

// One column of a model as text.
inline QStringList columnTexts(QSqlQueryModel *m, const QString &field)
{
    QStringList out;
    // An unknown field gives index -1, so each row yields an invalid index whose data() converts
    // to an empty string.
    const int c = m->record().indexOf(field);
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}
