#pragma once

#include <QSortFilterProxyModel>
#include <QSet>

// The search box of the list screens: a row passes when one of its text
// columns contains the keyword (as literal text, ignoring case). A keyword
// that matches no row leaves every row visible.
class KeywordFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Columns to search; when empty, every column whose value is text.
    void setSearchColumns(const QSet<int> &columns);
    void setKeyword(const QString &keyword);
    QString keyword() const { return m_keyword; }
    // True while the keyword actually narrows the rows.
    bool isFiltering() const { return !m_keyword.isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_keyword;
    QSet<int> m_columns;
};
