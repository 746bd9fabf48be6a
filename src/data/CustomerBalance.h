#pragma once

#include "util/Money.h"

#include <QString>

class TDM_frm;

// Changes a customer's prepaid balance by `delta` relative to the stored
// value, so two tills adding at once both count; a customer without an
// account row gets one holding `delta` as balance and no debt. Call inside
// the Transaction of the action. Throws DbError.
void adjustCustomerBalance(const TDM_frm &dm, const QString &customer, Money delta);
