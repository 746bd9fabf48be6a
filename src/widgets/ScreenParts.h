#pragma once

#include <QString>
#include <QStringList>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The pieces every purchasing and stock screen is built from, so that they
// all look alike.
namespace ScreenParts {

// The large heading across the top of a screen.
QLabel *heading(const QString &text, QWidget *parent);
// A toolbar button that does not grab Enter.
QPushButton *button(const QString &text, QWidget *parent, QBoxLayout *layout);
// Hides the screen's buttons whose text is one of `texts` (what a command
// of the main window asks to hide).
void hideButtons(QWidget *screen, const QStringList &texts);
// "发生错误: " and the error's text.
QString errorText(const QString &message);

}
