#pragma once

#include "masterdata/ui/PartyEntryDialog.h"

class StaffRecords;

// "新增职员资料": a new staff member (no login is made here).
class Tnew_zy_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tnew_zy_frm(const StaffRecords &records, QWidget *parent = nullptr);
};

// "修改": the staff member of the list's current row.
class Tedit_zy_frm : public PartyEntryDialog
{
    Q_OBJECT

public:
    Tedit_zy_frm(const StaffRecords &records, const PartyForm &row, QWidget *parent = nullptr);
};
