/*
 * Extends the shared test shop with a till-ready setup. The constructor pins the clock to day(),
 * signs in a staff member, sets the default walk-in customer and files goods CP1 to CP5 with known
 * prices, discounts and stock. goods() adds one article through addGoods and then sets its price,
 * discount, a POS discount of 0.05, a pinyin code of "hp" plus the code, and the unit. stock() and
 * rows() read back what a sale changed in spinfo and xf.
 */
#pragma once

#include "TestShop.h"
#include "pos/PosSale.h"

#include <QtTest>

// A shop with goods at known prices and discounts, a staff member at the
// till and the walk-in customer, on a pinned day.
struct PosShop : TestShop
{
    static QDate day() { return QDate(2026, 12, 13); }
    // The staff code that receipts print after the cashier label, as expectedReceipt spells it.
    static QString staff() { return QStringLiteral("ZY000003"); }

    PosShop()
    {
        // Receipt, query and summary tests compare dates against this pinned day through
        // PosShop::day().
        dm->setToday(day());
        dm->CurrentUserCode = staff();
        dm->CurrentUserName = QStringLiteral("王芳");
        dm->DefaultCustomerCode = QStringLiteral("KH000001");
        dm->DefaultCustomerName = QStringLiteral("普通客户");
        goods(QStringLiteral("CP1"), QStringLiteral("6901"), 10, 0, 10);
        goods(QStringLiteral("CP2"), QStringLiteral("6902"), 9.99, 0, 5);
        // CP3 is the one article with a nonzero Discount (0.15). CP4 and CP5 are filed with an
        // empty barcode.
        goods(QStringLiteral("CP3"), QStringLiteral("6903"), 10, 0.15, 5);
        goods(QStringLiteral("CP4"), QString(), 2, 0, 5);
        goods(QStringLiteral("CP5"), QString(), 3, 0, 5);
    }

    void goods(const QString &code, const QString &barcode, double price, double discount, double stock) const
    {
        addGoods(code, QStringLiteral("货品") + code, stock, 1.25, barcode);
        // Runs after addGoods, so the price, discount and codes set here are what the row holds
        // afterwards.
        exec(QStringLiteral("update spinfo set cankaoshoujia=:p, Discount=:d, PosDiscount=0.05, pinyin=:py,"
                            " jiliangdanwei='支' where bianhao=:b"),
             {{QStringLiteral("p"), price},
              {QStringLiteral("d"), discount},
              {QStringLiteral("py"), QStringLiteral("hp") + code},
              {QStringLiteral("b"), code}});
    }
    double stock(const QString &code) const
    {
        return value(QStringLiteral("select kucun from spinfo where bianhao=:b"), {{QStringLiteral("b"), code}})
            .toDouble();
    }
    // The stored rows of a sale as "code qty price amount bdss", in order.
    QStringList rows(const QString &where = QStringLiteral("1")) const
    {
        QStringList out;
        // where is pasted into the SQL text as it stands, so callers pass a whole condition; the
        // default "1" selects every row, and ordering by ID gives insertion order.
        QSqlQuery q = dm->OpenQuery(QStringLiteral("select chanpinbianhao, xiaoshoushuliang, xiaoshoudanjia,"
                                                   " xiaojijine, bdss from xf where ")
                                    + where + QStringLiteral(" order by ID"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString())
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        return out;
    }
};
