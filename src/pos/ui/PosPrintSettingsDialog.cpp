/*
 * Fills the widgets from the ReceiptSettings read from dm.homeDir(), and save() writes them back.
 * save() reads the settings again and overwrites only the fields this dialog shows. On a write
 * error it shows the message and stays open. On success it confirms with an information box and
 * then accepts.
 */
#include "pos/ui/PosPrintSettingsDialog.h"

#include "data/TDM_frm.h"
#include "pos/ReceiptSettings.h"
#include "pos/TzorPOSPrinter.h"
#include "util/Dialogs.h"
#include "widgets/ScreenParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

PosPrintSettingsDialog::PosPrintSettingsDialog(TDM_frm &dm, const QStringList &printers, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("POS打印设置"));
    // Room for a queue name or a device path such as /dev/usb/lp0.
    setMinimumWidth(460);
    const ReceiptSettings settings = ReceiptSettings::read(dm.homeDir());
    auto *layout = new QVBoxLayout(this);

    m_print = new QCheckBox(QStringLiteral("打印小票"), this);
    m_print->setChecked(settings.printPos);
    layout->addWidget(m_print);

    auto *printerRow = new QFormLayout;
    m_printer = new QComboBox(this);
    // A device or file path ("/dev/usb/lp0") may be typed as well.
    m_printer->setEditable(true);
    m_printer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_printer->setMinimumContentsLength(24);
    // An empty `printers` list means the CUPS queues from TzorPOSPrinter::installedPrinters() are
    // offered instead.
    m_printer->addItems(printers.isEmpty() ? TzorPOSPrinter::installedPrinters() : printers);
    // A stored printer missing from the list, such as a typed device path, is added as an item so
    // it can still be picked and shown.
    if (!settings.printer.isEmpty() && m_printer->findText(settings.printer) < 0)
        m_printer->addItem(settings.printer);
    // On an editable combo this puts the stored text in the field even when it matches no item or
    // is empty.
    m_printer->setCurrentText(settings.printer);
    printerRow->addRow(QStringLiteral("选择小票打印机："), m_printer);
    layout->addLayout(printerRow);

    // Creates a group box with two labelled fields and hands the new editors back through the
    // out-pointers. It must run before the setText calls below, which use those pointers.
    const auto group = [this, layout](const QString &caption, const QString &first, QLineEdit **firstEdit,
                                      const QString &second, QLineEdit **secondEdit) {
        auto *box = new QGroupBox(caption, this);
        auto *form = new QFormLayout(box);
        *firstEdit = new QLineEdit(box);
        *secondEdit = new QLineEdit(box);
        form->addRow(first, *firstEdit);
        form->addRow(second, *secondEdit);
        layout->addWidget(box);
    };
    group(QStringLiteral("小票标题："), QStringLiteral("标题1："), &m_title1, QStringLiteral("标题2："), &m_title2);
    group(QStringLiteral("小票底部："), QStringLiteral("注脚1："), &m_footer1, QStringLiteral("注脚2："), &m_footer2);
    m_title1->setText(settings.title1);
    m_title2->setText(settings.title2);
    m_footer1->setText(settings.footer1);
    m_footer2->setText(settings.footer2);

    m_document = new QCheckBox(QStringLiteral("打印成单据样式"), this);
    m_document->setChecked(settings.printAsInvoice);
    layout->addWidget(m_document);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = ScreenParts::button(QStringLiteral("确定"), this, buttons);
    QPushButton *cancel = ScreenParts::button(QStringLiteral("取消"), this, buttons);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &PosPrintSettingsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PosPrintSettingsDialog::save()
{
    // Reading the file again keeps any setting this dialog does not show exactly as it was read.
    ReceiptSettings settings = ReceiptSettings::read(m_dm.homeDir());
    settings.printPos = m_print->isChecked();
    // Trimmed so spaces around a queue name or a path such as /dev/usb/lp0 are not stored with it.
    settings.printer = m_printer->currentText().trimmed();
    settings.title1 = m_title1->text();
    settings.title2 = m_title2->text();
    settings.footer1 = m_footer1->text();
    settings.footer2 = m_footer2->text();
    settings.printAsInvoice = m_document->isChecked();
    QString error;
    // On failure the dialog stays open with every edit kept, so the user can try again.
    if (!settings.write(m_dm.homeDir(), &error)) {
        m_dm.dialogs().error(error);
        return;
    }
    m_dm.dialogs().information(QStringLiteral("小票打印机设置完毕。"));
    accept();
}
