#pragma once

class ScreenRegistry;
struct ScreenContext;

// Registers the opener of every screen that exists, under its command's
// action name: the application's own, then each subsystem's.
void registerAllScreens(ScreenRegistry &registry, const ScreenContext &context);
