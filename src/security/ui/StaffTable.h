#pragma once

#include "security/StaffPasswords.h"

#include <QWidget>

class QLabel;
class QTableWidget;

// The read-only staff list of the two staff password screens: 编号, 姓名 and
// 姓名拼音间码, whole rows selected, the number of staff under it. Enter in
// the list does nothing.
class StaffTable : public QWidget
{
    Q_OBJECT

public:
    explicit StaffTable(QWidget *parent = nullptr);

    void setStaff(const QList<StaffPasswords::Staff> &staff);
    bool isEmpty() const { return m_staff.isEmpty(); }
    // The current row, nullptr when the list is empty.
    const StaffPasswords::Staff *current() const;

Q_SIGNALS:
    void currentChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *m_table = nullptr;
    QLabel *m_footer = nullptr;
    QList<StaffPasswords::Staff> m_staff;
};
