#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Everything the program asks of the person at the screen. Screens and logic
// talk to this interface only; the real one shows Qt dialogs, tests script it.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void information(const QString &text, const QString &caption = QString()) = 0;
    virtual void warning(const QString &text, const QString &caption = QString()) = 0;
    virtual void error(const QString &text, const QString &caption = QString()) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString &text, const QString &caption = QString()) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> textInput(const QString &caption, const QString &label,
                                             const QString &initial = QString()) = 0;
    // A file to read; empty when cancelled.
    virtual QString openFileName(const QString &caption, const QString &directory, const QStringList &filters) = 0;
    // A file to write. `filters` are "description (*.ext)" entries; on entry
    // *filterIndex is the preselected one, on return the chosen one. Empty when
    // cancelled.
    virtual QString saveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                                 int *filterIndex) = 0;
};

// Asked before a document screen that still holds unsaved goods is closed
// (Esc, "取消", the window's close button); true when the user gives it up.
inline bool confirmDiscardDocument(Dialogs &dialogs)
{
    return dialogs.question(QStringLiteral("单据中有尚未保存的产品，确定要放弃吗？"), QStringLiteral("询问："));
}
