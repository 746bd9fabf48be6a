#pragma once

#include "app/DatabaseBackup.h"
#include "app/DatabaseRestore.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;
class TDM_frm;

// The progress of a database copy as a window: shown when the copy takes
// longer than a moment, with a "取消" button that stops it.
class CopyProgressWindow
{
public:
    CopyProgressWindow(const QString &caption, const QString &label, QWidget *parent);
    ~CopyProgressWindow();
    DatabaseBackup::Progress callback();

private:
    QString m_caption;
    QString m_label;
    QWidget *m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// 文件 → 备份数据: the file dialog, the copy with its progress, the message.
void runBackupMenu(TDM_frm &dm, QWidget *parent);
// 文件 → 恢复数据; the restored database is opened through `reopen`.
DatabaseRestore::Outcome runRestoreMenu(TDM_frm &dm, QWidget *parent, const DatabaseRestore::Reopen &reopen);
