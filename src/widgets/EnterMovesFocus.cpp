#include "widgets/EnterMovesFocus.h"

#include <QKeyEvent>
#include <QWidget>

void EnterMovesFocus::watch(QWidget *field)
{
    field->installEventFilter(this);
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                // An editable combo box's own line edit follows it in the
                // chain and hands the focus straight back: skip the field's
                // inner widgets.
                QWidget *next = w->nextInFocusChain();
                while (next && next != w
                       && (w->isAncestorOf(next)
                           || !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible())))
                    next = next->nextInFocusChain();
                if (next)
                    next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
