#include "security/ui/Tpass_frm.h"

#include "data/DbError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The login picture, stretched over its area whenever it is painted.
class LoginPicture : public QWidget
{
public:
    LoginPicture(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setFixedHeight(120);
        setMinimumWidth(360);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
};

}

Tpass_frm::Tpass_frm(LoginLogic &logic, const QImage &picture, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_logic(logic)
{
    setWindowTitle(tr("密码验证"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(new LoginPicture(picture, this));

    auto *form = new QFormLayout;
    form->setContentsMargins(28, 12, 28, 4);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    m_user = new QComboBox(this);
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);
    m_user->setMinimumWidth(200);
    form->addRow(tr("用户名："), m_user);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("密码："), m_password);
    m_adminHint = new QCheckBox(tr("提示：系统管理员登陆"), this);
    form->addRow(QString(), m_adminHint);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(28, 4, 28, 0);
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    const bool startUp = m_logic.mode() == LoginLogic::Mode::StartUp;
    auto *leave = new QPushButton(startUp ? tr("退出") : tr("返回"), this);
    leave->setAutoDefault(false);
    buttons->addWidget(leave);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &Tpass_frm::confirm);
    connect(leave, &QPushButton::clicked, this, [this, startUp] { finish(startUp ? EndProgram : Back); });
    connect(m_adminHint, &QCheckBox::toggled, this, [this](bool checked) {
        m_user->setEditText(LoginLogic::userNameForAdministratorHint(checked));
        m_password->setFocus();
    });
    // Enter in the two fields is handled here and goes no further: the line
    // edits pass it on to the dialog, whose default button would run "确定"
    // a second time (or with an empty password from the user name box).
    for (QObject *field : {static_cast<QObject *>(m_user), static_cast<QObject *>(m_user->lineEdit()),
                           static_cast<QObject *>(m_password)})
        field->installEventFilter(this);

    setFixedSize(sizeHint());
}

void Tpass_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from minimised is the same showing: the count goes on.
    if (event->spontaneous())
        return;
    m_logic.reset();
    m_user->clear();
    try {
        m_user->addItems(m_logic.userNames());
    } catch (const DbError &) {
        // The list only helps typing; the login itself reports the error.
    }
    // No current entry, so that Down starts at the first name.
    m_user->setCurrentIndex(-1);
    m_user->setEditText(QString());
    m_adminHint->setChecked(false);
    m_password->clear();
    m_user->setFocus();
}

bool Tpass_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && watched == m_password) {
            confirm();
            return true;
        }
        if (enter && (watched == m_user || watched == m_user->lineEdit())) {
            m_password->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tpass_frm::confirm()
{
    switch (m_logic.confirm(m_user->currentText(), m_password->text())) {
    case LoginLogic::Outcome::LoggedIn:
        finish(LoggedIn);
        break;
    case LoginLogic::Outcome::EndProgram:
        finish(EndProgram);
        break;
    case LoginLogic::Outcome::Refused:
        m_password->selectAll();
        m_password->setFocus();
        break;
    }
}

void Tpass_frm::finish(Result result)
{
    m_mayClose = true;
    done(result);
}

void Tpass_frm::reject()
{
    // Escape does not leave the login.
    if (m_mayClose)
        QDialog::reject();
}

void Tpass_frm::closeEvent(QCloseEvent *event)
{
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
