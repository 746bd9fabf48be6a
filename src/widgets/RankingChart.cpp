#include "widgets/RankingChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <cmath>

// Built with its chart: the view's default chart would be left behind by setChart().
RankingChart::RankingChart(const QString &title, QWidget *parent) : QChartView(new QChart, parent)
{
    QChart *chart = this->chart();
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(400, 260);
    setBars({});
}

void RankingChart::setBars(const QList<TopRanking::Bar> &bars)
{
    m_bars = bars;
    QChart *c = chart();
    c->removeAllSeries();
    // Removing an axis hands it back to us; the series are deleted by the chart.
    for (QAbstractAxis *axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }

    auto *set = new QBarSet(tr("数量"));
    QStringList names;
    double low = 0;
    double high = 0;
    for (const TopRanking::Bar &bar : bars) {
        set->append(bar.value);
        names << bar.label;
        low = std::min(low, bar.value);
        high = std::max(high, bar.value);
    }
    set->setColor(QColor(0x3a, 0x78, 0xc0));
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    c->addSeries(series);

    auto *x = new QBarCategoryAxis;
    x->append(names);
    if (names.size() > 5)
        x->setLabelsAngle(-35);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);

    auto *y = new QValueAxis;
    // Room above the tallest bar for its value label.
    const double span = std::max(high - low, 1.0);
    y->setRange(low < 0 ? low - span * 0.1 : 0, high + span * 0.12);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

QStringList RankingChart::labels() const
{
    const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
    if (axes.isEmpty())
        return {};
    return static_cast<QBarCategoryAxis *>(axes.first())->categories();
}

QImage RankingChart::render(const QSize &size)
{
    // A chart never shown has no size of its own and would draw collapsed.
    if (!isVisible())
        resize(size);
    return grab().toImage();
}
