#pragma once

class ScreenRegistry;
struct ScreenContext;

// Company accounts, transfers, income and expense items, bookings and their lists.
void registerMoneyScreens(ScreenRegistry &registry, const ScreenContext &context);
