#pragma once

#include "app/Branding.h"
#include "data/StartupSweep.h"

#include <optional>

class Dialogs;
class TDM_frm;

// The part of program start that can fail before any window exists: the home
// folder and the branding. On failure exactly one message has been shown and
// `exitCode` says how the program ends.
struct StartupResult
{
    std::optional<Branding> branding;
    int exitCode = 0;
};

StartupResult prepareStartup(const QString &home, const QString &shippedDefaults, Dialogs &dialogs);

// What a crash can leave behind in the user database, one entry per kind.
StartupSweep startupSweep();

// Opens the user database at program start and runs the start-up sweep on
// it. False when it could not be opened (the message was shown).
bool openUserDatabaseAtStart(TDM_frm &dm);
