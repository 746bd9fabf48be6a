#pragma once

#include <QList>
#include <QString>

class TDM_frm;

// The two-level catalogue of guarded functions (groups and items) that every
// database holds in the table Promise, with fixed IDs.
namespace PermissionCatalogue {

struct Entry
{
    int id;
    int parentId;   // 0 for a group
    QString name;
};

const QList<Entry> &entries();

// The text of the refusal shown by CheckPermission.
QString refusalText(const QString &functionName);
inline QString refusalCaption()
{
    return QStringLiteral("权限检查");
}

}

// Creates the tables Promise and UserPromis where they are missing and seeds
// the catalogue into an empty Promise, all in one transaction. Runs after
// every connect; a database that already holds its catalogue is left as it
// is. On failure everything is rolled back, "更新权限表出错!" is shown and
// false returned.
bool EnsurePermissionTables(const TDM_frm &dm);
