/*
 * Exercises NoteBook, which keeps the user's note in the file filePath names under a home folder.
 * load reads text written by save as well as older GBK text, and reports a missing or unreadable
 * file through the dialogs. save, saveOnClose and mayClose write the note back as UTF-8, asking
 * before they overwrite an unreadable file or close after a failed write. Search, the date stamp
 * and save-as are checked too. Each test uses its own temporary home and a ScriptedDialogs queue
 * of answers and file names.
 */
#include "app/NoteBook.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class tst_NoteBook : public QObject
{
    Q_OBJECT

private:
    // Creates the parent folders first; a failed QVERIFY here returns from this helper only, while
    // the test is still marked failed.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns an empty array when the file cannot be opened, so a missing file and an empty one
    // read the same.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void textSurvivesClosing()
    {
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        // An empty file is written first so load finds a file and shows no error.
        write(notes.filePath(), "");
        QCOMPARE(notes.load(), QString());
        QVERIFY(notes.saveOnClose(QStringLiteral("明天进铅笔\n第二行")));
        // A second NoteBook on the same folder reads what the first one saved on close.
        NoteBook again(home.path(), dialogs);
        QCOMPARE(again.load(), QStringLiteral("明天进铅笔\n第二行"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aMissingFileIsReportedAndCreatedOnClose()
    {
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        QCOMPARE(notes.load(), QString());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.last().startsWith(QStringLiteral("error|")));
        // Even the txt folder is made, so the typed text is not lost.
        QVERIFY(notes.saveOnClose(QStringLiteral("x")));
        // Written as plain UTF-8 bytes with nothing added in front.
        QCOMPARE(read(notes.filePath()), QByteArray("x"));
    }

    void anOlderNoteInTheChineseCodePageIsRead()
    {
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        QStringEncoder gbk("GBK");
        // The note is written in the GBK code page; load must decode it, and saving turns it into
        // UTF-8.
        write(notes.filePath(), gbk.encode(QStringLiteral("便签：镕")));
        QCOMPARE(notes.load(), QStringLiteral("便签：镕"));
        QVERIFY(notes.save(QStringLiteral("便签：镕")));
        QCOMPARE(read(notes.filePath()), QStringLiteral("便签：镕").toUtf8());
    }

    void anUnreadableNoteIsNotOverwrittenBehindTheUsersBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::addColumn<int>("questions");
        QTest::newRow("nothing typed") << QString() << true << false << 0;
        QTest::newRow("typed, user keeps the file") << QStringLiteral("new") << false << false << 1;
        QTest::newRow("typed, user overwrites") << QStringLiteral("new") << true << true << 1;
    }

    void anUnreadableNoteIsNotOverwrittenBehindTheUsersBack()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(bool, overwritten);
        QFETCH(int, questions);
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        // Bytes that load cannot read, so it returns empty text and shows one dialog.
        const QByteArray garbage("\xff\xfe\xff\x80\xff", 5);
        write(notes.filePath(), garbage);
        QCOMPARE(notes.load(), QString());
        QCOMPARE(dialogs.shown.size(), 1);
        // The answer is for the overwrite question, which comes only when something was typed;
        // with nothing typed the file is kept without asking.
        dialogs.answers.enqueue(answer);
        QVERIFY(notes.saveOnClose(typed));
        QCOMPARE(read(notes.filePath()), overwritten ? typed.toUtf8() : garbage);
        int asked = 0;
        // Counts only question dialogs, leaving out the error shown by load.
        for (const QString &s : dialogs.shown)
            asked += s.startsWith(QStringLiteral("question|"));
        QCOMPARE(asked, questions);
    }

    void aFailedSaveLetsTheUserStay_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("stay") << false;
        QTest::newRow("close anyway") << true;
    }

    void aFailedSaveLetsTheUserStay()
    {
        QFETCH(bool, answer);
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        // A folder where the note file should be: nothing can be written.
        QVERIFY(QDir().mkpath(notes.filePath()));
        dialogs.answers.enqueue(answer);
        // After the error, mayClose asks whether to close anyway and returns that answer; false
        // keeps the user in the notebook.
        QCOMPARE(notes.mayClose(QStringLiteral("text")), answer);
        QVERIFY(dialogs.shown.at(0).startsWith(QStringLiteral("error|")));
        QVERIFY(dialogs.shown.at(1).startsWith(QStringLiteral("question|")));
    }

    void searchFindsOccurrenceAfterOccurrence()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir home;
        NoteBook notes(home.path(), dialogs);
        const QString text = QStringLiteral("铅笔 钢笔 铅笔盒");
        // In 铅笔 钢笔 铅笔盒 the word is at 0 and 6; searching from 2 finds 6, and searching from 8
        // finds nothing.
        std::optional<int> at = notes.search(text, QStringLiteral("铅笔"), 0);
        QCOMPARE(at, std::optional<int>(0));
        at = notes.search(text, QStringLiteral("铅笔"), *at + 2);
        QCOMPARE(at, std::optional<int>(6));
        QVERIFY(!notes.search(text, QStringLiteral("铅笔"), *at + 2));
        // A failed search shows an information dialog with an empty title that names the word.
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("information||找不到“铅笔”")});
    }

    void searchComparesExactly_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        // findNext on Abc abc returns the index or -1: ABC never matches, abc is at 4, Abc
        // searched from 1 misses the only match at 0, and an empty needle finds nothing.
        QTest::newRow("case counts") << QStringLiteral("ABC") << 0 << -1;
        QTest::newRow("exact") << QStringLiteral("abc") << 0 << 4;
        QTest::newRow("only after the selection") << QStringLiteral("Abc") << 1 << -1;
        QTest::newRow("empty finds nothing") << QString() << 0 << -1;
    }

    void searchComparesExactly()
    {
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(NoteBook::findNext(QStringLiteral("Abc abc"), needle, from), expected);
    }

    void dateStamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        // Day, month, hour and minute have no leading zeros and seconds are dropped, so 23:59:59
        // shows as 23时59分 and midnight as 0时0分.
        QTest::newRow("no leading zeros")
            << QDateTime(QDate(2008, 3, 5), QTime(9, 5)) << QStringLiteral("★★★2008年3月5日  时间为：9时5分★★★");
        QTest::newRow("two digits") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                                    << QStringLiteral("★★★2024年12月31日  时间为：23时59分★★★");
        QTest::newRow("midnight") << QDateTime(QDate(2024, 1, 1), QTime(0, 0))
                                  << QStringLiteral("★★★2024年1月1日  时间为：0时0分★★★");
    }

    void dateStamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(NoteBook::dateStamp(when), expected);
    }

    void saveAs_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // A name without an extension gets .txt; a .doc name is kept and still receives plain
        // UTF-8 text.
        QTest::newRow("default extension") << QStringLiteral("memo") << QStringLiteral("memo.txt");
        QTest::newRow("doc stays plain text") << QStringLiteral("memo.doc") << QStringLiteral("memo.doc");
    }

    void saveAs()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir home;
        ScriptedDialogs dialogs;
        NoteBook notes(home.path(), dialogs);
        // The queued name is what the save dialog returns.
        dialogs.files.enqueue(home.filePath(chosen));
        QVERIFY(notes.saveAs(QStringLiteral("纯文本")));
        QCOMPARE(read(home.filePath(written)), QStringLiteral("纯文本").toUtf8());
        // The dialog must have been offered exactly the filters saveAsFilters lists.
        QCOMPARE(dialogs.offeredFilters, NoteBook::saveAsFilters());
        // Saving elsewhere does not create the note file itself.
        QVERIFY(!QFile::exists(notes.filePath()));
    }
};

QTEST_GUILESS_MAIN(tst_NoteBook)
#include "tst_notebook.moc"
