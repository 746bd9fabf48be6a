#pragma once

#include "masterdata/CustomerRecords.h"
#include "masterdata/ui/PartyListScreen.h"

#include <functional>

class QAction;

// The screens the customer list's menu leads to. They belong to the sales
// statistics and the customer accounts; until a screen is given here its
// menu entry stays disabled.
struct CustomerListLinks
{
    // "查看销售明细": the sales lines of the customer with the given code and
    // name, titled "仅显示数量".
    std::function<void(const QString &customerCode, const QString &customerName, QWidget *parent)> salesDetails;
    // "客户收支情况": the statement of the customer with the given code.
    std::function<void(const QString &customerCode, QWidget *parent)> customerStatement;
};

// "客户" (heading "客户资料管理"): the customer list of the function
// "客户资料". The walk-in customer is not listed.
class Tkehu_frm : public PartyListScreen
{
    Q_OBJECT

public:
    Tkehu_frm(TDM_frm &dm, const CustomerListLinks &links = {}, QWidget *parent = nullptr);
    ~Tkehu_frm() override;

    CustomerRecords &customers() { return m_customers; }

    // --- the user's actions ---------------------------------------------------
    void addCustomer();
    void editCustomer();
    void deleteCustomer();
    void printList();
    void exportList();
    void showSalesDetails();
    void showCustomerStatement();

    QAction *salesDetailsAction() const { return m_salesDetails; }
    QAction *statementAction() const { return m_statement; }

protected:
    const PartyRecords &records() const override { return m_customers; }
    void rowActivated() override;

private:
    CustomerRecords m_customers;
    CustomerListLinks m_links;
    QAction *m_salesDetails = nullptr;
    QAction *m_statement = nullptr;
};
