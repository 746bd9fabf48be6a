#pragma once

#include <QObject>

class QCoreApplication;

// When a dialog closes and no window of ours is active, the dialog under it
// (or else the window it belonged to) is activated. Window managers give the
// focus back to a transient's parent, but not always when two dialogs close
// in a row (a message box, then the dialog that showed it): the remaining
// modal dialog was left without keyboard focus and the cashier's keys went
// nowhere.
//
//   ActivateAfterDialog::install(app);   // once, in main()
class ActivateAfterDialog : public QObject
{
    Q_OBJECT

public:
    // Installs one filter on the application; further calls do nothing.
    static void install(QCoreApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ActivateAfterDialog(QObject *parent) : QObject(parent) {}
};
