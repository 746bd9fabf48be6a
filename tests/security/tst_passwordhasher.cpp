/*
 * Checks that PasswordHasher's static hash, verify, isHashed and needsRehash agree with each other
 * across three kinds of stored value. New values have the $argon2id$ form with the m=65536,t=2,p=1
 * limits and verify only the exact password. Stored PBKDF2-SHA256 values still verify but are
 * marked for renewal. Damaged or plain values are compared as typed text. Each data-driven slot
 * takes its rows from the _data slot of the same name, so its body runs once per row.
 */
#include "security/PasswordHasher.h"

#include <QtTest>

class tst_PasswordHasher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows cover the empty string, non-ASCII text, and dollar signs. Dollar signs are the
    // field separator of the stored form, so a password made of them must still hash and verify.
    void argon2idHashesVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        QTest::newRow("latin") << QStringLiteral("s3cret!");
        QTest::newRow("chinese") << QStringLiteral("文具店密码");
        QTest::newRow("dollar signs") << QStringLiteral("$a$b$");
    }

    void argon2idHashesVerify()
    {
        QFETCH(QString, password);
        const QString stored = PasswordHasher::hash(password);
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        QVERIFY(PasswordHasher::isHashed(stored));
        // A value just written with the current limits never asks for renewal;
        // otherLimitsAreRenewed covers the opposite case.
        QVERIFY(!PasswordHasher::needsRehash(stored));
        QVERIFY(PasswordHasher::verify(password, stored));
        // Wrong passwords: one more character, letter case, the stored text itself.
        QVERIFY(!PasswordHasher::verify(password + QLatin1Char('x'), stored));
        // Passing the stored text as the password shows that a hashed value is not also matched as
        // plain text.
        QVERIFY(!PasswordHasher::verify(stored, stored));
        // For the empty and the Chinese rows, upper-casing returns the same text. Checking those
        // rows would expect the right password to be refused, so they are skipped.
        if (password != password.toUpper())
            QVERIFY(!PasswordHasher::verify(password.toUpper(), stored));
        // A fresh salt each time.
        QVERIFY(PasswordHasher::hash(password) != stored);
    }

    void plainTextFromOlderDatabases()
    {
        // A value without a hash form is compared as typed, letter case included.
        QVERIFY(PasswordHasher::verify(QStringLiteral("abc"), QStringLiteral("abc")));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("ABC"), QStringLiteral("abc")));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("abcd"), QStringLiteral("abc")));
        // An empty stored value is treated as plain text too: only the empty password matches it.
        QVERIFY(PasswordHasher::verify(QString(), QString()));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("x"), QString()));
        QVERIFY(!PasswordHasher::isHashed(QStringLiteral("abc")));
        QVERIFY(PasswordHasher::needsRehash(QStringLiteral("abc")));
        // needsRehash is true for any value that is not a hash form, the empty string included.
        QVERIFY(PasswordHasher::needsRehash(QString()));
    }

    // Values of the previous version's form. The first two are the PBKDF2
    // test vectors of RFC 7914 section 11 written in that form; the others
    // were written as that version wrote them (16 bytes of salt, 32 of digest).
    void previousVersionHashesStillVerify_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::newRow("rfc passwd/salt/1") << QStringLiteral(
            "$pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLxJypzM8Xm2RZkWZLOdd+8xfHG4RbHjC9UJESBB06GXgw==")
                                           << QStringLiteral("passwd");
        QTest::newRow("rfc Password/NaCl/80000") << QStringLiteral(
            "$pbkdf2-sha256$80000$TmFDbA==$TdzY9guYviGDDO5e8icB+WQaRBjQTAQUrv8Ih2s0q1ah1CWhIlgzVJrbhBtRybMXaicr3ruh0HhHj2Kzl/M8jQ==")
                                                 << QStringLiteral("Password");
        QTest::newRow("default count") << QStringLiteral(
            "$pbkdf2-sha256$210000$JB/hItKIxYj194pyGzpgRw==$JA427wh9pMZIKw3tWmf+uyXFdAm3OeNU5Q+GFTjSqhk=")
                                       << QStringLiteral("abc");
        QTest::newRow("chinese") << QStringLiteral(
            "$pbkdf2-sha256$1000$jQZGpUZKI5inaJHrzapRsQ==$thKVujQHH+pWBRtJhk8Y0AH3WHt2maVUScLJ1Wjiv+0=")
                                 << QStringLiteral("文具店密码");
        QTest::newRow("empty") << QStringLiteral(
            "$pbkdf2-sha256$1000$iZbiY9goROCT6nEN2FZZ+Q==$KGAoYP22UKrnx1uNlLPCtWm3Dl6mtNwEoSTMwOJxqo4=")
                               << QString();
    }

    void previousVersionHashesStillVerify()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        // isHashed accepts this form with salts of different lengths and iteration counts from 1
        // up to 210000, as the rows show.
        QVERIFY(PasswordHasher::isHashed(stored));
        QVERIFY(PasswordHasher::verify(password, stored));
        QVERIFY(!PasswordHasher::verify(password + QLatin1Char('x'), stored));
        QVERIFY(!PasswordHasher::verify(stored, stored));
        // Never written again: the next login replaces it.
        QVERIFY(PasswordHasher::needsRehash(stored));
    }

    // Each row breaks one part of the form: a digest that is empty or missing, a count that is not
    // a number, is zero or is too large, a character outside base64, a missing field, or an
    // argon2id memory limit that is not a number.
    void damagedHashIsNotAcceptedAsHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("pbkdf2, no digest") << QStringLiteral("$pbkdf2-sha256$1000$c2FsdA==$");
        QTest::newRow("pbkdf2, bad count") << QStringLiteral("$pbkdf2-sha256$x$c2FsdA==$c2FsdA==");
        QTest::newRow("pbkdf2, zero count") << QStringLiteral("$pbkdf2-sha256$0$c2FsdA==$c2FsdA==");
        QTest::newRow("pbkdf2, absurd count") << QStringLiteral("$pbkdf2-sha256$2000000000$c2FsdA==$c2FsdA==");
        QTest::newRow("pbkdf2, bad base64") << QStringLiteral("$pbkdf2-sha256$1000$c2F*dA==$c2FsdA==");
        QTest::newRow("pbkdf2, missing part") << QStringLiteral("$pbkdf2-sha256$1000$c2FsdA==");
        QTest::newRow("argon2id, no digest") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA");
        QTest::newRow("argon2id, bad limits")
            << QStringLiteral("$argon2id$v=19$m=x,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$c2FsdA");
    }

    void damagedHashIsNotAcceptedAsHash()
    {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHasher::isHashed(stored));
        QVERIFY(PasswordHasher::needsRehash(stored));
        // Only the exact text matches, as for any plain value.
        QVERIFY(!PasswordHasher::verify(QStringLiteral("salt"), stored));
        // Once parsing fails, the whole text acts as a plain password, so it verifies against
        // itself and against nothing else.
        QVERIFY(PasswordHasher::verify(stored, stored));
    }

    void otherLimitsAreRenewed()
    {
        // Written with the interactive limits (64 MiB, two passes) ...
        QString stored = PasswordHasher::hash(QStringLiteral("a"));
        QVERIFY2(stored.contains(QStringLiteral("$m=65536,t=2,p=1$")), qPrintable(stored));
        QVERIFY(!PasswordHasher::needsRehash(stored));
        // ... so one made with other limits is read, and renewed at login.
        stored.replace(QStringLiteral("$m=65536,t=2,"), QStringLiteral("$m=65536,t=3,"));
        QVERIFY(PasswordHasher::isHashed(stored));
        QVERIFY(PasswordHasher::needsRehash(stored));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordHasher)
#include "tst_passwordhasher.moc"
