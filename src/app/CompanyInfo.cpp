/*
 * Reads and writes the company row of userunit, the one with the lowest ID, through the data
 * module, keeping that row's ID and values in memory. load refreshes both; save validates the
 * name, updates or inserts inside a transaction and reports through the module's dialogs.
 */
#include "app/CompanyInfo.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "data/Transaction.h"
#include "util/Dialogs.h"

#include <QSqlQuery>

CompanyInfo::CompanyInfo(TDM_frm &dm) : m_dm(dm) {}

void CompanyInfo::load()
{
    QSqlQuery q = m_dm.OpenQuery(
        QStringLiteral("select ID, UserunitName, Address, Phone, Contact from userunit order by ID limit 1"));
    // Both are cleared first, so an empty table leaves isNew() true and every field empty rather
    // than keeping earlier values.
    m_id = QVariant();
    m_values = Values();
    if (!q.next())
        return;
    m_id = q.value(0);
    m_values.name = q.value(1).toString();
    m_values.address = q.value(2).toString();
    m_values.phone = q.value(3).toString();
    m_values.contact = q.value(4).toString();
}

bool CompanyInfo::save(const Values &values)
{
    Values v = values;
    v.name = v.name.trimmed();
    // Only the name is required, and it is checked after trimming, so "   " counts as empty; the
    // trimmed name is what gets stored.
    if (v.name.isEmpty()) {
        m_dm.dialogs().information(QStringLiteral("请输入公司名称!"));
        return false;
    }
    try {
        Transaction tx(m_dm);
        // The row to write is the first one; another copy of the program may
        // have added it since this dialog opened.
        QVariant id = m_dm.scalar(QStringLiteral("select ID from userunit order by ID limit 1"));
        const QVariantMap params{{QStringLiteral("name"), v.name},
                                 {QStringLiteral("address"), v.address},
                                 {QStringLiteral("phone"), v.phone},
                                 {QStringLiteral("contact"), v.contact}};
        if (id.isValid()) {
            QVariantMap p = params;
            p.insert(QStringLiteral("id"), id);
            m_dm.ExecuteSQL(QStringLiteral("update userunit set UserunitName = :name, Address = :address,"
                                           " Phone = :phone, Contact = :contact where ID = :id"),
                            p);
        } else {
            m_dm.ExecuteSQL(QStringLiteral("insert into userunit (UserunitName, Address, Phone, Contact)"
                                           " values (:name, :address, :phone, :contact)"),
                            params);
            // The new row's ID is read back as the lowest ID, so the next save updates this row
            // instead of inserting another.
            id = m_dm.scalar(QStringLiteral("select ID from userunit order by ID limit 1"));
        }
        // m_id and m_values change only after the commit succeeds; a DbError before it leaves them
        // as they were.
        tx.commit();
        m_id = id;
        m_values = v;
    } catch (const DbError &e) {
        m_dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        return false;
    }
    // Reports printed from now on carry the new name.
    m_dm.UserUnitName = v.name;
    m_dm.dialogs().information(QStringLiteral("数据已保存."));
    return true;
}
