#pragma once

#include "masterdata/CustomerRecords.h"
#include "masterdata/ui/PartyListScreen.h"

#include <optional>

// "选择客户": the customer chooser of the sales document and the customer
// return. Every customer is offered, the walk-in customer "普通客户"
// included; "新增客户" adds one that can be chosen at once.
//
// A document screen asks:
//
//   if (const auto c = Tkehu_select_frm::chooseCustomer(dm, this)) {
//       m_customerCode = c->code;
//       m_customerName->setText(c->name);
//   }
class Tkehu_select_frm : public PartyListScreen
{
    Q_OBJECT

public:
    explicit Tkehu_select_frm(TDM_frm &dm, QWidget *parent = nullptr);
    ~Tkehu_select_frm() override;

    // Opens the chooser modally: the customer chosen, or nullopt when it
    // was closed without a choice.
    static std::optional<ChosenParty> chooseCustomer(TDM_frm &dm, QWidget *parent = nullptr);

    const std::optional<ChosenParty> &chosen() const { return m_chosen; }

    // --- the user's actions ---------------------------------------------------
    // "选定", its menu entry or a double-click: keeps the row and closes.
    void chooseCurrent();
    void addCustomer();

protected:
    const PartyRecords &records() const override { return m_customers; }
    std::unique_ptr<QSqlQueryModel> openRows() override;
    void rowActivated() override;

private:
    CustomerRecords m_customers;
    std::optional<ChosenParty> m_chosen;
};
