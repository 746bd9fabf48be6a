/*
 * Builds a prompt, one text field and OK/Cancel buttons, and catches Enter in the field itself.
 * Enter closes the dialog only when the `accepts` callback passes the text, while the OK button
 * calls accept() without consulting it. The caller reads the result through text() after exec().
 */
#include "pos/ui/PosInputDialog.h"

#include "widgets/ScreenParts.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PosInputDialog::PosInputDialog(const QString &prompt, const QString &initial,
                               std::function<bool(const QString &)> accepts, QWidget *parent)
    : QDialog(parent)
    , m_accepts(std::move(accepts))
{
    setWindowTitle(QStringLiteral("更改数量"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    m_edit = new QLineEdit(initial, this);
    // Selected so the first keystroke replaces the initial value instead of appending to it.
    m_edit->selectAll();
    // The filter sees the field's key presses before QLineEdit does, which is what lets
    // eventFilter swallow Enter.
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = ScreenParts::button(QStringLiteral("确定(&Y)"), this, buttons);
    m_cancel = ScreenParts::button(QStringLiteral("取消(&C)"), this, buttons);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
    m_edit->setFocus();
}

QString PosInputDialog::text() const
{
    return m_edit->text();
}

bool PosInputDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed whether or not the text passes, so a refused value leaves the dialog open
    // with the text still there. A held, auto-repeating Enter never accepts.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!key->isAutoRepeat() && m_accepts(m_edit->text()))
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
