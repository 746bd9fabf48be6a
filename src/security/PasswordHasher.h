#pragma once

#include <QByteArray>
#include <QString>

// Passwords are kept as salted PBKDF2-HMAC-SHA256 digests:
//   $pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>
// A stored value without that form is a password from an older database,
// still in plain text; it is accepted once and then replaced (see LoginLogic).
namespace PasswordHasher {

constexpr int DefaultIterations = 210000;

QString hash(const QString &password, int iterations = DefaultIterations);

// True when the typed password matches the stored value, hashed or plain.
bool verify(const QString &password, const QString &stored);

bool isHashed(const QString &stored);

// A stored value that should be written again as a fresh hash: plain text, or
// fewer iterations than today's default.
bool needsRehash(const QString &stored);

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

}
