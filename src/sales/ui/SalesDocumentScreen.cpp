/*
 * Builds the sales or repair document dialog, chosen by dm.SalesDocumentMode, around one
 * SalesDocument that is opened in the constructor and holds the lines. Lines are added through the
 * goods chooser, which opens PriceQuantityDialog for each pick, and removed with Delete; after
 * each change, refreshLines reloads the grid from the document. Confirm checks the header, runs
 * settlement through m_settle, and on success finish offers printing through m_openView.
 * m_finished gates closing: until the document is settled, cancelled or failed to open, the close
 * box is missing, window closes are ignored and Esc goes through cancelDocument.
 */
#include "sales/ui/SalesDocumentScreen.h"

#include "data/TDM_frm.h"
#include "masterdata/ui/Tchanpin_frm.h"
#include "masterdata/ui/Tkehu_select_frm.h"
#include "masterdata/ui/Tzhiyuan_frm.h"
#include "sales/ui/PriceQuantityDialog.h"
#include "sales/ui/SalesDocumentView.h"
#include "sales/ui/SettlementScreens.h"
#include "util/Dialogs.h"
#include "widgets/AmountEdit.h"
#include "widgets/DataGrid.h"
#include "widgets/DocumentKeys.h"
#include "widgets/ScreenParts.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Compared with dm.SalesDocumentMode; any other value gives sales mode.
const QString kRepairMode = QStringLiteral("维修");

// "维修项目：" offers the items used before, read when it drops down.
class RefillingComboBox : public QComboBox
{
public:
    RefillingComboBox(std::function<QStringList()> values, QWidget *parent)
        : QComboBox(parent)
        , m_values(std::move(values))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    // The list is rebuilt on every drop-down. The typed text is saved first because clear() would
    // wipe the edit text.
    void showPopup() override
    {
        const QString typed = currentText();
        clear();
        addItems(m_values());
        setCurrentText(typed);
        QComboBox::showPopup();
    }

private:
    std::function<QStringList()> m_values;
};

QLineEdit *readOnly(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

}

SalesDocumentScreen::SalesDocumentScreen(TDM_frm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_document(dm, dm.dialogs(),
                 dm.SalesDocumentMode == kRepairMode ? SalesDocument::Mode::Repair : SalesDocument::Mode::Sales)
{
    const bool repair = m_document.mode() == SalesDocument::Mode::Repair;
    const QString title = repair ? tr("维修记录") : tr("销售单据");
    setWindowTitle(title);
    // No close box: the document ends through "取消" or settlement.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_customer = readOnly(this);
    auto *findCustomer = ScreenParts::button(tr("查找"), this);
    m_staff = readOnly(this);
    m_findStaff = ScreenParts::button(tr("查找"), this);
    m_number = readOnly(this);
    // Only the number is kept out of focus; the customer and staff fields, read-only here, still
    // take it.
    m_number->setFocusPolicy(Qt::NoFocus);
    m_date = new QDateEdit(dm.today(), this);
    m_date->setDisplayFormat(ScreenParts::longDateFormat());
    m_date->setCalendarPopup(true);
    m_remark = new QLineEdit(this);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("客户名称："), this), 0, 0);
    fields->addWidget(m_customer, 0, 1);
    fields->addWidget(findCustomer, 0, 2);
    fields->addWidget(new QLabel(tr("日期："), this), 0, 3);
    fields->addWidget(m_date, 0, 4);
    fields->addWidget(new QLabel(tr("经办职员："), this), 1, 0);
    fields->addWidget(m_staff, 1, 1);
    fields->addWidget(m_findStaff, 1, 2);
    fields->addWidget(new QLabel(tr("流水号："), this), 1, 3);
    fields->addWidget(m_number, 1, 4);
    fields->addWidget(new QLabel(tr("备注："), this), 2, 0);
    fields->addWidget(m_remark, 2, 1, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);

    m_grid = new DataGrid(this);
    // 编号 is hidden but still read by deleteItem to name the line.
    m_grid->setColumns({GridColumn(QStringLiteral("编号")).hide(), GridColumn(QStringLiteral("条形码")),
                        GridColumn(QStringLiteral("商品名称")), GridColumn(QStringLiteral("型号")),
                        GridColumn(QStringLiteral("规格")), GridColumn(QStringLiteral("描述")),
                        GridColumn(QStringLiteral("计量单位")), GridColumn(QStringLiteral("单价")).money(),
                        GridColumn(QStringLiteral("数量")).sum(),
                        GridColumn(QStringLiteral("小计金额")).money().sum()});
    m_grid->view()->setTabKeyNavigation(false);
    m_addAction = new QAction(tr("添加消费名目"), this);
    m_addAction->setShortcut(QKeySequence(Qt::Key_Insert));
    // Insert works anywhere in the window because the action is also added to the dialog below;
    // Delete works only while focus is in the grid.
    m_addAction->setShortcutContext(Qt::WindowShortcut);
    m_deleteAction = new QAction(tr("删除消费名目"), this);
    m_deleteAction->setShortcut(QKeySequence(Qt::Key_Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_grid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->addAction(m_addAction);
    m_grid->view()->addAction(m_deleteAction);
    addAction(m_addAction);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_grid, tr("维修配件销售"));
    auto *repairPage = new QWidget(m_tabs);
    m_fee = new AmountEdit(repairPage);
    m_fee->setText(QStringLiteral("0"));
    m_fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // dm is captured by reference and queried on every drop-down, so it must outlive the dialog.
    m_item = new RefillingComboBox([&dm] { return SalesDocument::repairItemsOrReport(dm, dm.dialogs()); }, repairPage);
    m_repairRemark = new QLineEdit(repairPage);
    auto *repairForm = new QFormLayout(repairPage);
    repairForm->addRow(tr("维修工时费："), m_fee);
    repairForm->addRow(tr("维修项目："), m_item);
    repairForm->addRow(tr("维修备注："), m_repairRemark);
    m_tabs->addTab(repairPage, tr("维修项目及工时费"));
    // In sales mode only the grid page shows, yet header() still reads the hidden repair fields,
    // with the fee at "0".
    if (!repair)
        m_tabs->tabBar()->hide();

    m_ok = ScreenParts::button(tr("确定"), this);
    m_cancel = ScreenParts::button(tr("取消"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(tr("提示：在表格上点击鼠标右键，选择‘商品或服务项目’。"), status), 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::heading(title, this));
    layout->addLayout(fields);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(960, 600);

    for (QWidget *w : {static_cast<QWidget *>(m_remark), static_cast<QWidget *>(m_fee),
                       static_cast<QWidget *>(m_repairRemark), static_cast<QWidget *>(m_date)})
        w->installEventFilter(this);
    DocumentKeys::bindConfirmKey(this, m_ok);

    connect(findCustomer, &QPushButton::clicked, this, &SalesDocumentScreen::chooseCustomer);
    connect(m_findStaff, &QPushButton::clicked, this, &SalesDocumentScreen::chooseStaff);
    connect(m_addAction, &QAction::triggered, this, &SalesDocumentScreen::addItems);
    connect(m_deleteAction, &QAction::triggered, this, &SalesDocumentScreen::deleteItem);
    connect(m_ok, &QPushButton::clicked, this, &SalesDocumentScreen::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &SalesDocumentScreen::cancelDocument);

    // The default settlement runs SettlementScreen modally and reports whether the document ended
    // settled; confirm finishes only on true.
    m_settle = [](SalesDocumentScreen &screen, const SalesHeader &header) {
        SettlementScreen settlement(screen.m_dm, screen.m_document, header, &screen);
        settlement.exec();
        return screen.m_document.isSettled();
    };
    m_openView = [](SalesDocumentScreen &screen) {
        SalesDocumentFacts facts;
        const SalesHeader h = screen.header();
        facts.number = screen.m_document.number();
        facts.date = h.date;
        facts.customerName = h.customerName;
        facts.staffName = h.staffName;
        facts.repair = screen.m_document.mode() == SalesDocument::Mode::Repair;
        // The remark is the mode's label followed by dm.LastAmountReceived in plain form.
        facts.remark =
            (facts.repair ? tr("维修：") : tr("实收：")) + SalesDocument::plainText(screen.m_dm.LastAmountReceived);
        facts.repairFee = h.repairFeeText.trimmed();
        facts.repairItem = h.repairItem.trimmed();
        facts.repairRemark = h.repairRemark.trimmed();
        SalesDocumentView view(screen.m_dm, facts, &screen);
        view.exec();
    };

    // The administrator sells for a staff member picked by hand.
    if (!dm.IsAdministratorLogin())
        setStaff(dm.CurrentUserCode, dm.CurrentUserName);
    setCustomer(dm.DefaultCustomerCode, dm.DefaultCustomerName);
    // If the document cannot be opened, m_finished lets the dialog close and showEvent rejects it
    // at once.
    if (m_document.open())
        m_number->setText(m_document.number());
    else
        m_finished = true;
    findCustomer->setFocus();
}

SalesDocumentScreen::~SalesDocumentScreen() = default;

void SalesDocumentScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The number could not be reserved: nothing to work on.
    if (!m_document.isOpen() && !m_document.isSettled())
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
}

void SalesDocumentScreen::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the window manager: an open document stays.
    if (!m_finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool SalesDocumentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves on in the remark, fee, repair remark and date, and is consumed so the
        // dialog's default button does not fire.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Collects every header field in both modes.
SalesHeader SalesDocumentScreen::header() const
{
    SalesHeader h;
    h.customerCode = m_customerCode;
    h.customerName = m_customer->text();
    h.staffCode = m_staffCode;
    h.staffName = m_staff->text();
    h.date = m_date->date();
    h.remark = m_remark->text();
    h.repairFeeText = m_fee->text();
    h.repairItem = m_item->currentText();
    h.repairRemark = m_repairRemark->text();
    return h;
}

void SalesDocumentScreen::setCustomer(const QString &code, const QString &name)
{
    m_customerCode = code;
    m_customer->setText(name);
}

void SalesDocumentScreen::setStaff(const QString &code, const QString &name)
{
    m_staffCode = code;
    m_staff->setText(name);
}

void SalesDocumentScreen::chooseCustomer()
{
    if (const auto c = Tkehu_select_frm::chooseCustomer(m_dm, this)) {
        setCustomer(c->code, c->name);
        // On to the next thing to fill in.
        if (m_staffCode.isEmpty())
            m_findStaff->setFocus();
        else
            m_grid->view()->setFocus();
    }
}

void SalesDocumentScreen::chooseStaff()
{
    if (const auto s = Tzhiyuan_frm::chooseStaff(m_dm, this)) {
        setStaff(s->code, s->name);
        m_grid->view()->setFocus();
    }
}

void SalesDocumentScreen::addItems()
{
    // With no open document there is nowhere to add lines.
    if (!m_document.isOpen())
        return;
    Tchanpin_frm chooser(
        m_dm, GoodsPurpose::SalesDocument,
        [this, &chooser](const GoodsRecord &goods) {
            PriceQuantityDialog dialog(m_dm, m_document, goods, m_customerCode, &chooser);
            dialog.exec();
            if (dialog.outcome() == PriceQuantityDialog::GaveUp)
                return AfterChoice::KeepChooserOpen;
            refreshLines();
            return dialog.outcome() == PriceQuantityDialog::AddedAndClose ? AfterChoice::CloseChooser
                                                                          : AfterChoice::KeepChooserOpen;
        },
        this);
    chooser.exec();
    m_grid->view()->setFocus();
}

void SalesDocumentScreen::deleteItem()
{
    const int row = m_grid->currentRow();
    // With no current row an empty code goes to deleteLine, and the grid is refreshed either way.
    const QString code = row < 0 ? QString() : m_grid->value(row, QStringLiteral("编号")).toString();
    m_document.deleteLine(code);
    refreshLines();
}

void SalesDocumentScreen::refreshLines()
{
    // The row is kept across the reload and clamped: deleting the last of five lines at row 4
    // leaves four rows, so row 3 is selected, and a row of -1 becomes 0.
    const int row = m_grid->currentRow();
    auto lines = m_document.openLinesOrReport();
    // If the lines cannot be read, the grid keeps its old model.
    if (!lines)
        return;
    m_grid->setSourceModel(std::move(lines));
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(qBound(0, row, m_grid->rowCount() - 1));
}

void SalesDocumentScreen::confirm()
{
    // Stops a second confirm after the document is finished or failed to open.
    if (m_finished || !m_document.isOpen())
        return;
    const SalesHeader h = header();
    if (!m_document.checkBeforeSettlement(h))
        return;
    // An unsettled document stays open for more changes.
    if (!m_settle(*this, h))
        return;
    finish();
}

void SalesDocumentScreen::finish()
{
    m_finished = true;
    // A failed count counts as zero lines, so no print question is asked.
    const int lines = m_document.lineCountOrReport().value_or(0);
    if (lines > 0 && m_dm.dialogs().question(tr("打印单据"), tr("询问：现在就打印吗？")))
        m_openView(*this);
    // m_finished is already set, so closing is allowed from here.
    accept();
}

bool SalesDocumentScreen::cancelDocument()
{
    if (m_finished) {
        QDialog::reject();
        return true;
    }
    // When the document refuses to cancel, the dialog stays open and m_finished stays false.
    if (!m_document.cancel())
        return false;
    m_finished = true;
    // QDialog::reject is named directly because this class's reject calls cancelDocument, which
    // would loop.
    QDialog::reject();
    return true;
}

void SalesDocumentScreen::reject()
{
    // Esc is "取消": it asks when the document holds lines.
    cancelDocument();
}
