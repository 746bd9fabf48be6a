#pragma once

#include <QHeaderView>
#include <QList>

class QLineEdit;

// The title row of a DataGrid: column titles, an upper title spanning
// neighbouring columns that share a band (GridModel::BandRole), and the
// optional filter row of one edit per column under the titles.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeaderView(QWidget *parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterVisible; }
    QString filterText(int logicalIndex) const;
    void clearFilters();
    QLineEdit *filterEdit(int logicalIndex) const;

    bool hasBands() const;
    int titleRowHeight() const;   // one row of titles
    QSize sizeHint() const override;

    // Re-places the filter edits (after a scroll or a resize of a column).
    void layoutFilterEdits();

Q_SIGNALS:
    void filterChanged(int logicalIndex, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;

private:
    QString bandOf(int logicalIndex) const;
    void syncFilterEdits();

    bool m_filterVisible = false;
    int m_lastHeight = -1;
    QList<QLineEdit *> m_edits;
};
