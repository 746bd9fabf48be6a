#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "更改数量": one prompt and one field for the till's quantity, price and
// discount changes. Enter takes only a value that passes `accepts`;
// "确定(&Y)" takes the text as it stands (whoever applies it checks it
// again and says why it is refused); Esc and "取消(&C)" cancel.
class PosInputDialog : public QDialog
{
    Q_OBJECT

public:
    PosInputDialog(const QString &prompt, const QString &initial, std::function<bool(const QString &)> accepts,
                   QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *edit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(const QString &)> m_accepts;
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
