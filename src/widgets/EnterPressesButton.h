#pragma once

#include <QObject>

class QCoreApplication;

// Enter and keypad Enter press the push button that has the focus, once, as
// Space does. Qt alone presses a focused button on Enter only when it is an
// "auto default" button, and our screens turn that off so that Enter in a
// field never saves; this filter gives the focused button its key back in
// every window, message boxes included.
//
//   EnterPressesButton::install(app);   // once, in main() (and in key tests)
//
// The key is taken before the button and its dialog see it, so a dialog's
// default button is never pressed as well. A held key does not repeat.
class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    // Installs one filter on the application; further calls do nothing.
    static void install(QCoreApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterPressesButton(QObject *parent) : QObject(parent) {}
};
