#pragma once

#include "util/Dialogs.h"

#include <QStringList>
#include <optional>

// Any message during a benchmark is a failure; the last one is kept to be
// reported with it.
class RecordingDialogs : public Dialogs
{
public:
    QString last;
    void information(const QString &text, const QString &) override { last = text; }
    void warning(const QString &text, const QString &) override { last = text; }
    void error(const QString &text, const QString &) override { last = text; }
    bool question(const QString &text, const QString &) override
    {
        last = text;
        return false;
    }
    std::optional<QString> textInput(const QString &, const QString &label, const QString &) override
    {
        last = label;
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QStringList &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QStringList &, int *) override { return {}; }
};
