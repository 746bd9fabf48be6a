/*
 * Shows one day's sales either per goods or per group in a DataGrid and prints the last result.
 * query() sets the grid's columns for the kind, opens the model through PosSalesQuery::open(),
 * keeps a copy of its rows for print(), and records the kind. A change of date re-runs the last
 * kind. The dialog opens on the group view for today's date from dm.today().
 */
#include "pos/ui/PosSalesQueryDialog.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "widgets/DataGrid.h"
#include "widgets/ScreenParts.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQueryModel>

PosSalesQueryDialog::PosSalesQueryDialog(TDM_frm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("销售查询"));
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(QStringLiteral("历史销售额查询＞＞＞"), this, 1.3));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("选择日期："), this));
    m_date = new QDateEdit(dm.today(), this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    bar->addWidget(m_date);
    m_goods = ScreenParts::button(QStringLiteral("按产品 [F5]"), this, bar);
    m_group = ScreenParts::button(QStringLiteral("按客户组 [F6]"), this, bar);
    m_print = ScreenParts::button(QStringLiteral("打印 [F7]"), this, bar);
    QPushButton *close = ScreenParts::button(QStringLiteral("关闭 [Esc]"), this, bar);
    bar->addStretch();
    layout->addLayout(bar);

    layout->addWidget(new QLabel(QStringLiteral("查询结果："), this));
    m_grid = new DataGrid(this);
    layout->addWidget(m_grid, 1);

    connect(m_goods, &QPushButton::clicked, this, [this] { query(PosSalesQuery::Kind::Goods); });
    connect(m_group, &QPushButton::clicked, this, [this] { query(PosSalesQuery::Kind::Group); });
    connect(m_print, &QPushButton::clicked, this, &PosSalesQueryDialog::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Each shortcut has WindowShortcut context, so the F key works wherever focus is inside this
    // dialog.
    const auto key = [this](Qt::Key k, auto slot) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(Qt::Key_F5, [this] { query(PosSalesQuery::Kind::Goods); });
    key(Qt::Key_F6, [this] { query(PosSalesQuery::Kind::Group); });
    key(Qt::Key_F7, [this] { print(); });
    // A new date re-runs whichever kind was last queried.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { query(m_kind); });

    // The constructor starts on the group view, matching m_kind's default.
    query(PosSalesQuery::Kind::Group);
}

PosSalesQueryDialog::~PosSalesQueryDialog()
{
    // Disconnecting first stops a dateChanged signal during destruction from calling query() on a
    // half-destroyed dialog.
    m_date->disconnect(this);
}

void PosSalesQueryDialog::query(PosSalesQuery::Kind kind)
{
    m_kind = kind;
    const bool byGoods = kind == PosSalesQuery::Kind::Goods;
    // Columns are set before the model so the headers and sums follow the chosen kind.
    m_grid->setColumns(
        {GridColumn(QStringLiteral("TheName"), byGoods ? QStringLiteral("产品名称") : QStringLiteral("客户组")).count(),
         GridColumn(QStringLiteral("销售数量")).sum(), GridColumn(QStringLiteral("销售金额")).amount().sum(),
         GridColumn(QStringLiteral("导游折扣"), QStringLiteral("商品提成")).amount().sum(),
         GridColumn(QStringLiteral("编号")).hide()});
    std::optional<std::unique_ptr<QSqlQueryModel>> rows =
        readOrReport(m_dm.dialogs(), [&] { return PosSalesQuery::open(m_dm, kind, m_date->date()); });
    // After a failed read the grid gets an empty model and m_rows is emptied, so print() does not
    // print the day shown before.
    if (!rows) {
        m_rows.clear();
        m_grid->setSourceModel(std::make_unique<QSqlQueryModel>());
        return;
    }
    // The rows are copied out before the model is moved into the grid, because the optional no
    // longer holds the model after the move.
    m_rows = PosSalesQuery::rows(**rows);
    m_grid->setSourceModel(std::move(*rows));
}

void PosSalesQueryDialog::print()
{
    // The print time comes from m_clock when one is set, otherwise from the current time.
    PosSalesQuery::print(m_dm, m_date->date(), m_rows, m_clock ? m_clock() : QDateTime::currentDateTime());
}
