/*
 * Installs at most one application-wide event filter. When a top-level dialog hides, it waits 100
 * ms and, if no window is active by then, activates the active modal widget or else the dialog's
 * parent window.
 */
#include "widgets/ActivateAfterDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

void ActivateAfterDialog::install(QCoreApplication *app)
{
    // An existing filter among the application's direct children makes a repeated install do
    // nothing.
    if (!app || app->findChild<ActivateAfterDialog *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ActivateAfterDialog(app));
}

bool ActivateAfterDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // QPointer turns null if the owner is destroyed during the delay.
    QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // Later: the window manager's own choice comes first.
    QTimer::singleShot(100, this, [owner] {
        if (QApplication::activeWindow())
            return;
        QWidget *next = QApplication::activeModalWidget();
        if (!next)
            next = owner;
        if (next && next->isVisible())
            next->activateWindow();
    });
    return false;
}
