/*
 * Adds a signed amount to a customer's balance in the zhuangwu table, and creates the account row
 * when the customer has none.
 */
#include "data/CustomerBalance.h"

#include "data/TDM_frm.h"

void adjustCustomerBalance(const TDM_frm &dm, const QString &customer, Money delta)
{
    const QVariantMap p{{QStringLiteral("u"), customer}, {QStringLiteral("a"), delta.toDouble()}};
    // ExecuteSQL's result is used as the count of rows changed: zero means no row for this
    // customer, so the insert follows with the same parameters.
    if (dm.ExecuteSQL(QStringLiteral("update zhuangwu set jieyujine = round(coalesce(jieyujine,0) + :a, 4)"
                                     " where unitbianhao=:u"),
                      p)
        == 0)
        dm.ExecuteSQL(QStringLiteral("insert into zhuangwu (unitbianhao,jieyujine,quankuanjine,leibie)"
                                     " values (:u,:a,0,'客户')"),
                      p);
}
