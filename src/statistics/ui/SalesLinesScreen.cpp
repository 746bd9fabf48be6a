/*
 * Shows individual sales or return lines, either as a detail for one customer, staff member or
 * goods item, or as a full list of all sales or all returns. Both public constructors build a
 * SalesLines and hand it to the private constructor, which keeps it in m_lines and lays out the
 * screen in build(). Lists get a range bar that reloads on each change. Details get a header with
 * the code and name, and use the fixed range passed in. reload() and print() take the bar's range
 * when there is one, otherwise m_fixedRange.
 */
#include "statistics/ui/SalesLinesScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRangeBar.h"
#include "widgets/GridActions.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlQuery>

namespace {

bool isList(SalesLineKind kind)
{
    // Only these two kinds are lists with their own range bar; every other kind is a detail with a
    // header.
    return kind == SalesLineKind::AllSales || kind == SalesLineKind::AllReturns;
}

}

// A detail: the SalesLines is built for this code, and its lines are read over the opener's range.
SalesLinesScreen::SalesLinesScreen(TDM_frm &dm, SalesLineKind kind, const QString &code, const QString &name,
                                   const DateRange &range, QWidget *parent)
    : SalesLinesScreen(dm, SalesLines(dm, kind, code), name, range, parent)
{}

// For a list, the range bar made in build() supplies the period, so the m_fixedRange given here is
// not read by reload or print.
SalesLinesScreen::SalesLinesScreen(TDM_frm &dm, SalesLineKind kind, QWidget *parent)
    : SalesLinesScreen(dm, SalesLines(dm, kind), QString(), DateRange::allData(dm.today()), parent)
{}

// The base is initialised first, so lines.title() is read before the lines are moved into m_lines.
SalesLinesScreen::SalesLinesScreen(TDM_frm &dm, SalesLines lines, const QString &name, const DateRange &range,
                                   QWidget *parent)
    : ListScreen(lines.title(), parent)
    , m_dm(dm)
    , m_lines(std::move(lines))
    , m_fixedRange(range)
{
    build(name);
}

SalesLinesScreen::~SalesLinesScreen()
{
    // The status describer reads m_lines, which goes before the grid.
    m_grid->setRowStatus({});
}

void SalesLinesScreen::build(const QString &name)
{
    const SalesLineKind kind = m_lines.kind();
    const SalesLineTexts &t = m_lines.texts();
    QPushButton *print = addToolButton(tr("  打印  "));
    // The export button exists only when the kind's texts ask for it; otherwise m_export stays
    // null.
    if (t.exported) {
        m_export = addToolButton(tr("导出(&E)"));
        connect(m_export, &QPushButton::clicked, this, &SalesLinesScreen::exportLines);
    }
    QPushButton *close = addToolButton(tr("退出"));
    if (isList(kind)) {
        m_range = addRangeBar(m_dm.today());
        connect(m_range, &DateRangeBar::rangeChanged, this, &SalesLinesScreen::reload);
    } else {
        // Details get no maximize button, and a header of caption and value pairs in two columns.
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        auto *header = new QGridLayout;
        header->setContentsMargins(10, 6, 10, 6);
        header->setHorizontalSpacing(8);
        // Values are selectable so that the code, name or barcode can be copied.
        auto selectable = [this](const QString &text) {
            auto *label = new QLabel(text, this);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        };
        header->addWidget(new QLabel(tr("编号："), this), 0, 0);
        header->addWidget(selectable(m_lines.code()), 0, 1);
        if (kind == SalesLineKind::GoodsSales) {
            // The goods' description beside its captions, one line each.
            QStringList described;
            QString barcode;
            try {
                // Looks up the goods by its code. When no row is found, the description and
                // barcode stay empty; a database error is reported and also leaves them empty.
                QSqlQuery q = m_dm.OpenQuery(
                    QStringLiteral(
                        "select mingcheng, xinghao, guige, miaoshu, tiaoxingma from spinfo where bianhao=:b"),
                    {{QStringLiteral("b"), m_lines.code()}});
                if (q.next()) {
                    // The four text columns line up with the four captions below, one line each.
                    for (int c = 0; c < 4; ++c)
                        described << q.value(c).toString();
                    barcode = q.value(4).toString();
                }
            } catch (const DbError &e) {
                reportDbError(m_dm.dialogs(), e);
            }
            auto *captions = new QLabel(
                QStringList{tr("名称："), tr("型号："), tr("规格："), tr("描述：")}.join(QLatin1Char('\n')), this);
            captions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            header->addWidget(captions, 1, 0);
            header->addWidget(selectable(described.join(QLatin1Char('\n'))), 1, 1);
            header->addWidget(new QLabel(tr("条形码："), this), 2, 0);
            header->addWidget(selectable(barcode), 2, 1);
        } else {
            header->addWidget(new QLabel(kind == SalesLineKind::StaffSales ? tr("姓名：") : tr("客户名称："), this), 1,
                              0);
            header->addWidget(selectable(name), 1, 1);
        }
        header->setColumnStretch(1, 1);
        addBlock(header);
    }
    m_grid = addGrid();
    m_grid->setColumns(m_lines.columns());
    // The describer reads three cells of the row by column name and asks m_lines for the text.
    m_grid->setRowStatus([this](int row) {
        return m_lines.statusText(m_grid->value(row, QStringLiteral("bianhao")).toString(),
                                  m_grid->value(row, QStringLiteral("luishuihao")).toString(),
                                  m_grid->value(row, QStringLiteral("beizhu")).toString());
    });
    addStatusLine();

    connect(print, &QPushButton::clicked, this, &SalesLinesScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Lists open wider than details.
    resize(isList(kind) ? 1000 : 620, 560);
    reload();
}

void SalesLinesScreen::openFromCustomerList(TDM_frm &dm, const QString &code, const QString &name, QWidget *parent)
{
    SalesLines lines(dm, SalesLineKind::CustomerSales, code);
    // Must come before the screen is built, because the constructor reads the title from the
    // lines.
    lines.setFromCustomerList(name);
    SalesLinesScreen screen(dm, std::move(lines), name, DateRange::allData(dm.today()), parent);
    // Modal: the call returns once the screen closes.
    screen.exec();
}

void SalesLinesScreen::reload()
{
    // Details have no bar, so they keep the range they were opened with.
    const DateRange range = m_range ? m_range->range() : m_fixedRange;
    std::optional<ListRows> list = m_lines.openLines(range);
    if (!list)
        return;
    m_grid->setSourceModel(std::move(list->rows));
    m_grid->setFooterValues(list->footer);
}

void SalesLinesScreen::print()
{
    printGrid(m_dm, *m_grid, m_lines.report(m_range ? m_range->range() : m_fixedRange), this);
}

void SalesLinesScreen::exportLines()
{
    // Returns before exportGrid, so an empty grid never starts an export.
    if (m_grid->rowCount() == 0)
        return;
    // The export title is the same for every kind.
    exportGrid(m_dm.dialogs(), *m_grid, tr("客户消费明细"));
}
