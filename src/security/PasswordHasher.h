#pragma once

#include <QString>

// Passwords are stored as Argon2id strings made by libsodium
// ("$argon2id$v=19$m=…,t=…,p=1$<salt>$<digest>", interactive limits).
//
// Two older forms are still read:
// - "$pbkdf2-sha256$<iterations>$<salt>$<digest>" (base64 parts), written by
//   the previous version; verified, never written again.
// - anything else is a password from an older database, in plain text and
//   compared exactly.
// Both report needsRehash(), so a successful login replaces them (LoginLogic).
namespace PasswordHasher {

// A fresh Argon2id string for the password. Runs for a noticeable fraction
// of a second: not for code that runs on every key press or row change.
// Throws DbError when no hash can be made (libsodium unusable, out of
// memory), so that callers reporting database failures report this too.
QString hash(const QString &password);

// True when the typed password matches the stored value in any of the
// three forms. Never throws; a value it cannot check does not match.
bool verify(const QString &password, const QString &stored);

// The stored value is a hash (Argon2id or the older PBKDF2 form), not plain
// text.
bool isHashed(const QString &stored);

// The stored value should be written again with hash(): plain text, the
// older PBKDF2 form, or Argon2id with other limits than today's.
bool needsRehash(const QString &stored);

}
