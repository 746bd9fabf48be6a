/*
 * Checks CommandTable's fixed lists against each other and against PermissionCatalogue: unique
 * names and actions, group sizes, permission names and lookup by name. commands() holds 54
 * entries, and menuCommands() is a second list whose actions must not clash with them. find()
 * resolves neither unknown names nor menu entry texts.
 */
#include "commands/CommandTable.h"
#include "security/PermissionCatalogue.h"

#include <QSet>
#include <QtTest>

class tst_CommandTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndActionsAreUnique()
    {
        // Names are lowercased and sets drop duplicates, so equal sizes prove no two names differ
        // only in letter case.
        QSet<QString> names, actions;
        for (const Command &c : CommandTable::commands()) {
            names.insert(c.name.toLower());
            actions.insert(c.action);
        }
        for (const Command &c : CommandTable::menuCommands())
            actions.insert(c.action);
        QCOMPARE(CommandTable::commands().size(), 54);
        QCOMPARE(names.size(), 54);
        // Menu actions must differ from every command action and from each other.
        QCOMPARE(actions.size(), 54 + CommandTable::menuCommands().size());
    }

    void groupsFollowTheActionPrefix_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("commands");
        // The counts add up to 54, so every command falls in one of these seven groups.
        QTest::newRow("基本数据") << int(CommandGroup::BasicData) << 5;
        QTest::newRow("销售管理") << int(CommandGroup::Sales) << 9;
        QTest::newRow("采购进货") << int(CommandGroup::Purchasing) << 11;
        QTest::newRow("统计查询") << int(CommandGroup::Statistics) << 10;
        QTest::newRow("日常收支") << int(CommandGroup::DailyMoney) << 6;
        QTest::newRow("经理查看") << int(CommandGroup::ManagerView) << 8;
        QTest::newRow("其他") << int(CommandGroup::Other) << 5;
    }

    void groupsFollowTheActionPrefix()
    {
        QFETCH(int, group);
        QFETCH(int, commands);
        int n = 0;
        for (const Command &c : CommandTable::commands())
            n += int(c.group()) == group;
        QCOMPARE(n, commands);
    }

    // Every guard the main window checks is a catalogue entry, except the
    // three that no staff member can be granted.
    void permissionsNameCatalogueEntries()
    {
        QSet<QString> catalogue;
        for (const PermissionCatalogue::Entry &e : PermissionCatalogue::entries())
            catalogue.insert(e.name);
        QStringList missing;
        // Both lists are checked; an empty permission means the entry has no guard.
        for (const QList<Command> *table : {&CommandTable::commands(), &CommandTable::menuCommands()}) {
            for (const Command &c : *table) {
                if (!c.permission.isEmpty() && !catalogue.contains(c.permission))
                    missing << c.permission;
            }
        }
        // Exact list and order, which follow the order of the two lists.
        QCOMPARE(missing,
                 (QStringList{QStringLiteral("保质期"), QStringLiteral("实际库存"), QStringLiteral("实际销售统计")}));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::newRow("exact") << QStringLiteral("客户资料") << QStringLiteral("jib_khzl");
        // POS finds qit_pos despite the letter case.
        QTest::newRow("letter case") << QStringLiteral("POS") << QStringLiteral("qit_pos");
        QTest::newRow("unknown") << QStringLiteral("保存") << QString();
        // A menu entry's text does not resolve to a command.
        QTest::newRow("menu entries are not commands") << QStringLiteral("修改公司名称") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(QString, action);
        const Command *c = CommandTable::find(name);
        // A null result compares as an empty action.
        QCOMPARE(c ? c->action : QString(), action);
    }
};

QTEST_GUILESS_MAIN(tst_CommandTable)
#include "tst_commandtable.moc"
