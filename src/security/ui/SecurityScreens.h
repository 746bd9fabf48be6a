#pragma once

class ScreenRegistry;
struct ScreenContext;

// The password screens of the main window's menu.
void registerSecurityScreens(ScreenRegistry &registry, const ScreenContext &context);
