/*
 * Declares the Qt-backed Dialogs; the parent given here or by setParent is only the fallback owner
 * window, used when no modal or active window exists, and its title is the fallback caption.
 */
#pragma once

#include "util/Dialogs.h"

class QWidget;

// Dialogs shown with Qt's message boxes and file dialogs.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void information(const QString &text, const QString &caption = QString()) override;
    void warning(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text, const QString &caption = QString()) override;
    bool question(const QString &text, const QString &caption = QString()) override;
    std::optional<QString> textInput(const QString &caption, const QString &label,
                                     const QString &initial = QString()) override;
    QString openFileName(const QString &caption, const QString &directory, const QStringList &filters) override;
    QString saveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                         int *filterIndex) override;

private:
    QWidget *parentWidget() const;
    QString captionOr(const QString &caption) const;
    // Not owned; it must outlive this object or be reset through setParent.
    QWidget *m_parent = nullptr;
};
