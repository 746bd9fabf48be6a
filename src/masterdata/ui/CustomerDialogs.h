#pragma once

#include "masterdata/ui/PartyEntryDialog.h"

class CustomerRecords;

// "新增": a new customer. Opening makes sure the walk-in customer exists and
// shows the new code.
class Tnew_kh_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tnew_kh_frm(const CustomerRecords &records, QWidget *parent = nullptr);
};

// "修改": the customer of the list's current row.
class Tedit_kh_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tedit_kh_frm(const CustomerRecords &records, const PartyForm &row, QWidget *parent = nullptr);
};
