/*
 * Builds a party entry form and leaves saving to a callback supplied by the subclass. The
 * constructor lays out the fields and makes every name edit refill the quick code through
 * PartyRecords. setForm and form move data between a PartyForm and the widgets. save passes form()
 * to the callback, then either accepts with the returned code or refocuses the field the result
 * names.
 */
#include "masterdata/ui/PartyEntryDialog.h"

#include "app/ui/EnterMovesFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts a red note to the right of a field; the field takes all the stretch, so the note keeps its
// natural width.
QWidget *withNote(QWidget *field, const QString &note, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    auto *label = new QLabel(note, box);
    label->setStyleSheet(QStringLiteral("color: #c00000"));
    row->addWidget(label);
    return box;
}

}

PartyEntryDialog::PartyEntryDialog(const PartyRecords &records, Mode mode, const QString &title, const QString &heading,
                                   const Labels &labels, Save save, QWidget *parent)
    : QDialog(parent)
    , m_records(records)
    , m_mode(mode)
    , m_save(std::move(save))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);

    auto *head = new QLabel(heading, this);
    QFont big = head->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    head->setFont(big);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every field made by line(), and the sex box, is registered with this one EnterMovesFocus;
    // the remark box is not.
    auto *enter = new EnterMovesFocus(this);
    auto line = [this, enter] {
        auto *e = new QLineEdit(this);
        e->setMinimumWidth(260);
        enter->watch(e);
        return e;
    };

    m_code = line();
    m_code->setReadOnly(true);
    // The code is read-only and takes no focus; the palette paints its background in the window
    // colour.
    m_code->setFocusPolicy(Qt::NoFocus);
    QPalette readOnly = m_code->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_code->setPalette(readOnly);
    // Only edit mode shows the note beside the code.
    form->addRow(tr("编号："), mode == Mode::Edit ? withNote(m_code, tr("（编号不能修改）"), this) : m_code);
    m_name = line();
    form->addRow(labels.name, withNote(m_name, tr("（必填）"), this));
    m_pinyin = line();
    form->addRow(labels.pinyin, m_pinyin);
    // An empty sex label leaves out both the sex and ID rows, and m_sex and m_idNumber stay null;
    // setForm and form test m_sex before touching either.
    if (!labels.sex.isEmpty()) {
        m_sex = new QComboBox(this);
        m_sex->setEditable(true);
        // The empty first item lets the sex stay unset, and the box is editable, so other text can
        // be typed.
        m_sex->addItem(QString());
        m_sex->addItem(tr("男"));
        m_sex->addItem(tr("女"));
        enter->watch(m_sex);
        form->addRow(labels.sex, m_sex);
        m_idNumber = line();
        form->addRow(labels.idNumber, m_idNumber);
    }
    m_phone = line();
    form->addRow(tr("联系电话："), m_phone);
    m_mobile = line();
    form->addRow(tr("手机号码："), m_mobile);
    m_otherContact = line();
    form->addRow(tr("其他联系方式："), m_otherContact);
    m_remark = new QPlainTextEdit(this);
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(m_remark->fontMetrics().height() * 4 + 12);
    form->addRow(tr("备注："), withNote(m_remark, tr("（100字以内）"), this));
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *saveButton = new QPushButton(tr("保存"), this);
    auto *discard = new QPushButton(tr("放弃"), this);
    for (QPushButton *b : {saveButton, discard}) {
        // With autoDefault off, neither button becomes the default when focused.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setWordWrap(true);
    // Hidden until setStatusText is given non-empty text.
    m_status->hide();
    layout->addWidget(m_status);

    // Any name change, including one made by setForm, refills the quick code; setForm sets the
    // quick code after the name, so the stored value wins.
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_pinyin->setText(m_records.pinyinFor(name)); });
    connect(saveButton, &QPushButton::clicked, this, &PartyEntryDialog::save);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
    m_name->setFocus();
}

void PartyEntryDialog::setForm(const PartyForm &form)
{
    m_code->setText(form.code);
    m_name->setText(form.name);
    m_pinyin->setText(form.pinyin);
    if (m_sex) {
        m_sex->setCurrentText(form.sex);
        m_idNumber->setText(form.idNumber);
    }
    m_phone->setText(form.phone);
    m_mobile->setText(form.mobile);
    m_otherContact->setText(form.otherContact);
    m_remark->setPlainText(form.remark);
}

PartyForm PartyEntryDialog::form() const
{
    PartyForm f;
    f.code = m_code->text();
    f.name = m_name->text();
    f.pinyin = m_pinyin->text();
    if (m_sex) {
        f.sex = m_sex->currentText();
        f.idNumber = m_idNumber->text();
    }
    f.phone = m_phone->text();
    f.mobile = m_mobile->text();
    f.otherContact = m_otherContact->text();
    f.remark = m_remark->toPlainText();
    return f;
}

void PartyEntryDialog::setStatusText(const QString &text)
{
    m_status->setText(text);
    // Empty text hides the status line again.
    m_status->setVisible(!text.isEmpty());
}

QString PartyEntryDialog::statusText() const
{
    return m_status->text();
}

void PartyEntryDialog::save()
{
    const PartySaveResult result = m_save(form());
    if (result.saved) {
        // The shown code and m_savedCode take the code returned by the callback, which can differ
        // from what the form held.
        m_savedCode = result.code;
        m_code->setText(result.code);
        accept();
        return;
    }
    // A failed save keeps the dialog open; only a Name focus hint moves the cursor, and any other
    // result leaves focus where it was.
    if (result.focus == PartyField::Name)
        m_name->setFocus();
}
