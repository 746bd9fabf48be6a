#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// "原图查看": a goods picture at its natural size, in a window without a
// frame that closes on a click on the picture.
class Tlook_pic_frm : public QDialog
{
    Q_OBJECT

public:
    explicit Tlook_pic_frm(const QPixmap &picture, QWidget *parent = nullptr);

    QLabel *pictureLabel() const { return m_picture; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture;
};
