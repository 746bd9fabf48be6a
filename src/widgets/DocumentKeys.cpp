/*
 * Makes F12 click a document screen's confirm button. A window-wide shortcut on the screen presses
 * it once per key press, only while the button is enabled and shown. The tooltip names the key,
 * for example "确定 [F12]".
 */
#include "widgets/DocumentKeys.h"

#include <QPushButton>
#include <QShortcut>

namespace DocumentKeys {

QKeySequence confirmKey()
{
    return QKeySequence(Qt::Key_F12);
}

void bindConfirmKey(QWidget *screen, QPushButton *confirm)
{
    auto *shortcut = new QShortcut(confirmKey(), screen);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, confirm, [confirm] {
        if (confirm->isEnabled() && confirm->isVisible())
            confirm->click();
    });
    confirm->setToolTip(
        QStringLiteral("%1 [%2]").arg(confirm->text(), confirmKey().toString(QKeySequence::NativeText)));
}

}
