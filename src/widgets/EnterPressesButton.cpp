/*
 * Gives Enter to the focused push button: one filter on the application object sees every key
 * press and clicks the focused button on an unmodified Enter.
 */
#include "widgets/EnterPressesButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

void EnterPressesButton::install(QCoreApplication *app)
{
    // A filter already among the application's direct children means install ran before.
    if (!app || app->findChild<EnterPressesButton *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new EnterPressesButton(app));
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier; masking it lets that key count as plain Enter, while
    // Ctrl or Shift still let the key pass.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (!enter || mods != Qt::NoModifier)
        return false;
    // A held key or a disabled button still has its Enter swallowed; it is only not clicked.
    if (!key->isAutoRepeat() && button->isEnabled())
        button->click();
    return true;
}
