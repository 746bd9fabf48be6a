#pragma once

#include <functional>

class QDialog;
class QWidget;
class ScreenRegistry;
class TDM_frm;
struct Command;

// How the main window shows a screen for a command (size, modality).
using ScreenExec = std::function<int(QDialog &screen, const Command &command)>;

// Registers the sales subsystem's screens under their commands.
void registerSalesScreens(ScreenRegistry &registry, TDM_frm &dm, QWidget *parent, ScreenExec exec);
