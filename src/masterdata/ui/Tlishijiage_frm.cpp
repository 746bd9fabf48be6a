/*
 * Shows a read-only table of a price query supplied by the caller, under the caller's title. The
 * second column is formatted as money and right-aligned. The constructor runs the query through
 * TDM_frm and fetches every row before attaching the model. On a database error it shows the
 * message through Dialogs and leaves the table empty.
 */
#include "masterdata/ui/Tlishijiage_frm.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include "util/Money.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Installed on column 1 only; it formats prices as money and right-aligns them.
class PriceColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // A null price shows as blank, not as zero.
        if (value.isNull())
            return QString();
        return Money::fromVariant(value).toDisplay();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call so that it overrides any alignment taken from the model.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

}

Tlishijiage_frm::Tlishijiage_frm(TDM_frm &dm, Dialogs &dialogs, const PriceHistory &history, QWidget *parent)
    : QDialog(parent)
    , m_view(new QTableView(this))
{
    setWindowTitle(history.title);
    auto *header = new QLabel(history.title, this);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    header->setFont(big);
    header->setAlignment(Qt::AlignCenter);

    m_view->verticalHeader()->hide();
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->horizontalHeader()->setStretchLastSection(true);
    auto *close = new QPushButton(tr("关闭"), this);
    // Without auto-default, Enter pressed elsewhere in the dialog does not close it.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(360, 420);

    try {
        m_rows = dm.OpenDataSet(history.sql, history.params);
        // QSqlQueryModel fetches rows in batches; this loop loads them all so the view holds every
        // row.
        while (m_rows->canFetchMore())
            m_rows->fetchMore();
        m_view->setModel(m_rows.get());
        // The delegate is parented to the view and is deleted with it.
        m_view->setItemDelegateForColumn(1, new PriceColumnDelegate(m_view));
        m_view->setColumnWidth(0, 140);
    } catch (const DbError &e) {
        // If OpenDataSet throws, the view never gets a model and stays empty behind the error
        // message.
        dialogs.error(QStringLiteral("发生错误: ") + e.message());
    }
}

Tlishijiage_frm::~Tlishijiage_frm() = default;
