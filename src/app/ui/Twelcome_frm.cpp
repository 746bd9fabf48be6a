/*
 * A borderless, always-on-top splash widget that paints one picture, sized to that picture and
 * centred on the primary screen.
 */
#include "app/ui/Twelcome_frm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Twelcome_frm::Twelcome_frm(const QImage &picture, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(picture)
{
    // A null picture falls back to 480×300.
    resize(m_picture.isNull() ? QSize(480, 300) : m_picture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Twelcome_frm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // drawImage with a target rect scales the picture to fill the widget.
    p.drawImage(rect(), m_picture);
}
