#pragma once

#include "masterdata/ui/Tkehu_frm.h"

class ScreenRegistry;
struct ScreenContext;

// Customers, staff, suppliers and goods. `customerLinks` are the screens of
// other subsystems the customer list's menu opens (the app knows them).
void registerMasterdataScreens(ScreenRegistry &registry, const ScreenContext &context,
                               const CustomerListLinks &customerLinks = {});
