/*
 * A dialog that runs the database upgrade when its button is pressed and logs, on a read-only
 * page, each statement the upgrade reports. The listener set in the constructor sends every
 * statement to appendStatement, and upgrade shows a wait cursor that the callback passed to
 * Upgrade restores.
 */
#include "data/ui/TfrmUpdateDB.h"

#include "data/TDM_frm.h"
#include "widgets/ScreenParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmUpdateDB::TfrmUpdateDB(TDM_frm &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
    , m_update(dm)
{
    setWindowTitle(tr("升级数据库"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    m_log = new QPlainTextEdit(pages);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pages->addTab(m_log, tr("升级记录"));
    layout->addWidget(pages, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_upgrade = ScreenParts::button(tr("升级"), this, buttons);
    QPushButton *close = ScreenParts::button(tr("关闭"), this, buttons);
    layout->addLayout(buttons);

    // The listener captures this; it is set on the dialog's own member m_update.
    m_update.setListener([this](const QString &sql) { appendStatement(sql); });
    connect(m_upgrade, &QPushButton::clicked, this, &TfrmUpdateDB::upgrade);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_upgrade->setFocus();
    resize(640, 480);
}

QString TfrmUpdateDB::logText() const
{
    return m_log->toPlainText();
}

void TfrmUpdateDB::upgrade()
{
    // A large shop's file takes a while; the window cannot be used meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor stays until Upgrade calls the callback.
    m_update.Upgrade([] { QApplication::restoreOverrideCursor(); });
}

void TfrmUpdateDB::appendStatement(const QString &sql)
{
    m_log->appendPlainText(sql);
    // Each statement is followed by a blank line, a separator and another blank line.
    m_log->appendPlainText(QString());
    m_log->appendPlainText(separator());
    m_log->appendPlainText(QString());
    // Shown as it goes, while the next step still runs.
    m_log->repaint();
}
