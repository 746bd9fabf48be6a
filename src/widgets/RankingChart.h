#pragma once

#include "data/TopRanking.h"

#include <QChartView>
#include <QList>

class QImage;

// The "排名示意图" tab: one bar per ranked goods, labelled with its name,
// drawn from the rows the ranking list shows.
class RankingChart : public QChartView
{
    Q_OBJECT

public:
    explicit RankingChart(const QString &title, QWidget *parent = nullptr);

    void setBars(const QList<TopRanking::Bar> &bars);
    const QList<TopRanking::Bar> &bars() const { return m_bars; }
    // The category labels of the axis, in bar order.
    QStringList labels() const;

    // The chart as drawn; a chart not on screen is drawn at `size`.
    QImage render(const QSize &size);

private:
    QList<TopRanking::Bar> m_bars;
};
