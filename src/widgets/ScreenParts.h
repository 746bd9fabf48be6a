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

// The large heading across the top of a screen; `scale` times the normal
// font size (a dialog's heading is smaller than a screen's).
QLabel *heading(const QString &text, QWidget *parent, double scale = 1.5);
// A button that never takes Enter: Enter moves between the fields, and a
// focused button is pressed by EnterPressesButton. Added to `layout` if given.
QPushButton *button(const QString &text, QWidget *parent, QBoxLayout *layout = nullptr);
// Hides the screen's buttons whose text is one of `texts` (what a command
// of the main window asks to hide).
void hideButtons(QWidget *screen, const QStringList &texts);
// How a document's date reads: "2026年12月13日", whatever the system locale.
inline QString longDateFormat()
{
    return QStringLiteral("yyyy'年'M'月'd'日'");
}

}

// Shows a command's screen modally; when the command asks for it the window
// covers the screen's work area. Returns the dialog's result.
int execScreen(QDialog &screen, const Command &command);
