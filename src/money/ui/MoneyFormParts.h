#pragma once

#include "masterdata/PartyRecords.h"

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDM_frm;

// Pieces the transfer and the booking screens share.
namespace MoneyFormParts {

// A field the user cannot type into (a chosen name, a number); Tab passes it.
QLineEdit *readOnlyField(QWidget *parent);
// The field and its "查找" button in one row.
QHBoxLayout *withFindButton(QLineEdit *field, QPushButton *find);
// The handling staff member a screen starts with: the logged-in one, except
// the built-in administrator, who is nobody's staff member.
ChosenParty presetStaff(const TDM_frm &dm);
// The framed hint line at the foot of a form.
QLabel *statusLine(const QString &text, QWidget *parent);
// What "大写" shows for the figures typed in "小写": nothing while they do
// not read as an amount.
QString capitalText(const QString &figures);
// Tab goes through the widgets in this order.
void chainTabOrder(std::initializer_list<QWidget *> widgets);

}
