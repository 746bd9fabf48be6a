#pragma once

#include <QDialog>
#include <QImage>

// The about box: the about picture over the whole borderless window; a click
// closes it.
class Tabout_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Tabout_frm(const QImage &picture, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
