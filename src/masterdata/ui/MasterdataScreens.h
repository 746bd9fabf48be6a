#pragma once

class ScreenRegistry;
struct ScreenContext;

// Customers, staff, suppliers and goods.
void registerMasterdataScreens(ScreenRegistry &registry, const ScreenContext &context);
