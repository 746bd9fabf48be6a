#pragma once

#include "masterdata/PartyRecords.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The new and edit dialogs of customers, staff and suppliers: the code
// (read-only), the name with "（必填）", the pinyin code that follows the
// name, the contact fields and the remark; "保存" and "放弃". Enter moves to
// the next field.
class PartyEntryDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit };

    // The labels of the dialog's fields; a dialog without a sex field has
    // an empty `sex`.
    struct Labels
    {
        QString name;       // "客户名称："
        QString pinyin;     // "客户名称拼音间码："
        QString sex;        // "性别：" (staff only)
        QString idNumber;   // "身份证号码：" (staff only)
    };

    using Save = std::function<PartySaveResult(const PartyForm &form)>;

    PartyEntryDialog(const PartyRecords &records, Mode mode, const QString &title, const QString &heading,
                     const Labels &labels, Save save, QWidget *parent);

    Mode mode() const { return m_mode; }
    // Fills the fields: the name before the pinyin, so a stored pinyin code
    // stays as stored.
    void setForm(const PartyForm &form);
    PartyForm form() const;
    // The code stored by the last successful "保存".
    QString savedCode() const { return m_savedCode; }
    void setStatusText(const QString &text);
    QString statusText() const;

    // "保存": closes the dialog when the row was written.
    void save();

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *pinyinEdit() const { return m_pinyin; }
    QComboBox *sexEdit() const { return m_sex; }
    QPlainTextEdit *remarkEdit() const { return m_remark; }

private:
    const PartyRecords &m_records;
    Mode m_mode;
    Save m_save;
    QString m_savedCode;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pinyin = nullptr;
    QComboBox *m_sex = nullptr;
    QLineEdit *m_idNumber = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_otherContact = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLabel *m_status = nullptr;
};
