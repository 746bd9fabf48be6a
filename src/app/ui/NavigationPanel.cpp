/*
 * Builds the main window's navigation surface: a banner with the product, the company and the
 * current user, and above it a grid of coloured cards, one per CommandTable group, each holding a
 * two-column grid of that group's buttons, plus a hint card. A button click emits commandTriggered
 * with the command's name. The panel filters every button's key presses, so plain arrow keys move
 * focus through neighbour, a geometric search over m_buttons in the panel's own coordinates. The
 * company and user labels start empty until setSession fills them.
 */
#include "app/ui/NavigationPanel.h"

#include "commands/CommandTable.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// accent colours a card's title bar and a hovered button; light is the resting button background.
struct GroupStyle
{
    const char *accent;
    const char *light;
};

// The closing return is reached only for a value outside the listed enumerators, which then gets
// the Other colours.
GroupStyle styleOf(CommandGroup group)
{
    switch (group) {
    case CommandGroup::BasicData:
        return {"#3b6ea5", "#eaf1f9"};
    case CommandGroup::Sales:
        return {"#c0504d", "#fbeceb"};
    case CommandGroup::Purchasing:
        return {"#4f8a3c", "#edf5ea"};
    case CommandGroup::Statistics:
        return {"#7a5aa6", "#f2edf8"};
    case CommandGroup::DailyMoney:
        return {"#c27c1e", "#fbf2e5"};
    case CommandGroup::ManagerView:
        return {"#2b8c8c", "#e7f4f4"};
    case CommandGroup::Other:
        return {"#5d6b7a", "#eef0f3"};
    }
    return {"#5d6b7a", "#eef0f3"};
}

QString buttonText(const Command &c)
{
    // Only the POS button shows its F2 key in the text; every other button shows its command name.
    if (c.action == CommandTable::posAction())
        return QStringLiteral("POS销售 [F2]");
    return c.name;
}

// The selector QFrame#card styles only this frame, not frames nested in it. Callers rely on the
// layout being a QVBoxLayout whose first item is the title.
QFrame *card(QWidget *parent, const QString &title, const GroupStyle &s)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#card { background: white; border: 1px solid #c9d2dc; border-radius: 8px; }"
                       "QLabel#cardTitle { background: %1; color: white; font-size: 12pt; font-weight: bold;"
                       "  padding: 7px 12px; border-top-left-radius: 7px; border-top-right-radius: 7px; }"
                       "QPushButton { background: %2; border: 1px solid #d3d9e0; border-radius: 5px;"
                       "  padding: 4px; font-size: 10.5pt; color: #1f2d3d; }"
                       "QPushButton:focus { border: 2px solid #1f2d3d; font-weight: bold; }"
                       "QPushButton:hover { background: %1; color: white; border-color: %1; }"
                       "QPushButton:pressed { background: #1f2d3d; color: white; }")
            .arg(QLatin1String(s.accent), QLatin1String(s.light)));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    auto *header = new QLabel(title, frame);
    header->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(header);
    return frame;
}

}

NavigationPanel::NavigationPanel(const QString &productName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigation"));
    // Without this attribute a plain QWidget does not paint the background from its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#navigation { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                 " stop:0 #dfe8f1, stop:1 #f5f7fa); }"));
    // A right-click on the panel ends here instead of being handed on to the main window.
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    outer->setSpacing(12);

    // Banner: product, company, who is logged in.
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setStyleSheet(QStringLiteral(
        "QFrame#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #23476b, stop:1 #3b6ea5);"
        " border-radius: 8px; }"
        "QLabel { color: white; background: transparent; }"));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(18, 10, 18, 10);
    auto *product = new QLabel(productName, banner);
    QFont pf = product->font();
    pf.setPointSize(18);
    pf.setBold(true);
    product->setFont(pf);
    bannerLayout->addWidget(product);
    bannerLayout->addSpacing(20);
    m_company = new QLabel(banner);
    QFont cf = m_company->font();
    cf.setPointSize(12);
    m_company->setFont(cf);
    // Stretch 1 takes the free width, pushing the user label to the right edge.
    bannerLayout->addWidget(m_company, 1);
    m_user = new QLabel(banner);
    m_user->setFont(cf);
    m_user->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bannerLayout->addWidget(m_user);
    outer->addWidget(banner);

    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    const QList<CommandGroup> groups = CommandTable::groups();
    for (int g = 0; g < groups.size(); ++g) {
        const CommandGroup group = groups.at(g);
        QFrame *frame = card(this, CommandTable::groupTitle(group), styleOf(group));
        auto *buttons = new QGridLayout;
        buttons->setContentsMargins(10, 0, 10, 0);
        buttons->setHorizontalSpacing(8);
        buttons->setVerticalSpacing(8);
        // n counts the buttons of this card only: button n goes to row n / 2, column n % 2, so the
        // fifth button (n = 4) sits at row 2, column 0.
        int n = 0;
        for (const Command &c : CommandTable::commands()) {
            if (c.group() != group)
                continue;
            auto *b = new QPushButton(buttonText(c), frame);
            b->setProperty("command", c.name);
            b->setCursor(Qt::PointingHandCursor);
            // StrongFocus lets Tab reach the button; the event filter hands its arrow keys to
            // eventFilter below.
            b->setFocusPolicy(Qt::StrongFocus);
            b->installEventFilter(this);
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            b->setMinimumHeight(34);
            b->setMaximumHeight(46);
            b->setToolTip(c.action == CommandTable::posAction() ? tr("POS 收银，也可在主窗口按 F2") : c.name);
            // The name is captured by value, so each button keeps its own command's name after the
            // loop has moved on.
            connect(b, &QPushButton::clicked, this, [this, name = c.name] { Q_EMIT commandTriggered(name); });
            buttons->addWidget(b, n / 2, n % 2);
            m_buttons.append(b);
            ++n;
        }
        // Safe only because card() gave the frame a QVBoxLayout.
        auto *layout = static_cast<QVBoxLayout *>(frame->layout());
        // Buttons grow up to their largest height, the rest stays below them.
        layout->addLayout(buttons, 10);
        layout->addStretch(1);
        // Four cards per row: group g goes to row g / 4, column g % 4, so with seven groups row 1,
        // column 3 stays free for the hints.
        grid->addWidget(frame, g / 4, g % 4);
    }

    // The eighth place: the keys to remember.
    auto *hints = card(this, tr("快捷提示"), {"#23476b", "#eef0f3"});
    auto *hintText = new QLabel(tr("<p><b>F2</b>　打开 POS 收银</p>"
                                   "<p>点击各组按钮进入相应功能；也可用 <b>Tab</b> 或方向键选择，"
                                   "按<b>回车</b>进入。</p>"
                                   "<p>“文件”菜单：公司名称、密码、备份与恢复、换班。</p>"
                                   "<p>“基本数据”菜单：供货商资料。</p>"
                                   "<p>“帮助”菜单：使用说明。</p>"),
                                hints);
    hintText->setWordWrap(true);
    hintText->setStyleSheet(QStringLiteral("QLabel { padding: 0 14px; color: #1f2d3d; font-size: 10.5pt; }"));
    static_cast<QVBoxLayout *>(hints->layout())->addWidget(hintText);
    static_cast<QVBoxLayout *>(hints->layout())->addStretch();
    grid->addWidget(hints, 1, 3);

    // Equal column widths; the two rows share the height 6 to 4.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(0, 6);
    grid->setRowStretch(1, 4);
    outer->addLayout(grid, 1);
}

// The filter is installed only on the command buttons, so watched can be treated as a QPushButton.
bool NavigationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        // Arrows on the numeric keypad carry KeypadModifier and still count; Shift-, Ctrl- or
        // Alt-arrows are passed on.
        if (arrow && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (QPushButton *next = neighbour(static_cast<QPushButton *>(watched), k))
                next->setFocus(Qt::TabFocusReason);
            // An arrow key is consumed even at the edge, where focus simply stays put; Tab, Enter
            // and Space reach the button unchanged.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton *NavigationPanel::neighbour(const QPushButton *from, int key) const
{
    // The nearest button lying wholly beyond `from` in the key's direction;
    // a step sideways counts double, so Down stays in its column where it can.
    const QRect origin(from->mapTo(this, QPoint(0, 0)), from->size());
    QPushButton *best = nullptr;
    int bestScore = 0;
    for (QPushButton *b : m_buttons) {
        // Hidden and disabled buttons are never chosen.
        if (b == from || !b->isVisible() || !b->isEnabled())
            continue;
        const QRect r(b->mapTo(this, QPoint(0, 0)), b->size());
        const QPoint d = r.center() - origin.center();
        bool beyond = false;
        int along = 0;
        int across = 0;
        switch (key) {
        case Qt::Key_Right:
            // Only a button wholly beyond the edge of from counts, so a button overlapping it in
            // that direction is skipped.
            beyond = r.left() > origin.right();
            along = d.x();
            across = d.y();
            break;
        case Qt::Key_Left:
            beyond = r.right() < origin.left();
            along = -d.x();
            across = d.y();
            break;
        case Qt::Key_Down:
            beyond = r.top() > origin.bottom();
            along = d.y();
            across = d.x();
            break;
        case Qt::Key_Up:
            beyond = r.bottom() < origin.top();
            along = -d.y();
            across = d.x();
            break;
        default:
            // Only reached for a key other than the four arrows, which eventFilter never passes.
            return nullptr;
        }
        if (!beyond)
            continue;
        // Example for Down from a centre at (100, 100): a button centred at (100, 160) scores 60,
        // one at (220, 140) scores 40 + 2 * 120 = 280, so the first wins.
        const int score = along + 2 * std::abs(across);
        // On equal scores the button met first in m_buttons is kept.
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void NavigationPanel::setSession(const QString &userName, const QString &role, const QString &companyName)
{
    m_company->setText(companyName);
    // An empty user name clears the label whatever the role; the role appears in brackets only
    // when it is set and differs from the name.
    if (userName.isEmpty())
        m_user->clear();
    else if (role.isEmpty() || role == userName)
        m_user->setText(tr("当前用户：%1").arg(userName));
    else
        m_user->setText(tr("当前用户：%1（%2）").arg(userName, role));
}
