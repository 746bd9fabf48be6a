#pragma once

#include "app/Branding.h"

#include <optional>

class Dialogs;

// The part of program start that can fail before any window exists: the home
// folder and the branding. On failure exactly one message has been shown and
// `exitCode` says how the program ends.
struct StartupResult
{
    std::optional<Branding> branding;
    int exitCode = 0;
};

StartupResult prepareStartup(const QString &home, const QString &shippedDefaults, Dialogs &dialogs);
