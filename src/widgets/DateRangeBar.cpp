/*
 * Builds the period bar in one row and keeps the applied range in m_range, apart from the pickers.
 * Editing a date changes nothing until query() or showAll() sets m_range and emits the specific
 * signal and then rangeChanged. reset() and setToday() put both pickers on today and the range
 * back to all data, without emitting anything.
 */
#include "widgets/DateRangeBar.h"

#include "widgets/ScreenParts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DateRangeBar::DateRangeBar(const QDate &today, QWidget *parent)
    : QWidget(parent)
    , m_today(today.isValid() ? today : QDate::currentDate())
{
    m_fromLabel = new QLabel(tr("从："), this);
    m_toLabel = new QLabel(tr("到"), this);
    auto makeEdit = [this] {
        auto *e = new QDateEdit(this);
        e->setCalendarPopup(true);
        e->setDisplayFormat(ScreenParts::longDateFormat());
        return e;
    };
    m_fromEdit = makeEdit();
    m_toEdit = makeEdit();
    m_query = new QPushButton(tr("查询"), this);
    m_all = new QPushButton(tr("全部"), this);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_fromLabel);
    m_layout->addWidget(m_fromEdit);
    m_layout->addWidget(m_toLabel);
    m_layout->addWidget(m_toEdit);
    m_layout->addWidget(m_query);
    m_layout->addWidget(m_all);
    m_layout->addStretch(1);

    connect(m_query, &QPushButton::clicked, this, &DateRangeBar::query);
    connect(m_all, &QPushButton::clicked, this, &DateRangeBar::showAll);
    reset();
}

void DateRangeBar::reset()
{
    m_fromEdit->setDate(m_today);
    m_toEdit->setDate(m_today);
    m_range = DateRange::allData(m_today);
}

void DateRangeBar::setToday(const QDate &today)
{
    m_today = today;
    reset();
}

QDate DateRangeBar::from() const
{
    return m_fromEdit->date();
}

QDate DateRangeBar::to() const
{
    return m_toEdit->date();
}

void DateRangeBar::setDates(const QDate &from, const QDate &to)
{
    m_fromEdit->setDate(from);
    m_toEdit->setDate(to);
}

DateRange DateRangeBar::pickedRange() const
{
    return DateRange::between(from(), to());
}

void DateRangeBar::query()
{
    // m_range is set before the signals, so handlers reading range() see the new period.
    m_range = pickedRange();
    Q_EMIT queryRequested(m_range);
    Q_EMIT rangeChanged(m_range);
}

void DateRangeBar::showAll()
{
    if (m_resetOnAll) {
        m_fromEdit->setDate(m_today);
        m_toEdit->setDate(m_today);
    }
    // The range carries the pickers' current dates, which are today after the reset above unless
    // setResetDatesOnAll(false) was called.
    m_range = DateRange{from(), to(), true};
    Q_EMIT allRequested();
    Q_EMIT rangeChanged(m_range);
}

void DateRangeBar::setLabels(const QString &fromLabel, const QString &toLabel)
{
    m_fromLabel->setText(fromLabel);
    m_toLabel->setText(toLabel);
}

QPushButton *DateRangeBar::addButton(const QString &text)
{
    auto *b = new QPushButton(text, this);
    // count() - 1 is the stretch added last, so each new button goes after the existing ones and
    // before the stretch, keeping the row packed to the left.
    m_layout->insertWidget(m_layout->count() - 1, b);
    return b;
}
