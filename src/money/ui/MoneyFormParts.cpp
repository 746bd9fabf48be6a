#include "money/ui/MoneyFormParts.h"

#include "data/TDM_frm.h"
#include "data/UserRoles.h"
#include "util/Money.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace MoneyFormParts {

QLineEdit *readOnlyField(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

QHBoxLayout *withFindButton(QLineEdit *field, QPushButton *find)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(find);
    return row;
}

ChosenParty presetStaff(const TDM_frm &dm)
{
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
    return typed.ok() ? TDM_frm::CapitalAmount(typed.value) : QString();
}

void chainTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}
