#pragma once

#include "masterdata/ui/Tkehu_frm.h"

class ScreenRegistry;
struct ScreenContext;

// Customers, staff, suppliers and goods. The customer list's links lead to
// screens of other subsystems: the caller that knows them gives them.
void registerMasterdataScreens(ScreenRegistry &registry, const ScreenContext &context,
                               const CustomerListLinks &customerLinks = {});
