/*
 * Builds the widgets and layouts that the money entry screens share. It provides a read-only field
 * drawn in the window colour, a row holding a field and its button, a framed hint line and the
 * whole lower part of an entry form. addEntryFoot fills the caller's grid from `row` downward and
 * only then adds that grid, the button row and the hint to the outer layout, so the caller fills
 * the upper rows first. presetStaff and capitalText take their starting values from TDM_frm's
 * logged-in user and its capital-amount text.
 */
#include "money/ui/MoneyFormParts.h"

#include "data/TDM_frm.h"
#include "data/UserRoles.h"
#include "util/Money.h"
#include "widgets/ScreenParts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace MoneyFormParts {

QLineEdit *readOnlyField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    // Read-only alone would still let the field take focus; NoFocus also keeps Tab from stopping
    // here.
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    // Painting the base in the window colour makes the field look like a label rather than an
    // editable box.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

QHBoxLayout *withFindButton(QLineEdit *field, QPushButton *find)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the field all the spare width, and the button keeps its natural size.
    row->addWidget(field, 1);
    row->addWidget(find);
    return row;
}

ChosenParty presetStaff(const TDM_frm &dm)
{
    // The administrator is recognised by user name, not by code.
    if (dm.CurrentUserName == UserRoles::administrator())
        return {};
    return {dm.CurrentUserCode, dm.CurrentUserName};
}

QLabel *statusLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

QString capitalText(const QString &figures)
{
    const Money::Typed typed = Money::parseTyped(figures);
    // Only a successful parse is turned into capitals, so empty or unreadable figures clear the
    // label instead of leaving an old amount in it.
    return typed.ok() ? TDM_frm::CapitalAmount(typed.value) : QString();
}

FormButtons addEntryFoot(QWidget *owner, QVBoxLayout *layout, QGridLayout *form, int row, QWidget *amount,
                         QLabel *capital, QPlainTextEdit *remark, QLineEdit *staff, QPushButton *findStaff)
{
    form->addWidget(new QLabel(QObject::tr("金额"), owner), row, 0);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(new QLabel(QObject::tr("小写"), owner));
    amountRow->addWidget(amount, 1);
    amountRow->addWidget(new QLabel(QObject::tr("大写"), owner));
    amountRow->addWidget(capital, 2);
    // The post-increments lay out the amount on `row`, the remark on `row`+1 and the staff on
    // `row`+2; the first two span columns 1 to 3, and the staff row takes column 1 only.
    form->addLayout(amountRow, row++, 1, 1, 3);
    form->addWidget(new QLabel(QObject::tr("摘要"), owner), row, 0, Qt::AlignTop);
    form->addWidget(remark, row++, 1, 1, 3);
    form->addWidget(new QLabel(QObject::tr("经办职员："), owner), row, 0);
    form->addLayout(withFindButton(staff, findStaff), row++, 1);
    // Columns 1 and 3 share the extra width equally, so the figures and capitals stay balanced.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    // The grid goes in only after all its rows are filled, so the buttons and the hint sit beneath
    // it.
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = ScreenParts::button(QObject::tr("确定"), owner, buttons);
    QPushButton *cancel = ScreenParts::button(QObject::tr("取消"), owner, buttons);
    layout->addLayout(buttons);
    layout->addWidget(statusLine(QObject::tr("提示：[摘要]栏请不要超过100字。"), owner));
    // Nothing is connected here; the caller wires both buttons.
    return {ok, cancel};
}

void chainTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        // The first widget has no predecessor, so a list of fewer than two widgets changes
        // nothing.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}
