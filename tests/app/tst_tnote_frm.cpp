/*
 * Tests Tnote_frm, the note dialog over a TDM_frm for a temporary home: searching its text and
 * saving txt/note.txt on close. writeNote seeds the file before the dialog is built, since the
 * text is already in the editor before the dialog is shown.
 */
#include "app/ui/Tnote_frm.h"
#include "data/TDM_frm.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

class tst_Tnote_frm : public QObject
{
    Q_OBJECT

private:
    static void writeNote(const QTemporaryDir &home, const QByteArray &text)
    {
        // The temporary home starts empty, so txt is created first.
        QDir().mkpath(home.filePath(QStringLiteral("txt")));
        QFile f(home.filePath(QStringLiteral("txt/note.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private Q_SLOTS:
    void searchWalksThroughTheOccurrences()
    {
        QTemporaryDir home;
        writeNote(home, "abc xyz abc");
        ScriptedDialogs dialogs;
        TDM_frm dm(home.path(), dialogs);
        Tnote_frm notes(dm);
        auto *text = notes.findChild<QPlainTextEdit *>();
        auto *search = notes.findChild<QLineEdit *>();
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));

        search->setText(QStringLiteral("abc"));
        // Return in the search field finds the first occurrence, at 0.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(text->textCursor().selectionStart(), 0);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("abc"));
        notes.findNext(QStringLiteral("abc"));
        // The second abc in "abc xyz abc" starts at 8.
        QCOMPARE(text->textCursor().selectionStart(), 8);
        notes.findNext(QStringLiteral("abc"));
        // No further match: exactly one message, and the selection stays on the last hit.
        QCOMPARE(dialogs.texts_shown(), QStringList{QStringLiteral("找不到“abc”")});
        QCOMPARE(text->textCursor().selectionStart(), 8);

        // Clicking into the search field starts again at the top.
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(text->textCursor().position(), 0);
        notes.findNext(QStringLiteral("abc"));
        QCOMPARE(text->textCursor().selectionStart(), 0);
        notes.reject();
    }

    void closingSavesTheText()
    {
        QTemporaryDir home;
        writeNote(home, "old");
        ScriptedDialogs dialogs;
        TDM_frm dm(home.path(), dialogs);
        {
            Tnote_frm notes(dm);
            auto *text = notes.findChild<QPlainTextEdit *>();
            QCOMPARE(text->toPlainText(), QStringLiteral("old"));
            text->setPlainText(QStringLiteral("新的便签"));
            notes.show();
            QVERIFY(QTest::qWaitForWindowExposed(&notes));
            notes.close();
            QVERIFY(!notes.isVisible());
        }
        QFile f(home.filePath(QStringLiteral("txt/note.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The Chinese text comes back as UTF-8, and saving showed no dialog.
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("新的便签"));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(tst_Tnote_frm)
#include "tst_tnote_frm.moc"
