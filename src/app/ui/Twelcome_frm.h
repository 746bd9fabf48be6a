#pragma once

#include <QImage>
#include <QWidget>

// The splash: the about picture, borderless, centred, shown while the main
// window and the data module are built.
class Twelcome_frm : public QWidget
{
    Q_OBJECT

public:
    explicit Twelcome_frm(const QImage &picture, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
