#pragma once

#include "data/DateRange.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The period bar of the date-range lists: "从：" [date] "到" [date] "查询"
// "全部", both dates today at first. "查询" applies the picked days, "全部"
// goes back to all data (and the pickers back to today). range() is what the
// list shows now, for its query parameters and its printed range text.
//
//   connect(bar, &DateRangeBar::rangeChanged, this, &Tjinhuo_all_frm::requery);
//   sql += bar->range().andCondition("inout.riqi");  dm.OpenDataSet(sql, bar->range().params());
//   request.range("Memo14", bar->range());
class DateRangeBar : public QWidget
{
    Q_OBJECT

public:
    explicit DateRangeBar(const QDate &today, QWidget *parent = nullptr);

    // Back to the opening state: both pickers on today, all data.
    void reset();
    void setToday(const QDate &today);
    QDate today() const { return m_today; }

    QDate from() const;
    QDate to() const;
    void setDates(const QDate &from, const QDate &to);

    DateRange range() const { return m_range; }
    DateRange pickedRange() const;   // the picked days, applied or not
    QString rangeText(const QLocale &locale = QLocale()) const { return m_range.rangeText(locale); }
    QVariantMap params() const { return m_range.params(); }

    // Applies the picked days, as "查询" does.
    void query();
    // Back to all data, as "全部" does.
    void showAll();
    // Whether "全部" also puts the pickers back on today (it does at first).
    void setResetDatesOnAll(bool reset) { m_resetOnAll = reset; }

    void setLabels(const QString &fromLabel, const QString &toLabel);
    // A further button in the bar ("前10名").
    QPushButton *addButton(const QString &text);
    QPushButton *queryButton() const { return m_query; }
    QPushButton *allButton() const { return m_all; }
    QDateEdit *fromEdit() const { return m_fromEdit; }
    QDateEdit *toEdit() const { return m_toEdit; }

Q_SIGNALS:
    void queryRequested(const DateRange &range);   // "查询"
    void allRequested();                           // "全部"
    void rangeChanged(const DateRange &range);     // after either

private:
    QDate m_today;
    DateRange m_range;
    bool m_resetOnAll = true;
    QLabel *m_fromLabel;
    QLabel *m_toLabel;
    QDateEdit *m_fromEdit;
    QDateEdit *m_toEdit;
    QPushButton *m_query;
    QPushButton *m_all;
    QHBoxLayout *m_layout;
};
