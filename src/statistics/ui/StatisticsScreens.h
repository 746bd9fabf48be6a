/*
 * Declares the hook that registers the statistics screens' commands.
 */
#pragma once

class ScreenRegistry;
struct ScreenContext;

void registerStatisticsScreens(ScreenRegistry &registry, const ScreenContext &context);
