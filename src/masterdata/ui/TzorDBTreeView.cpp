/*
 * A category tree: the rows come from the TzorDBTreeMan it owns, and this view only sets that
 * manager up, draws the nodes and reports node changes. OpenTree passes the six settings to the
 * manager and activates it, and the manager's model fills the view. While the manager rebuilds,
 * the aboutToRebuild and rebuilt signals raise and lower m_rebuilding, which holds back
 * nodeChanged. A delegate gives every node one shared icon.
 */
#include "masterdata/ui/TzorDBTreeView.h"

#include "masterdata/TzorDBTreeMan.h"

#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Every node shows the same picture; QIcon's Selected mode gives the
// selected node its own.
class NodeIconDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QIcon icon;

protected:
    // The shared icon replaces any decoration the model supplies. HasDecoration must be set as
    // well, or the style leaves no room for the icon. With a null icon the model's own decoration
    // stays.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (icon.isNull())
            return;
        option->icon = icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
};

}

TzorDBTreeView::TzorDBTreeView(QWidget *parent) : QTreeView(parent), m_man(new TzorDBTreeMan(this))
{
    setObjectName(QStringLiteral("TzorDBTreeView"));
    setModel(m_man->model());
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // setNodeIcons static_casts itemDelegate() to NodeIconDelegate, so setting a delegate of
    // another type would break that cast.
    setItemDelegate(new NodeIconDelegate(this));
    // Both pixmaps take the current style's small-icon size.
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setNodeIcons(style()->standardIcon(QStyle::SP_DirClosedIcon, nullptr, this).pixmap(size),
                 style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this).pixmap(size));

    // A rebuild resets the model and moves the current index through passing rows; the flag keeps
    // those moves from reaching nodeChanged.
    connect(m_man, &TzorDBTreeMan::aboutToRebuild, this, [this] { m_rebuilding = true; });
    connect(m_man, &TzorDBTreeMan::rebuilt, this, [this] {
        m_rebuilding = false;
        // When the manager reports no root node, nothing is expanded.
        const QModelIndex root = m_man->rootNode();
        if (root.isValid())
            expand(root);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_rebuilding)
            Q_EMIT nodeChanged(current);
    });
}

void TzorDBTreeView::OpenTree(QSqlQueryModel *dataSet, const QString &keyField, const QString &rootNodeText,
                              bool addRootNode, const QString &nameField, const QString &parentField)
{
    m_man->setDataSet(dataSet);
    m_man->setKeyField(keyField);
    m_man->setRootNodeText(rootNodeText);
    m_man->setAddRootNode(addRootNode);
    m_man->setNameField(nameField);
    m_man->setParentField(parentField);
    // All six settings are set before activation, which reads them.
    m_man->SetActive(true);
}

QModelIndex TzorDBTreeView::selectedNode() const
{
    const QModelIndex current = currentIndex();
    // A current index can exist without being selected; the category commands then get an invalid
    // index and act on nothing.
    return current.isValid() && selectionModel()->isSelected(current) ? current : QModelIndex();
}

void TzorDBTreeView::setNodeIcons(const QPixmap &normal, const QPixmap &selected)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(selected, QIcon::Selected);
    static_cast<NodeIconDelegate *>(itemDelegate())->icon = icon;
    // The viewport is repainted so the new icons show at once.
    viewport()->update();
}
