/*
 * Declares the supplier list screen. It owns one SupplierRecords and gives it to PartyListScreen
 * through records(). Row activation opens the edit dialog.
 */
#pragma once

#include "masterdata/SupplierRecords.h"
#include "masterdata/ui/PartyListScreen.h"

// "供货商资料管理": the supplier list, maximised.
class Tghs_frm : public PartyListScreen
{
    Q_OBJECT

public:
    explicit Tghs_frm(TDM_frm &dm, QWidget *parent = nullptr);
    ~Tghs_frm() override;

    SupplierRecords &suppliers() { return m_suppliers; }

    // --- the user's actions ---------------------------------------------------
    void addSupplier();
    void editSupplier();
    void deleteSupplier();

protected:
    const PartyRecords &records() const override { return m_suppliers; }
    void rowActivated() override;

private:
    SupplierRecords m_suppliers;
};
