/*
 * Test fixture for company money: it pins the day, seeds one staff member, the transfer item, two
 * accounts and an income and an expense item, and builds CompanyAccounts, CompanyItems and
 * CompanyLedger on the same dm. entry() and transfer() fill forms whose account names come from
 * accounts.nameOf, so they depend on the seeded accounts. balances() and ledgerRows() flatten the
 * balances screen and the gongshizijin table into strings that tests compare. InterruptingDialogs
 * runs a callback whenever a question is asked, so another write can land while the code under
 * test waits for an answer.
 */
#pragma once

#include "TestShop.h"
#include "money/CompanyAccounts.h"
#include "money/CompanyItems.h"
#include "money/CompanyLedger.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

// A shop on a pinned day with one staff member, the transfer item the main
// window creates at start, two accounts and an income and an expense item.
struct MoneyShop : TestShop
{
    static QDate day() { return QDate(2026, 12, 13); }
    static QString staff() { return QStringLiteral("ZY000001"); }
    static QString cash() { return QStringLiteral("ZH000001"); }
    static QString bank() { return QStringLiteral("ZH000002"); }
    static QString sales() { return QStringLiteral("SZ000002"); }   // income
    static QString rent() { return QStringLiteral("SZ000003"); }    // expense

    CompanyAccounts accounts{*dm};
    CompanyItems items{*dm};
    CompanyLedger ledger{*dm};

    MoneyShop()
    {
        dm->setToday(day());
        exec(QStringLiteral("insert into zyinfo ([编号],[姓名]) values (:c,'王芳')"), {{QStringLiteral("c"), staff()}});
        exec(QStringLiteral("insert into item (bianhao,itemname) values ('SZ000001','公司帐号之间划转')"));
        exec(QStringLiteral("insert into zhanghao (bianhao,itemname) values ('ZH000001','现金'),('ZH000002','银行')"));
        exec(QStringLiteral("insert into item (bianhao,itemname,py,leibie) values"
                            " ('SZ000002','零星收入','LXSR','收入'),('SZ000003','房租','FZ','支出')"));
    }

    EntryForm entry(const QString &item, const QString &account, const QString &amount, const QDate &date = day()) const
    {
        EntryForm f;
        f.date = date;
        f.itemCode = item;
        f.accountCode = account;
        // The name is looked up when the form is built, so a form built before an account is
        // renamed keeps the old name.
        f.accountName = accounts.nameOf(account);
        f.amountText = amount;
        f.remark = QStringLiteral(" 备注 ");
        f.staffCode = staff();
        f.staffName = QStringLiteral("王芳");
        return f;
    }
    TransferForm transfer(const QString &from, const QString &to, const QString &amount) const
    {
        TransferForm f;
        f.date = day();
        f.fromCode = from;
        f.fromName = accounts.nameOf(from);
        f.toCode = to;
        f.toName = accounts.nameOf(to);
        f.amountText = amount;
        f.remark = QStringLiteral(" 存款 ");
        f.staffCode = staff();
        f.staffName = QStringLiteral("王芳");
        return f;
    }

    // "code=balance" per line of the balances screen.
    QStringList balances() const
    {
        std::unique_ptr<QSqlQueryModel> m = accounts.openBalances();
        QStringList out;
        // Checking m in the loop condition turns a null model into an empty list.
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + QLatin1Char('=')
                    + Money::fromVariant(m->index(r, 2).data()).toString(2);
        return out;
    }
    // Every ledger row as "number|item|date|amount|kind|account|remark", in order of writing.
    QStringList ledgerRows() const
    {
        // Ordering by rowid gives the order in which rows were inserted, not the order of bianhao
        // or riqi.
        QSqlQuery q = dm->OpenQuery(QStringLiteral("select bianhao,itemnamebianhao,riqi,jine,leibie,zhanghaobianhao,"
                                                   "zhaiyao,jingbanrenbianhao from gongshizijin order by rowid"));
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(),
                               q.value(2).toString(), Money::fromVariant(q.value(3)).toString(2),
                               q.value(4).toString(), q.value(5).toString(),
                               q.value(6).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }
};

// The model's rows, one column as text, and its signed sum.
inline QStringList column(QSqlQueryModel *m, const QString &field)
{
    QStringList out;
    const int c = m->record().indexOf(field);
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}
inline Money columnSum(QSqlQueryModel *m, const QString &field)
{
    // An empty model returns this starting value unchanged.
    Money sum;
    const int c = m->record().indexOf(field);
    for (int r = 0; r < m->rowCount(); ++r)
        sum += Money::fromVariant(m->index(r, c).data());
    return sum;
}

// A person who, while a question is open, lets another till write first.
struct InterruptingDialogs : ScriptedDialogs
{
    std::function<void()> meanwhile;
    bool question(const QString &text, const QString &caption) override
    {
        // An empty callback is skipped, and a set one runs on every question, not just the first.
        if (meanwhile)
            meanwhile();
        // The callback runs before the scripted answer is returned, so its write is already done
        // when the code under test continues.
        return ScriptedDialogs::question(text, caption);
    }
};
