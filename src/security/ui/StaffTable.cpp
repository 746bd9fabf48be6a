/*
 * Shows staff records in a read-only three-column table with a count label below it, and keeps its
 * own copy of the list so that current() can return the record behind the selected row. setStaff
 * refills the rows with signals blocked and then emits currentChanged once; later row moves emit
 * it through currentCellChanged. An event filter on the table swallows Enter.
 */
#include "security/ui/StaffTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

StaffTable::StaffTable(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The table starts with no rows; setStaff sets the row count.
    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels({tr("编号"), tr("姓名"), tr("姓名拼音间码")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list; arrows move in it.
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 100);
    m_table->setColumnWidth(1, 110);
    m_table->setAlternatingRowColors(true);
    layout->addWidget(m_table);
    m_footer = new QLabel(this);
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_footer);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { Q_EMIT currentChanged(); });
    // The list ignores Enter, and the dialog would take it for its default
    // button: one key would then give or change a login.
    m_table->installEventFilter(this);
}

bool StaffTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key before the table or the dialog sees it; every other key
        // goes on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StaffTable::setStaff(const QList<StaffPasswords::Staff> &staff)
{
    m_staff = staff;
    // Signals are blocked while filling and selecting row 0, so currentChanged is not emitted step
    // by step; the single emit at the end stands for all of them.
    const QSignalBlocker block(m_table);
    m_table->setRowCount(int(staff.size()));
    for (int r = 0; r < staff.size(); ++r) {
        m_table->setItem(r, 0, new QTableWidgetItem(staff.at(r).code));
        m_table->setItem(r, 1, new QTableWidgetItem(staff.at(r).name));
        m_table->setItem(r, 2, new QTableWidgetItem(staff.at(r).pinyin));
    }
    m_footer->setText(tr("共 %1 人").arg(staff.size()));
    // An empty list leaves no current row, so current() returns nullptr.
    if (!staff.isEmpty())
        m_table->selectRow(0);
    Q_EMIT currentChanged();
}

const StaffPasswords::Staff *StaffTable::current() const
{
    const int row = m_table->currentRow();
    // The row indexes m_staff, which setStaff filled in table order; the returned pointer stays
    // valid only until the next setStaff.
    if (row < 0 || row >= m_staff.size())
        return nullptr;
    return &m_staff.at(row);
}
