#pragma once

#include "masterdata/PartyRecords.h"

#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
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
// The foot every money entry form shares, from `row` of its grid on: the
// amount in figures ("小写") and capitals ("大写"), the remark, the staff member
// with his "查找", then the grid put into `layout`, the "确定"/"取消" row and
// the remark's hint.
struct FormButtons
{
    QPushButton *ok;
    QPushButton *cancel;
};
FormButtons addEntryFoot(QWidget *owner, QVBoxLayout *layout, QGridLayout *form, int row, QWidget *amount,
                         QLabel *capital, QPlainTextEdit *remark, QLineEdit *staff, QPushButton *findStaff);
// Tab goes through the widgets in this order.
void chainTabOrder(std::initializer_list<QWidget *> widgets);

}
