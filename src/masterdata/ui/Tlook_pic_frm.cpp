/*
 * Shows a pixmap in a frameless, fixed-size dialog sized to the picture, with a hint in a status
 * bar below. The dialog filters the label's events and accepts on a mouse button release over the
 * picture.
 */
#include "masterdata/ui/Tlook_pic_frm.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

Tlook_pic_frm::Tlook_pic_frm(const QPixmap &picture, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_picture(new QLabel(this))
{
    setWindowTitle(tr("原图查看"));
    m_picture->setPixmap(picture);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the dialog watches the label's mouse events itself.
    m_picture->installEventFilter(this);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(tr("提示：点击图片关闭。"), status), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_picture, 1);
    layout->addWidget(status);
    // The picture's own size, plus the status bar, plus a 2-pixel margin all round.
    const int statusHeight = status->sizeHint().height();
    // For example, a 400×300 picture with a 22-pixel status bar gives a 404×326 window.
    setFixedSize(picture.width() + 4, picture.height() + statusHeight + 4);
}

bool Tlook_pic_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        accept();
        // Returning true consumes the release, so the label does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
