/*
 * Test helpers that seed a TestShop database with staff members, optional logins and permission
 * grants. addStaff writes the zyinfo row and, if a password value is given, the users row that
 * makes the person able to log in. grant and grantAll then add UserPromis rows for the ID that
 * addStaff returns.
 */
#pragma once

#include "support/TestShop.h"
#include "security/PasswordHasher.h"

#include <optional>

// A staff member (zyinfo row), with a login (users row) when a stored
// password value is given. Returns zyinfo.ID.
inline int addStaff(const TestShop &shop, const QString &code, const QString &name,
                    const std::optional<QString> &storedPassword = std::nullopt,
                    const QString &category = QStringLiteral("普通职员"))
{
    // The pinyin column is filled with an empty string, because the insert gives it no value of
    // its own.
    shop.exec(QStringLiteral("insert into zyinfo ([编号], [姓名], [姓名拼音间码]) values (:c, :n, '')"),
              {{QStringLiteral("c"), code}, {QStringLiteral("n"), name}});
    // With std::nullopt no users row is written, so the person exists as staff but has no login at
    // all.
    if (storedPassword) {
        shop.exec(
            QStringLiteral("insert into users (bianhao, mingc, pw, leibie) values (:c, '', :pw, :l)"),
            {{QStringLiteral("c"), code}, {QStringLiteral("pw"), *storedPassword}, {QStringLiteral("l"), category}});
    }
    // The ID is read back by code, so codes should be distinct for the returned ID to be the new
    // row's.
    return shop.value(QStringLiteral("select ID from zyinfo where [编号] = :c"), {{QStringLiteral("c"), code}}).toInt();
}

// Grants (or refuses) catalogue entries to a staff member.
inline void grant(const TestShop &shop, int staffId, const QList<int> &promiseIds, bool enabled = true)
{
    for (int id : promiseIds) {
        // Enabled is stored as -1 for true and 0 for false, in one row per listed entry.
        shop.exec(QStringLiteral("insert into UserPromis (UserID, PromiseID, Enabled) values (:u, :p, :e)"),
                  {{QStringLiteral("u"), staffId}, {QStringLiteral("p"), id}, {QStringLiteral("e"), enabled ? -1 : 0}});
    }
}

inline void grantAll(const TestShop &shop, int staffId, bool enabled = true)
{
    // Copies every Promise ID into UserPromis in one statement, so the staff member ends up with
    // exactly one row per catalogue entry.
    shop.exec(QStringLiteral("insert into UserPromis (UserID, PromiseID, Enabled) select :u, ID, :e from Promise"),
              {{QStringLiteral("u"), staffId}, {QStringLiteral("e"), enabled ? -1 : 0}});
}
