/*
 * Shows the purchase or return lines of one goods: a header with a barcode field, the code and the
 * description, above a grid filled by PurchaseLists for the screen's kind. The constructor builds
 * the widgets and then calls showGoods for the goods and period it was given. Entering a barcode
 * looks up a counted goods and calls showGoods again with all data up to today. m_goods holds the
 * goods shown and is handed to the report when printing.
 */
#include "purchasing/ui/MovementDetailScreen.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "widgets/ScreenParts.h"
#include "util/Dialogs.h"
#include "widgets/DataGrid.h"
#include "widgets/GridActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

MovementDetailScreen::MovementDetailScreen(TDM_frm &dm, MovementKind kind, const QString &goodsCode,
                                           const DateRange &range, QWidget *parent)
    : ListScreen(MovementTexts::of(kind).detailTitle, parent)
    , m_dm(dm)
    , m_lists(dm, kind)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QPushButton *print = addToolButton(tr("打印"));
    QPushButton *close = addToolButton(tr("退出"));

    auto *goods = new QGridLayout;
    goods->setContentsMargins(10, 6, 10, 6);
    goods->setHorizontalSpacing(8);
    m_barcode = new QLineEdit(this);
    m_barcode->setClearButtonEnabled(true);
    goods->addWidget(new QLabel(tr("条形码："), this), 0, 0);
    goods->addWidget(m_barcode, 0, 1);
    goods->addWidget(new QLabel(tr("编号："), this), 1, 0);
    m_code = new QLabel(tr("产品编号"), this);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    goods->addWidget(m_code, 1, 1);
    // The description beside its captions, one line each.
    auto *captions =
        new QLabel(QStringList{tr("名称："), tr("型号："), tr("规格："), tr("描述：")}.join(QLatin1Char('\n')), this);
    captions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description = new QLabel(this);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    goods->addWidget(captions, 2, 0);
    goods->addWidget(m_description, 2, 1);
    goods->setColumnStretch(1, 1);
    addBlock(goods);

    m_grid = addGrid();
    m_grid->setColumns(m_lists.goodsLineColumns());

    connect(print, &QPushButton::clicked, this, &MovementDetailScreen::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_barcode, &QLineEdit::returnPressed, this, &MovementDetailScreen::barcodeEntered);

    resize(520, 520);
    // Called last, because showGoods writes to m_code, m_description and m_grid, which must exist
    // by then.
    showGoods(goodsCode, range);
}

void MovementDetailScreen::showGoods(const QString &code, const DateRange &range)
{
    try {
        const std::optional<GoodsDescription> g = m_lists.goods(code);
        // An unknown code is still shown, as the code alone with empty description fields, and its
        // lines are queried anyway.
        m_goods = g ? *g : GoodsDescription{code, {}, {}, {}, {}, {}};
        m_code->setText(m_goods.code);
        m_description->setText(m_goods.lines());
        m_grid->setSourceModel(m_lists.goodsLines(code, range));
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
    }
}

void MovementDetailScreen::barcodeEntered()
{
    std::optional<GoodsDescription> found;
    try {
        // A failed lookup returns and leaves the field as typed.
        found = m_lists.countedGoodsByBarcode(m_barcode->text());
    } catch (const DbError &e) {
        reportDbError(m_dm.dialogs(), e);
        return;
    }
    // No counted goods for the barcode: the field is cleared and refocused for the next entry,
    // with no message shown here.
    if (!found) {
        m_barcode->clear();
        m_barcode->setFocus();
        return;
    }
    // A goods reached by barcode shows all of its data, not the period the screen was opened with.
    showGoods(found->code, DateRange::allData(m_dm.today()));
}

void MovementDetailScreen::print()
{
    printGrid(m_dm, *m_grid, m_lists.goodsLinesReport(m_goods), this);
}
