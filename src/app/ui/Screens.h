#pragma once

#include "app/CommandTable.h"

class Dialogs;
class QDialog;
class QWidget;
class ScreenRegistry;
class TDM_frm;

// What a screen opener may use.
struct ScreenContext
{
    TDM_frm &dm;
    Dialogs &dialogs;
    QWidget *parent;   // the main window
};

// Shows a command's screen modally; when the command asks for it the window
// covers the screen's work area. Returns the dialog's result.
int execScreen(QDialog &screen, const Command &command);

// Registers the opener of every screen that exists, under its command's
// action name (see CommandTable.cpp). Each subsystem adds its screens here.
void registerAllScreens(ScreenRegistry &registry, const ScreenContext &context);
