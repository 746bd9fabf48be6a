/*
 * Lets the user pick one node of a parent/child table, shown as a fully expanded tree. The
 * constructor reads every row of the table into m_rows, which the tree view reads from, and
 * records whether that worked. choose builds the dialog and runs it only when loading worked, then
 * copies out the selected node's key and display name. The OK button tracks the selection and is
 * enabled only while the selected node carries tree data.
 */
#include "masterdata/ui/TfrmSelectCatalog.h"

#include "data/TDM_frm.h"
#include "masterdata/TzorDBTreeMan.h"
#include "masterdata/ui/TzorDBTreeView.h"
#include "util/Dialogs.h"
#include "widgets/ScreenParts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

namespace {

// Quotes the table name as an SQL identifier by doubling any embedded double quote and wrapping
// the result in double quotes. For example, ab"c becomes "ab""c".
QString quotedTable(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}

TfrmSelectCatalog::TfrmSelectCatalog(TDM_frm &dm, const QString &keyField, const QString &nameField,
                                     const QString &parentField, const QString &table, QWidget *parent)
    : QDialog(parent)
    , m_tree(new TzorDBTreeView(this))
    , m_ok(new QPushButton(tr("确定(&Y)"), this))
{
    setWindowTitle(tr("编辑类别"));
    m_tree->setObjectName(QStringLiteral("tvCatalog"));

    QLabel *header = ScreenParts::heading(tr("选择类别"), this, 1.3);
    auto *hint = new QLabel(tr("选择一个类别并按确定返回>>>"), this);

    auto *cancel = new QPushButton(tr("取消(&C)"), this);
    m_ok->setDefault(true);
    // Disabled at first because no node is selected yet; the nodeChanged handler below enables it.
    m_ok->setEnabled(false);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_tree, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    resize(320, 420);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Confirming needs a category: the button waits for one.
    connect(m_tree, &TzorDBTreeView::nodeChanged, this,
            [this] { m_ok->setEnabled(TzorDBTreeMan::treeData(m_tree->selectedNode()).has_value()); });

    // A null result means the read failed and was reported. m_rows must stay alive as long as the
    // tree, because the tree gets only a raw pointer to it.
    m_rows = TzorDBTreeMan::openRowsOrReport(dm, QStringLiteral(" SELECT * FROM %1 ").arg(quotedTable(table)));
    if (m_rows) {
        m_tree->OpenTree(m_rows.get(), keyField, QString(), false, nameField, parentField);
        m_tree->expandAll();
        // Set only after the rows opened. choose relies on it so that a failed read never shows an
        // empty chooser.
        m_loaded = true;
    }
}

TfrmSelectCatalog::~TfrmSelectCatalog() = default;

QString TfrmSelectCatalog::chosenKey() const
{
    const auto data = TzorDBTreeMan::treeData(m_tree->selectedNode());
    // Empty when nothing is selected or the node has no tree data; choose treats an empty key as
    // no choice.
    return data ? data->Key : QString();
}

QString TfrmSelectCatalog::chosenName() const
{
    const QModelIndex node = m_tree->selectedNode();
    return TzorDBTreeMan::treeData(node) ? node.data(Qt::DisplayRole).toString() : QString();
}

bool TfrmSelectCatalog::choose(TDM_frm &dm, const QString &keyField, const QString &nameField,
                               const QString &parentField, const QString &table, QString *key, QString *name,
                               QWidget *parent)
{
    TfrmSelectCatalog dialog(dm, keyField, nameField, parentField, table, parent);
    // Short-circuits in order: a failed load skips exec entirely, and an accepted dialog with an
    // empty key still counts as no choice.
    if (!dialog.isLoaded() || dialog.exec() != QDialog::Accepted || dialog.chosenKey().isEmpty())
        return false;
    // Either output pointer may be null, in which case that value is simply not copied out.
    if (key)
        *key = dialog.chosenKey();
    if (name)
        *name = dialog.chosenName();
    return true;
}
