/*
 * Declares the hook that adds the POS screen to a registry.
 */
#pragma once

class ScreenRegistry;
struct ScreenContext;

void registerPosScreens(ScreenRegistry &registry, const ScreenContext &context);
