#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDM_frm;

// "POS打印设置": the receipt printer, its titles and footers and whether a
// sale prints at all or as a document page, kept in dyjsys.ini. "确定"
// writes and closes; Esc or "取消" closes without writing.
class PosPrintSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // `printers`: the queues to offer (the installed CUPS queues when empty).
    PosPrintSettingsDialog(TDM_frm &dm, const QStringList &printers, QWidget *parent = nullptr);

    void save();

    QCheckBox *printBox() const { return m_print; }
    QComboBox *printerBox() const { return m_printer; }
    QLineEdit *title1Edit() const { return m_title1; }
    QLineEdit *title2Edit() const { return m_title2; }
    QLineEdit *footer1Edit() const { return m_footer1; }
    QLineEdit *footer2Edit() const { return m_footer2; }
    QCheckBox *documentBox() const { return m_document; }
    QPushButton *okButton() const { return m_ok; }

private:
    TDM_frm &m_dm;
    QCheckBox *m_print;
    QComboBox *m_printer;
    QLineEdit *m_title1;
    QLineEdit *m_title2;
    QLineEdit *m_footer1;
    QLineEdit *m_footer2;
    QCheckBox *m_document;
    QPushButton *m_ok;
};
