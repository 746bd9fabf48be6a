#pragma once

#include "ScriptedDialogs.h"
#include "data/TDM_frm.h"

#include <QTemporaryDir>
#include <memory>

// A fresh shop for one test: a temporary home folder, a new database with the
// full schema, a data module on it and scripted dialogs.
struct TestShop
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDM_frm> dm;

    TestShop();
    QString home() const { return dir.path(); }
    // Runs a statement or fails the test's expectations with the engine's text.
    void exec(const QString &sql, const QVariantMap &params = {}) const;
    QVariant value(const QString &sql, const QVariantMap &params = {}) const;
    int count(const QString &table, const QString &where = QString(), const QVariantMap &params = {}) const;

    // Small fixtures.
    void addGoods(const QString &code, const QString &name, double stock = 0, double avgPrice = 0,
                  const QString &barcode = QString(), const QString &category = QString()) const;
};
