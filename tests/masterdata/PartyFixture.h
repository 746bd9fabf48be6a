#pragma once

#include "masterdata/PartyRecords.h"
#include "support/TestShop.h"

#include <functional>

// A form as a user fills it in.
inline PartyForm partyForm(const QString &name, const QString &phone = QString(), const QString &code = QString())
{
    PartyForm f;
    f.code = code;
    f.name = name;
    f.phone = phone;
    return f;
}

// One XF line: a sale (quantity > 0) or a return (quantity < 0).
inline void addSalesLine(const TestShop &shop, const QString &customerCode, const QString &staffCode, double quantity,
                         const QString &supplierCode = QString())
{
    shop.exec(QStringLiteral("insert into XF (luishuihao, chanpinbianhao, xiaoshoushuliang, kehubianhao,"
                             " zhiyuanbianhao, ghsbianhao, riqi, beizhu)"
                             " values ('XS250101000001', 'SP000001', :q, :kh, :zy, :ghs, '2025-01-01', :bz)"),
              {{QStringLiteral("q"), quantity},
               {QStringLiteral("kh"), customerCode},
               {QStringLiteral("zy"), staffCode},
               {QStringLiteral("ghs"), supplierCode},
               {QStringLiteral("bz"), quantity < 0 ? QStringLiteral("客户退货") : QStringLiteral("销售")}});
}

// Dialogs that let something happen while a question is open (another till
// writing between the question and the answer).
class DialogsWithInterlude : public ScriptedDialogs
{
public:
    std::function<void()> duringQuestion;

    bool question(const QString &text, const QString &caption = QString()) override
    {
        if (duringQuestion)
            duringQuestion();
        return ScriptedDialogs::question(text, caption);
    }
};

// A second copy of the program on the shop's database file.
struct SecondTill
{
    DialogsWithInterlude dialogs;
    TDM_frm dm;

    explicit SecondTill(const TestShop &shop) : dm(shop.home(), dialogs) { dm.connectTo(shop.dm->userDatabasePath()); }
};
