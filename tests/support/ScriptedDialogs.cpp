/*
 * Records every dialog call in shown as a "kind|caption|text" entry and answers from the public
 * queues, which a test fills before the code under test runs. Each call takes at most one entry
 * from the front of its queue. An empty queue gives the refusing answer: No, no text, or an empty
 * file name. saveFileName also keeps what it was offered, so the test can check it afterwards.
 */
#include "ScriptedDialogs.h"

static QString entry(const char *kind, const QString &caption, const QString &text)
{
    // The parts are joined without escaping, so a '|' inside a caption moves the point where
    // texts_shown() splits the entry.
    return QLatin1String(kind) + QLatin1Char('|') + caption + QLatin1Char('|') + text;
}

void ScriptedDialogs::information(const QString &text, const QString &caption)
{
    shown << entry("information", caption, text);
}

void ScriptedDialogs::warning(const QString &text, const QString &caption)
{
    shown << entry("warning", caption, text);
}

void ScriptedDialogs::error(const QString &text, const QString &caption)
{
    shown << entry("error", caption, text);
}

bool ScriptedDialogs::question(const QString &text, const QString &caption)
{
    shown << entry("question", caption, text);
    return answers.isEmpty() ? false : answers.dequeue();
}

std::optional<QString> ScriptedDialogs::textInput(const QString &caption, const QString &label, const QString &)
{
    shown << entry("input", caption, label);
    return texts.isEmpty() ? std::nullopt : texts.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &, const QStringList &)
{
    shown << entry("open", caption, QString());
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                                      int *filterIndex)
{
    shown << entry("save", caption, suggestedName);
    suggested = suggestedName;
    offeredFilters = filters;
    // The caller's preset index is recorded before it may be overwritten below. A null pointer is
    // recorded as -1.
    presetFilter = filterIndex ? *filterIndex : -1;
    if (filterIndex && !filterChoices.isEmpty())
        *filterIndex = filterChoices.dequeue();
    return files.isEmpty() ? QString() : files.dequeue();
}

QStringList ScriptedDialogs::texts_shown() const
{
    QStringList out;
    for (const QString &s : shown)
        out << s.section(QLatin1Char('|'), 2);
    return out;
}
