/*
 * Implements Dialogs with Qt's static message boxes, input dialog and file dialogs, each shown
 * over the window the user is working in and captioned with a fallback.
 */
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QWidget *QtDialogs::parentWidget() const
{
    // A modal dialog comes first so a message raised inside it stacks above it; the stored parent,
    // possibly null, is the last resort.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return m_parent;
}

// A message without a caption of its own carries the main window's title.
QString QtDialogs::captionOr(const QString &caption) const
{
    if (!caption.isEmpty())
        return caption;
    if (m_parent && !m_parent->windowTitle().isEmpty())
        return m_parent->windowTitle();
    return QApplication::applicationName();
}

void QtDialogs::information(const QString &text, const QString &caption)
{
    QMessageBox::information(parentWidget(), captionOr(caption), text);
}

void QtDialogs::warning(const QString &text, const QString &caption)
{
    QMessageBox::warning(parentWidget(), captionOr(caption), text);
}

void QtDialogs::error(const QString &text, const QString &caption)
{
    QMessageBox::critical(parentWidget(), captionOr(caption), text);
}

bool QtDialogs::question(const QString &text, const QString &caption)
{
    // No is the default button; any answer but Yes gives false.
    return QMessageBox::question(parentWidget(), captionOr(caption), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::textInput(const QString &caption, const QString &label, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWidget(), caption, label, QLineEdit::Normal, initial, &ok);
    // A cancelled input gives nothing, while an accepted empty field gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFileName(const QString &caption, const QString &directory, const QStringList &filters)
{
    // Qt takes the filters as one string separated by ";;".
    return QFileDialog::getOpenFileName(parentWidget(), caption, directory, filters.join(QStringLiteral(";;")));
}

QString QtDialogs::saveFileName(const QString &caption, const QString &suggestedName, const QStringList &filters,
                                int *filterIndex)
{
    QFileDialog dialog(parentWidget(), caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // filterIndex is in and out: an out-of-range start index leaves the dialog's own choice of
    // filter.
    const int index = filterIndex ? *filterIndex : 0;
    if (index >= 0 && index < filters.size())
        dialog.selectNameFilter(filters.at(index));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}
