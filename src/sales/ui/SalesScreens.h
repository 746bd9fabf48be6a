#pragma once

class ScreenRegistry;
struct ScreenContext;

// Sales and repair documents.
void registerSalesScreens(ScreenRegistry &registry, const ScreenContext &context);
