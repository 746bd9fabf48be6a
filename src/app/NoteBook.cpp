/*
 * Reads and writes the notes file, reporting every failure through the dialogs object. It also
 * supplies the search, date stamp and font list of the notes window. load() sets m_unreadable when
 * the file exists but cannot be read or decoded. saveOnClose() consults that flag, so such a file
 * is overwritten only with the user's consent, and a successful save() clears it. Every write goes
 * through writeTo(), which stores UTF-8.
 */
#include "app/NoteBook.h"

#include "util/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Notes written by this program are UTF-8; an older file in the Chinese
// code page (GBK) is read too.
std::optional<QString> decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // UTF-8 wins whenever it decodes without error, so a pure ASCII file never reaches the GBK
    // step.
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    // When the Qt build lacks a GBK codec, only UTF-8 files load.
    if (gbk.isValid()) {
        text = gbk.decode(bytes);
        if (!gbk.hasError())
            return text;
    }
    return std::nullopt;
}

}

NoteBook::NoteBook(const QString &homeDir, Dialogs &dialogs)
    : m_path(homeDir + QStringLiteral("/txt/note.txt"))
    , m_dialogs(dialogs)
{}

QString NoteBook::load()
{
    // Reset on each load, so the flag describes only the latest attempt.
    m_unreadable = false;
    QFile file(m_path);
    // A missing file is reported but not flagged, so the first close writes a new note file
    // without asking.
    if (!file.exists()) {
        m_dialogs.error(QStringLiteral("文件错误：找不到便签文件 %1").arg(QDir::toNativeSeparators(m_path)));
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        m_dialogs.error(QStringLiteral("文件错误：无法读取便签文件 %1：%2")
                            .arg(QDir::toNativeSeparators(m_path), file.errorString()));
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // readAll() can fail after a successful open; such a file is treated like one that could not
    // be opened.
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        m_dialogs.error(QStringLiteral("文件错误：无法读取便签文件 %1：%2")
                            .arg(QDir::toNativeSeparators(m_path), file.errorString()));
        return QString();
    }
    const std::optional<QString> text = decode(bytes);
    if (!text) {
        m_unreadable = true;
        m_dialogs.error(QStringLiteral("文件错误：便签文件 %1 不是文本文件").arg(QDir::toNativeSeparators(m_path)));
        return QString();
    }
    return *text;
}

bool NoteBook::writeTo(const QString &path, const QString &text)
{
    // Recreates the folder if it was removed. The result is unchecked: a missing folder then
    // surfaces as a failed open or commit.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written aside and renamed into place: a failed save never leaves half a note.
    QSaveFile file(path);
    // A failure at open, write or commit is reported with the save file's error text. Without
    // commit the target keeps its previous content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        m_dialogs.error(
            QStringLiteral("文件错误：无法保存到 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool NoteBook::save(const QString &text)
{
    if (!writeTo(m_path, text))
        return false;
    // The file now holds readable UTF-8, so later closes save without asking.
    m_unreadable = false;
    return true;
}

bool NoteBook::saveAs(const QString &text)
{
    int filter = 0;
    QString path = m_dialogs.saveFileName(QStringLiteral("另存为"), QString(), saveAsFilters(), &filter);
    if (path.isEmpty())
        return false;
    // A name without suffix gets .txt: "notes" becomes "notes.txt". "notes.rtf" keeps its suffix
    // and is still written as plain UTF-8.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    return writeTo(path, text);
}

bool NoteBook::saveOnClose(const QString &text)
{
    if (m_unreadable) {
        // Empty text over an unreadable file closes without writing. A No answer also returns
        // true, so the window closes and the file stays as it was.
        if (text.isEmpty())
            return true;
        if (!m_dialogs.question(QStringLiteral("打开时无法读取便签文件 %1。要用现在的内容覆盖它吗？")
                                    .arg(QDir::toNativeSeparators(m_path)),
                                QStringLiteral("便签")))
            return true;
    }
    return save(text);
}

bool NoteBook::mayClose(const QString &text)
{
    // Only a failed write leads to the question; Yes closes and the edits are lost.
    if (saveOnClose(text))
        return true;
    return m_dialogs.question(QStringLiteral("便签没有保存，关闭后本次的修改将丢失。仍然关闭吗？"),
                              QStringLiteral("便签"));
}

int NoteBook::findNext(const QString &text, const QString &needle, int from)
{
    // Refused explicitly because indexOf with an empty needle would match at `from`.
    if (needle.isEmpty())
        return -1;
    return int(text.indexOf(needle, from, Qt::CaseSensitive));
}

std::optional<int> NoteBook::search(const QString &text, const QString &needle, int selectionEnd) const
{
    if (needle.isEmpty())
        return std::nullopt;
    // Starting at the selection end skips the match already selected, so repeated searches move
    // forward. There is no wrap-around to the start.
    const int at = findNext(text, needle, selectionEnd);
    if (at < 0) {
        m_dialogs.information(QStringLiteral("找不到“") + needle + QStringLiteral("”"));
        return std::nullopt;
    }
    return at;
}

QString NoteBook::dateStamp(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Fields are not zero-padded: 09:05 on 5 March 2008 gives "9时5分".
    return QStringLiteral("★★★%1年%2月%3日  时间为：%4时%5分★★★")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute());
}

QList<int> NoteBook::fontSizes()
{
    QList<int> sizes;
    // Nine sizes: 8, 10, 12, and so on up to 24.
    for (int s = 8; s <= 24; s += 2)
        sizes << s;
    return sizes;
}

QStringList NoteBook::saveAsFilters()
{
    return {QStringLiteral("文本文件(*.txt)"), QStringLiteral("文本文件(*.doc)"), QStringLiteral("文本文件(*.rtf)")};
}
