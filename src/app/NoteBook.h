#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Dialogs;

// The notes ("便签"): one plain-text file, txt/note.txt in the home folder,
// loaded when the window opens and saved whenever it closes.
class NoteBook
{
public:
    NoteBook(const QString &homeDir, Dialogs &dialogs);

    QString filePath() const { return m_path; }

    // The file's text; a missing or unreadable file is reported and gives an
    // empty text.
    QString load();
    // "保存": writes the text to the note file; a failure is reported.
    bool save(const QString &text);
    // "另存为": asks for a file (txt, doc or rtf; plain text in every case).
    bool saveAs(const QString &text);
    // Every close. A file that exists but could not be read at opening is not
    // overwritten behind the user's back: with an empty text nothing is
    // written, otherwise the user is asked first.
    bool saveOnClose(const QString &text);
    // A close request: saves as above; when the save failed the user chooses
    // between staying (to save elsewhere) and closing. True: close.
    bool mayClose(const QString &text);

    // Next occurrence of needle at or after `from`, exact case; -1 if none.
    static int findNext(const QString &text, const QString &needle, int from);
    // The search of the window: the position found, or nullopt after showing
    // "找不到“…”". An empty search text finds nothing and says nothing.
    std::optional<int> search(const QString &text, const QString &needle, int selectionEnd) const;

    // "★★★2008年3月5日  时间为：9时5分★★★"
    static QString dateStamp(const QDateTime &when);

    static QList<int> fontSizes();   // 8 to 24 in steps of 2
    static int initialFontSize() { return 12; }
    static QStringList saveAsFilters();
    static QString statusText() { return QStringLiteral("本便签是关闭时自动保存！"); }

private:
    bool writeTo(const QString &path, const QString &text);

    QString m_path;
    Dialogs &m_dialogs;
    bool m_unreadable = false;
};
