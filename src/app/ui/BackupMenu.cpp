/*
 * Connects the backup and restore menu entries to DatabaseBackup and DatabaseRestore and turns
 * their progress reports into a window-modal progress dialog. CopyProgressWindow lives on the
 * stack of each menu function and hands out a callback that captures it. That callback must not
 * outlive the window.
 */
#include "app/ui/BackupMenu.h"

#include "app/DatabaseRestore.h"
#include "data/TDM_frm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProgressDialog>

CopyProgressWindow::CopyProgressWindow(const QString &caption, const QString &label, QWidget *parent)
    : m_caption(caption)
    , m_label(label)
    , m_parent(parent)
{}

CopyProgressWindow::~CopyProgressWindow() = default;

DatabaseBackup::Progress CopyProgressWindow::callback()
{
    return [this](qint64 done, qint64 total) {
        // Made at the first chunk: its timer must not run while the file dialog is open.
        if (!m_dialog) {
            // Range 0..1000 rather than bytes, so byte counts far above an int's range still fit.
            m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("取消"), 0, 1000, m_parent);
            m_dialog->setWindowTitle(m_caption);
            m_dialog->setWindowModality(Qt::WindowModal);
            // A copy that ends within half a second never shows the dialog.
            m_dialog->setMinimumDuration(500);
        }
        // For example 3 MB done of 12 MB gives 3000000 * 1000 / 12000000 = 250; a total of 0
        // counts as finished. The product is computed in qint64.
        m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        // Without this the cancel button would never receive its click during the copy.
        QCoreApplication::processEvents();
        // False tells the copy to stop.
        return !m_dialog->wasCanceled();
    };
}

void runBackupMenu(TDM_frm &dm, QWidget *parent)
{
    CopyProgressWindow progress(QStringLiteral("备份数据"), QStringLiteral("正在备份数据…"), parent);
    // The suggested file lies in the user's home directory, named by DatabaseBackup from the
    // current time.
    const QString suggested =
        QDir::homePath() + QLatin1Char('/') + DatabaseBackup::suggestedFileName(QDateTime::currentDateTime());
    DatabaseBackup::backupInteractively(dm, suggested, progress.callback());
}

DatabaseRestore::Outcome runRestoreMenu(TDM_frm &dm, QWidget *parent, const DatabaseRestore::Reopen &reopen)
{
    CopyProgressWindow progress(QStringLiteral("恢复数据"), QStringLiteral("正在恢复数据…"), parent);
    return DatabaseRestore::restoreInteractively(dm, reopen, progress.callback());
}
