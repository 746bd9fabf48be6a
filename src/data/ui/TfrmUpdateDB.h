#pragma once

#include "data/TDBUPdate.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TDM_frm;

// "升级数据库": the upgrade log and the two buttons. Every statement that a
// step carried out is appended with its separator.
class TfrmUpdateDB : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmUpdateDB(TDM_frm &dm, QWidget *parent = nullptr);

    QString logText() const;
    QPushButton *upgradeButton() const { return m_upgrade; }

    static QString separator() { return QStringLiteral("-----------------------"); }

private:
    void upgrade();
    void appendStatement(const QString &sql);

    TDBUPdate m_update;
    QPlainTextEdit *m_log = nullptr;
    QPushButton *m_upgrade = nullptr;
};
