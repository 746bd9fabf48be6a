#pragma once

#include <QKeySequence>

class QPushButton;
class QWidget;

// Keys every document screen (stock-in, returns, and the sales documents to
// come) shares, so that a cashier learns them once.
namespace DocumentKeys {

// F12 presses the document's "确定" from anywhere in the screen, as F12 checks
// out at the POS.
QKeySequence confirmKey();

// Binds confirmKey() to `confirm` (pressed once per key press, only while it
// is enabled and shown) and names the key in its tooltip.
void bindConfirmKey(QWidget *screen, QPushButton *confirm);

}
