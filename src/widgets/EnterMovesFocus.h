#pragma once

#include <QObject>

class QWidget;

// In data-entry dialogs Enter in a field moves to the next field instead of
// pressing the default button. Watch line edits and (editable) combo boxes.
class EnterMovesFocus : public QObject
{
public:
    explicit EnterMovesFocus(QObject *parent) : QObject(parent) {}
    void watch(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
