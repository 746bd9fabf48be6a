#pragma once

#include "app/NoteBook.h"

#include <QDialog>

class TDM_frm;

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The notes window "便签": a plain-text notepad kept in txt/note.txt, saved
// whenever it closes.
class Tnote_frm : public QDialog
{
    Q_OBJECT

public:
    Tnote_frm(TDM_frm &dm, QWidget *parent = nullptr);

    void done(int result) override;

    // The search of the search field and of the find dialog.
    void findNext(const QString &needle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus(class QMenuBar *bar);
    void openFindDialog();

    NoteBook m_notes;
    QPlainTextEdit *m_text = nullptr;
    QLineEdit *m_search = nullptr;
    QSpinBox *m_fontSize = nullptr;
    QAction *m_wrap = nullptr;
    QDialog *m_find = nullptr;
};
