/*
 * A notes dialog: a plain-text editor filled from NoteBook::load when it is built, written back
 * through the "保存" and "另存为" menu actions, and kept open by done whenever m_notes.mayClose refuses
 * the current text. The search field, its "查找下一个" button and a find dialog created on first use
 * all call findNext. findNext asks NoteBook::search for the next hit after the current selection
 * and selects it. An event filter on the search field moves the cursor and both scroll bars to the
 * top on a mouse press, so the next search starts from the beginning.
 */
#include "app/ui/Tnote_frm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

Tnote_frm::Tnote_frm(const QString &homeDir, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_notes(homeDir, dialogs)
{
    setWindowTitle(tr("便签"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 0);
    layout->setSpacing(4);

    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("全文检索："), this));
    m_search = new QLineEdit(this);
    m_search->setMinimumWidth(180);
    top->addWidget(m_search, 1);
    auto *next = new QPushButton(tr("查找下一个"), this);
    top->addWidget(next);
    top->addSpacing(12);
    top->addWidget(new QLabel(tr("字体大小"), this));
    m_fontSize = new QSpinBox(this);
    const QList<int> sizes = NoteBook::fontSizes();
    // The spin box range is the first to the last entry of NoteBook::fontSizes, so that list must
    // not be empty and must be in ascending order.
    m_fontSize->setRange(sizes.constFirst(), sizes.constLast());
    m_fontSize->setSingleStep(2);
    m_fontSize->setValue(NoteBook::initialFontSize());
    top->addWidget(m_fontSize);
    top->addSpacing(12);
    auto *stamp = new QPushButton(tr("插入日期时间"), this);
    auto *quit = new QPushButton(tr("退出"), this);
    // In a QDialog a push button that has focus becomes the default, and Enter presses it. Turning
    // autoDefault off keeps Enter in the search field on returnPressed, which only searches.
    for (QPushButton *b : {next, stamp, quit})
        b->setAutoDefault(false);
    top->addWidget(stamp);
    top->addWidget(quit);
    layout->addLayout(top);

    m_text = new QPlainTextEdit(this);
    // Starts unwrapped, which matches the "自动换行" action being unchecked when buildMenus creates
    // it.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f = m_text->font();
    f.setPointSize(NoteBook::initialFontSize());
    m_text->setFont(f);
    layout->addWidget(m_text, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(NoteBook::statusText(), status));
    layout->addWidget(status);

    buildMenus(bar);

    connect(m_search, &QLineEdit::returnPressed, this, [this] { findNext(m_search->text()); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(m_search->text()); });
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QFont font = m_text->font();
        font.setPointSize(size);
        m_text->setFont(font);
    });
    connect(stamp, &QPushButton::clicked, this, [this] {
        m_text->insertPlainText(NoteBook::dateStamp(QDateTime::currentDateTime()));
        m_text->setFocus();
    });
    // accept reaches done below, so this button also has to pass the mayClose check before the
    // window closes.
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    m_search->installEventFilter(this);

    // The text is loaded only after every widget and connection exists.
    m_text->setPlainText(m_notes.load());

    resize(760, 540);
    // Centres the window on the primary screen's available area after the resize, because rect()
    // is only correct once the size is set.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tnote_frm::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(tr("文件"));
    file->addAction(tr("保存"), this, [this] { m_notes.save(m_text->toPlainText()); });
    file->addAction(tr("另存为"), this, [this] { m_notes.saveAs(m_text->toPlainText()); });
    file->addSeparator();
    file->addAction(tr("退出"), this, &QDialog::accept);

    QMenu *edit = bar->addMenu(tr("编辑"));
    edit->addAction(tr("剪切"), m_text, &QPlainTextEdit::cut);
    edit->addAction(tr("复制"), m_text, &QPlainTextEdit::copy);
    edit->addAction(tr("粘贴"), m_text, &QPlainTextEdit::paste);
    // Checkable and unchecked at first, in step with the NoWrap mode set in the constructor.
    m_wrap = edit->addAction(tr("自动换行"));
    m_wrap->setCheckable(true);
    connect(m_wrap, &QAction::toggled, this,
            [this](bool on) { m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
    edit->addAction(tr("全选"), m_text, &QPlainTextEdit::selectAll);
    edit->addAction(tr("查找"), this, &Tnote_frm::openFindDialog);
}

void Tnote_frm::findNext(const QString &needle)
{
    QTextCursor cursor = m_text->textCursor();
    // The search starts at the selection end, so repeated searches move forward. For example, a
    // hit "ab" at 10 selects 10..12, and the next call searches from 12.
    const std::optional<int> at = m_notes.search(m_text->toPlainText(), needle, cursor.selectionEnd());
    // When there is no hit, the cursor and selection stay as they were.
    if (!at)
        return;
    cursor.setPosition(*at);
    // Anchor at the hit and position at its end, so the match shows selected.
    cursor.setPosition(*at + int(needle.size()), QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_text->setFocus();
}

void Tnote_frm::openFindDialog()
{
    // The find dialog is built once and kept: "取消" only hides it, so a later call shows the same
    // widgets again.
    if (!m_find) {
        m_find = new QDialog(this);
        m_find->setWindowTitle(tr("查找"));
        auto *layout = new QHBoxLayout(m_find);
        layout->addWidget(new QLabel(tr("查找内容："), m_find));
        auto *text = new QLineEdit(m_find);
        text->setMinimumWidth(200);
        layout->addWidget(text);
        auto *next = new QPushButton(tr("查找下一个"), m_find);
        next->setDefault(true);
        auto *cancel = new QPushButton(tr("取消"), m_find);
        layout->addWidget(next);
        layout->addWidget(cancel);
        connect(next, &QPushButton::clicked, this, [this, text] {
            findNext(text->text());
            // findNext gave focus to the editor, so the find dialog is made active again for the
            // next click.
            m_find->activateWindow();
        });
        connect(cancel, &QPushButton::clicked, m_find, &QDialog::hide);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

bool Tnote_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the search field starts the next search at the top.
    if (watched == m_search && event->type() == QEvent::MouseButtonPress) {
        QTextCursor cursor = m_text->textCursor();
        cursor.movePosition(QTextCursor::Start);
        m_text->setTextCursor(cursor);
        m_text->verticalScrollBar()->setValue(0);
        m_text->horizontalScrollBar()->setValue(0);
    }
    // The press is passed on and not consumed, so the line edit still gets its click and focus.
    return QDialog::eventFilter(watched, event);
}

void Tnote_frm::done(int result)
{
    // Every way of closing ends here (accept, reject, Esc, the close button), so a refusal from
    // mayClose keeps the dialog open for all of them.
    if (!m_notes.mayClose(m_text->toPlainText()))
        return;
    QDialog::done(result);
}
