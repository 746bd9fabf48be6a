#pragma once

#include <QString>
#include <QStringList>

struct Command;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// The pieces every screen is built from, so that they all look alike.
namespace ScreenParts {

// The large heading across the top of a screen.
QLabel *heading(const QString &text, QWidget *parent);
// A toolbar button that does not grab Enter.
QPushButton *button(const QString &text, QWidget *parent, QBoxLayout *layout);
// Hides the screen's buttons whose text is one of `texts` (what a command
// of the main window asks to hide).
void hideButtons(QWidget *screen, const QStringList &texts);

}

// Shows a command's screen modally; when the command asks for it the window
// covers the screen's work area. Returns the dialog's result.
int execScreen(QDialog &screen, const Command &command);
