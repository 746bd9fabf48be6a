/*
 * Shows a PermissionEditor's nodes as a two-column tree (the name, and the description in grey)
 * whose check boxes feed back into the editor. Items are built from nodes() in order; each item
 * stores its node index and sits at that same index in m_items. After a user tick, the editor
 * spreads the change and every item's tick is rewritten from the editor's states. 确定 saves through
 * the editor and closes only when no DbError comes back. editUserPermissions opens the editor
 * before it shows the dialog.
 */
#include "security/ui/TfrmJCPromiseManager.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Maps the editor's three states to Qt's; Clear, and any other value, ends as Unchecked.
Qt::CheckState toQt(PermissionEditor::Check c)
{
    switch (c) {
    case PermissionEditor::Check::Ticked:
        return Qt::Checked;
    case PermissionEditor::Check::Mixed:
        return Qt::PartiallyChecked;
    case PermissionEditor::Check::Clear:
        break;
    }
    return Qt::Unchecked;
}

}

TfrmJCPromiseManager::TfrmJCPromiseManager(PermissionEditor &editor, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_dialogs(dialogs)
{
    setWindowTitle(m_editor.caption());
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(PermissionEditor::heading(), this);
    QFont f = heading->font();
    f.setBold(true);
    // Example: a 9-point font becomes 11.25 points.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    heading->setFont(f);
    heading->setStyleSheet(QStringLiteral("QLabel { background: #2f5d8a; color: white; padding: 6px; }"));
    layout->addWidget(heading);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setExpandsOnDoubleClick(true);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定(&Y)"), this);
    auto *close = new QPushButton(tr("关闭(&C)"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmJCPromiseManager::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // build runs before itemChanged is connected, so filling the tree does not write back into the
    // editor.
    build();
    connect(m_tree, &QTreeWidget::itemChanged, this, &TfrmJCPromiseManager::itemChanged);

    resize(460, 620);
    // The dialog is centred on the primary screen's free area; with no screen it stays where Qt
    // placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmJCPromiseManager::build()
{
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon itemIcon = style()->standardIcon(QStyle::SP_FileIcon);
    m_tree->clear();
    m_items.clear();
    const auto &nodes = m_editor.nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        const PermissionEditor::Node &n = nodes.at(i);
        // This relies on nodes() listing each parent before its children, so m_items already holds
        // the parent's item.
        auto *item = n.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(m_items.at(n.parent));
        item->setText(0, n.promise.PromiseName);
        item->setText(1, n.promise.Description);
        item->setForeground(1, QBrush(Qt::gray));
        item->setIcon(0, n.level == 0 ? groupIcon : itemIcon);
        if (n.level == 0) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // The items are user-checkable but not auto-tristate: group states come from the editor,
        // not from Qt counting children.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The node index kept in UserRole lets itemChanged reach the editor node without a search.
        item->setData(0, Qt::UserRole, i);
        m_items.append(item);
    }
    refreshTicks();
    m_tree->expandAll();
}

void TfrmJCPromiseManager::refreshTicks()
{
    // Signals are blocked so that setting ticks does not fire itemChanged, which would call back
    // into the editor.
    const QSignalBlocker block(m_tree);
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setCheckState(0, toQt(m_editor.state(i)));
}

void TfrmJCPromiseManager::itemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    const int index = item->data(0, Qt::UserRole).toInt();
    // Any state other than Checked counts as clearing. refreshTicks then overwrites every item,
    // including the groups whose state the editor recomputed.
    m_editor.setChecked(index, item->checkState(0) == Qt::Checked);
    refreshTicks();
}

void TfrmJCPromiseManager::save()
{
    try {
        // On DbError the dialog stays open, so the user can retry or close it.
        m_editor.save();
    } catch (const DbError &e) {
        m_dialogs.error(QStringLiteral("发生错误: ") + e.message());
        return;
    }
    accept();
}

bool editUserPermissions(const TDM_frm &dm, int staffId, const QString &staffName, QWidget *parent)
{
    PermissionEditor editor(dm, staffId, staffName);
    try {
        // If open fails, the dialog is never built and false is returned.
        editor.open();
    } catch (const DbError &e) {
        dm.dialogs().error(QStringLiteral("发生错误: ") + e.message());
        return false;
    }
    TfrmJCPromiseManager screen(editor, dm.dialogs(), parent);
    // True only when the dialog was accepted, which save() does only after a successful save.
    return screen.exec() == QDialog::Accepted;
}
