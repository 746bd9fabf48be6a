#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TDM_frm;

// Brings the open database from an older layout up to the current one. Every
// step looks at the schema first and does only what is missing, so the
// upgrade can run any number of times. Each step runs in one transaction (a
// column and the values it is filled with arrive together or not at all),
// and its statements reach the listener once the step has committed: the log
// never lists a statement that is not in effect.
//
//   TDBUPdate upgrade(dm);
//   upgrade.setListener([&](const QString &sql) { log << sql; });
//   upgrade.Upgrade();   // shows "数据库升级成功!" or the database error
class TDBUPdate
{
public:
    using Listener = std::function<void(const QString &statement)>;

    explicit TDBUPdate(const TDM_frm &dm);

    void setListener(Listener listener) { m_listener = std::move(listener); }

    // Names compare without regard to case. Both throw DbError.
    bool ColumnExists(const QString &table, const QString &column) const;
    bool TableExists(const QString &table) const;

    // Adds the column unless it exists; true when it was added. Throws DbError.
    bool AddColumn(const QString &table, const QString &column, const QString &type);
    // Executes one statement of the running step. Throws DbError.
    void ExecuteStep(const QString &sql);

    // Every step in order. Throws DbError from the failing step, which is
    // rolled back whole; the steps before it stay in effect.
    void run();
    // "升级": runs every step, then shows "数据库升级成功!", or the database
    // error without the success message. True when all steps ran. `whenDone`
    // runs after the steps, before either message.
    bool Upgrade(const std::function<void()> &whenDone = {});

    QString lastStatement() const { return m_lastStatement; }

    static QString successText() { return QStringLiteral("数据库升级成功!"); }

private:
    // Runs `body` in one transaction and reports its statements after commit.
    void step(const std::function<void()> &body);
    void rebuildXfWithoutId();
    void createMissingTables();
    void createMissingIndexes();

    const TDM_frm &m_dm;
    Listener m_listener;
    QString m_lastStatement;
    QStringList m_stepStatements;
};
