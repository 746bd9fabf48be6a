/*
 * Shows the about picture stretched over a frameless dialog centred on the primary screen; any
 * mouse press accepts it.
 */
#include "app/ui/Tabout_frm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Tabout_frm::Tabout_frm(const QImage &picture, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_picture(picture)
{
    // A null picture gives an empty 480 by 300 window.
    resize(m_picture.isNull() ? QSize(480, 300) : m_picture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tabout_frm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), m_picture);
}

void Tabout_frm::mousePressEvent(QMouseEvent *)
{
    accept();
}
