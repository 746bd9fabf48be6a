#pragma once

#include "masterdata/ui/PartyEntryDialog.h"

class SupplierRecords;

// A new supplier.
class Tnew_ghs_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tnew_ghs_frm(const SupplierRecords &records, QWidget *parent = nullptr);
};

// The supplier of the list's current row.
class Tedit_ghs_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tedit_ghs_frm(const SupplierRecords &records, const PartyForm &row, QWidget *parent = nullptr);
};
