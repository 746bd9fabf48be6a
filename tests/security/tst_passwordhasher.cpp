#include "security/PasswordHasher.h"

#include <QtTest>

class tst_PasswordHasher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pbkdf2KnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expectedHex");
        // RFC 7914, section 11.
        QTest::newRow("passwd/salt/1") << QByteArray("passwd") << QByteArray("salt") << 1
                                       << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("Password/NaCl/80000") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                             << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                           "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }

    void pbkdf2KnownAnswers()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expectedHex);
        QCOMPARE(PasswordHasher::pbkdf2Sha256(password, salt, iterations, 64).toHex(), expectedHex);
    }

    void hashVerifies_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        QTest::newRow("latin") << QStringLiteral("s3cret!");
        QTest::newRow("chinese") << QStringLiteral("文具店密码");
        QTest::newRow("dollar signs") << QStringLiteral("$a$b$");
    }

    void hashVerifies()
    {
        QFETCH(QString, password);
        const QString stored = PasswordHasher::hash(password, 1000);
        QVERIFY(PasswordHasher::isHashed(stored));
        QVERIFY(!stored.contains(password) || password.isEmpty());
        QVERIFY(PasswordHasher::verify(password, stored));
        QVERIFY(!PasswordHasher::verify(password + QLatin1Char('x'), stored));
    }

    void sameDigestNeverTwice()
    {
        QVERIFY(PasswordHasher::hash(QStringLiteral("a"), 1000) != PasswordHasher::hash(QStringLiteral("a"), 1000));
    }

    void plainTextFromOlderDatabases()
    {
        // A value without the hash form is compared as typed, letter case included.
        QVERIFY(PasswordHasher::verify(QStringLiteral("abc"), QStringLiteral("abc")));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("ABC"), QStringLiteral("abc")));
        QVERIFY(PasswordHasher::verify(QString(), QString()));
        QVERIFY(!PasswordHasher::verify(QStringLiteral("x"), QString()));
        QVERIFY(PasswordHasher::needsRehash(QStringLiteral("abc")));
        QVERIFY(PasswordHasher::needsRehash(QString()));
    }

    void weakerHashesAreRenewed()
    {
        QVERIFY(PasswordHasher::needsRehash(PasswordHasher::hash(QStringLiteral("a"), 1000)));
        QVERIFY(!PasswordHasher::needsRehash(PasswordHasher::hash(QStringLiteral("a"))));
    }

    void damagedHashIsNotAcceptedAsHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("no digest") << QStringLiteral("$pbkdf2-sha256$1000$c2FsdA==$");
        QTest::newRow("bad count") << QStringLiteral("$pbkdf2-sha256$x$c2FsdA==$c2FsdA==");
        QTest::newRow("zero count") << QStringLiteral("$pbkdf2-sha256$0$c2FsdA==$c2FsdA==");
        QTest::newRow("bad base64") << QStringLiteral("$pbkdf2-sha256$1000$c2F*dA==$c2FsdA==");
        QTest::newRow("missing part") << QStringLiteral("$pbkdf2-sha256$1000$c2FsdA==");
    }

    void damagedHashIsNotAcceptedAsHash()
    {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHasher::isHashed(stored));
        // Only the exact text matches, as for any plain value.
        QVERIFY(!PasswordHasher::verify(QStringLiteral("salt"), stored));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordHasher)
#include "tst_passwordhasher.moc"
