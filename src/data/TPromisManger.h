#pragma once

#include <QList>
#include <QString>

class QSqlQuery;

// The permission list of the logged-in staff member: pairs of function name
// and granted flag, filled at each staff login.
class TPromisManger
{
public:
    struct Entry
    {
        QString name;
        bool enabled = false;
    };

    virtual ~TPromisManger() = default;

    // Refills the list from a permission query (columns PromiseName, Enabled).
    void LoadFromDataSet(QSqlQuery &query);
    void load(const QList<Entry> &entries);

    // Names compare without regard to letter case. A name the catalogue holds
    // twice (under two groups) is granted when either of its entries is.
    virtual bool HasPermission(const QString &name) const;

    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;   // sorted by name, case-insensitive
};
