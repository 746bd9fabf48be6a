/*
 * Builds the shared pieces of every screen: a filled heading label, push buttons kept from taking
 * Enter, hiding of buttons by text, and modal display of a command's screen.
 */
#include "widgets/ScreenParts.h"

#include "commands/CommandTable.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace ScreenParts {

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont big = label->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    label->setFont(big);
    label->setContentsMargins(12, 8, 12, 8);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    // The label fills its background itself so this colour shows behind the text.
    palette.setColor(QPalette::Window, QColor(0xdd, 0xe8, 0xf6));
    label->setPalette(palette);
    return label;
}

QPushButton *button(const QString &text, QWidget *parent, QBoxLayout *layout)
{
    auto *b = new QPushButton(text, parent);
    // Without auto default a dialog never presses this button on Enter in a field.
    b->setAutoDefault(false);
    if (layout)
        layout->addWidget(b);
    return b;
}

void hideButtons(QWidget *screen, const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    for (QPushButton *b : screen->findChildren<QPushButton *>()) {
        // Matches each descendant push button's whole text exactly, so every button with that text
        // is hidden.
        if (texts.contains(b->text()))
            b->hide();
    }
}

}

int execScreen(QDialog &screen, const Command &command)
{
    if (command.coverWorkArea) {
        const QWidget *parent = screen.parentWidget();
        // The work area is that of the parent's screen, or of the primary screen for a screen
        // without a parent.
        const QScreen *where = parent ? parent->screen() : QGuiApplication::primaryScreen();
        if (where)
            screen.setGeometry(where->availableGeometry());
    }
    return screen.exec();
}
