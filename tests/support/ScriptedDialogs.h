#pragma once

#include "util/Dialogs.h"

#include <QQueue>
#include <QStringList>
#include <QVariant>

// The person at the screen, scripted: every shown text is recorded as
// "kind|caption|text"; questions, text inputs and file choices take their
// answers from queues (a question with no queued answer says No, a text input
// or file dialog with none is cancelled).
class ScriptedDialogs : public Dialogs
{
public:
    QStringList shown;                      // every message, in order
    QQueue<bool> answers;                   // for question()
    QQueue<std::optional<QString>> texts;   // for textInput()
    QQueue<QString> files;                  // for openFileName() and saveFileName()
    QQueue<int> filterChoices;              // for saveFileName(); none keeps the preset

    void information(const QString &text, const QString &caption = QString()) override;
    void warning(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text, const QString &caption = QString()) override;
    bool question(const QString &text, const QString &caption = QString()) override;
    std::optional<QString> textInput(const QString &caption, const QString &label,
                                     const QString &initial = QString()) override;
    QString openFileName(const QString &caption, const QString &directory, const QStringList &filters) override;
    QString saveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                         int *filterIndex) override;

    // Texts only, without kind and caption.
    QStringList texts_shown() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.constLast(); }
    int presetFilter = -1;   // what saveFileName() was offered
    QString suggested;       // the name saveFileName() was offered
    QStringList offeredFilters;
};
