#pragma once

#include <QString>
#include <QVariant>

class TDM_frm;

// The company using the program (table userunit, first row): what the
// company dialog "请输入本软件使用单位的名称" edits.
class CompanyInfo
{
public:
    struct Values
    {
        QString name;      // UserunitName, required
        QString address;   // Address
        QString contact;   // Contact
        QString phone;     // Phone
    };

    explicit CompanyInfo(TDM_frm &dm);

    // Reads the first row; a table without rows gives empty fields and the
    // next save adds the row. A database error is shown ("发生错误: …") and
    // false returned.
    bool load();
    const Values &values() const { return m_values; }
    bool isNew() const { return !m_id.isValid(); }

    // "确定": refuses an empty name ("请输入公司名称!"), writes the row, shows
    // "数据已保存." and returns true (the dialog closes). A database error is
    // shown and false returned (the dialog stays open).
    bool save(const Values &values);

    static QString caption() { return QStringLiteral("请输入本软件使用单位的名称"); }

private:
    TDM_frm &m_dm;
    QVariant m_id;
    Values m_values;
};
