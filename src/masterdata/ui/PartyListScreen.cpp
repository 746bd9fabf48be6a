/*
 * Builds the list window that the party lists share: a heading, a tool bar, a search box, the grid
 * and a status line. Subclasses fill the tool bar through addToolButton and close it with
 * finishToolBar, name the register through records() and handle activation in rowActivated().
 * requery() reloads the rows from openRows(), reads all of them and puts the current row back by
 * its code. The search box reaches the grid through applySearch; m_appliedSearch remembers the
 * last applied text, so that a second Enter on unchanged text activates the current row instead of
 * searching again.
 */
#include "masterdata/ui/PartyListScreen.h"

#include "data/GridFilterModel.h"
#include "data/GridModel.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/EmptyListDoubleClick.h"
#include "widgets/ScreenParts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

PartyListScreen::PartyListScreen(const QString &title, const QString &heading, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    // The bottom margin is zero, so the status line sits on the lower edge of the dialog.
    layout->setContentsMargins(6, 6, 6, 0);

    m_heading = ScreenParts::heading(heading, this);
    layout->addWidget(m_heading);

    m_toolBar = new QFrame(this);
    // The tool bar starts empty. addToolButton appends to m_toolLayout, and finishToolBar adds the
    // trailing stretch, so a button added after finishToolBar lands to the right of the stretch.
    m_toolLayout = new QHBoxLayout(m_toolBar);
    m_toolLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("全文检索："), this));
    m_search = new QLineEdit(this);
    m_search->setMaximumWidth(320);
    searchRow->addWidget(m_search);
    searchRow->addStretch();
    layout->addLayout(searchRow);

    m_grid = new DataGrid(this);
    layout->addWidget(m_grid, 1);

    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_status);

    m_menu = new QMenu(this);
    m_menu->setToolTipsVisible(true);
    QTableView *view = m_grid->view();
    // The menu starts empty and subclasses add the actions, addFilterBarActions among them; the
    // handler below shows nothing while the menu has no actions.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        if (!m_menu->isEmpty())
            m_menu->popup(view->viewport()->mapToGlobal(pos));
    });
    // A double-click on an empty list also reaches rowActivated, so subclasses must cope with an
    // empty currentCode() there.
    onEmptyListDoubleClick(m_grid, [this] { rowActivated(); });
    connect(m_grid, &DataGrid::rowActivated, this, [this] { rowActivated(); });
    connect(m_search, &QLineEdit::returnPressed, this, &PartyListScreen::searchEntered);
    m_search->installEventFilter(this);
}

PartyListScreen::~PartyListScreen() = default;

QPushButton *PartyListScreen::addToolButton(const QString &text)
{
    return ScreenParts::button(text, m_toolBar, m_toolLayout);
}

void PartyListScreen::finishToolBar()
{
    m_toolLayout->addStretch();
}

void PartyListScreen::openMaximised()
{
    const QWidget *owner = parentWidget();
    // With no parent the primary screen is used; if neither gives a screen, only the maximised
    // flag is set.
    if (const QScreen *where = owner ? owner->screen() : QGuiApplication::primaryScreen())
        setGeometry(where->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void PartyListScreen::setStatusText(const QString &text)
{
    m_status->setText(text);
}

QString PartyListScreen::statusText() const
{
    return m_status->text();
}

void PartyListScreen::setGridColumns(const QList<GridColumn> &columns)
{
    m_grid->setColumns(columns);
}

void PartyListScreen::addFilterBarActions()
{
    m_menu->addAction(tr("打开过虑栏"), this, [this] { m_grid->setFilterRowVisible(true); });
    m_menu->addAction(tr("关闭过虑栏"), this, [this] { m_grid->setFilterRowVisible(false); });
}

std::unique_ptr<QSqlQueryModel> PartyListScreen::openRows()
{
    return records().openListOrReport();
}

QString PartyListScreen::currentCode() const
{
    // The first entry of the table's column list is taken as the code field; requery matches rows
    // on that same field.
    return m_grid->currentValue(records().table().columns.at(0).column).toString();
}

QString PartyListScreen::currentName() const
{
    return m_grid->currentValue(records().table().nameColumn()).toString();
}

void PartyListScreen::requery(const QString &keepCode)
{
    // The code to restore is read before the model is replaced, because afterwards currentCode()
    // would read the new model.
    const QString code = keepCode.isEmpty() ? currentCode() : keepCode;
    std::unique_ptr<QSqlQueryModel> rows = openRows();
    // When the rows cannot be opened, the grid gets an empty model instead of keeping the stale
    // rows, and no row is selected.
    if (!rows) {
        m_grid->setSourceModel(std::make_unique<QSqlQueryModel>());
        return;
    }
    m_grid->setSourceModel(std::move(rows));
    // The whole register is small: read it at once so search and footers see every row.
    m_grid->model().fetchAll();
    const QString codeField = records().table().columns.at(0).column;
    // The first row is the default, or -1 for an empty list, and a row matching the code overrides
    // it. Example: "C003" was current at row 5 and sits at row 2 after the reload, so row 2
    // becomes current; if "C003" is gone, row 0 does.
    int row = m_grid->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !code.isEmpty() && r < m_grid->rowCount(); ++r) {
        if (m_grid->value(r, codeField).toString() == code) {
            row = r;
            break;
        }
    }
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void PartyListScreen::applySearch()
{
    // The trimmed text is stored, so "abc " and "abc" count as the same search in searchEntered.
    m_appliedSearch = m_search->text().trimmed();
    m_grid->setKeyword(*m_appliedSearch);
    // The best match heads the list: Enter again should choose it, not a
    // row found through another reading that happened to stay current.
    if (m_grid->filterModel().listsOtherReadings())
        m_grid->setCurrentRow(0);
}

void PartyListScreen::searchEntered()
{
    // An empty optional never equals the text, so the first Enter always applies the search, even
    // on an empty box. Enter again on the same text with a current row calls rowActivated; with no
    // current row it applies the search again.
    if (m_search->text().trimmed() == m_appliedSearch && m_grid->currentRow() >= 0)
        rowActivated();
    else
        applySearch();
}

bool PartyListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Down leaves the search field for the rows it found.
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_grid->rowCount() > 0) {
        // Returning true consumes the key, so the line edit does not also handle it; on an empty
        // grid Down stays in the field.
        m_grid->view()->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
