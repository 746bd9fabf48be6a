/*
 * Drives the permission tree of TfrmJCPromiseManager for one staff member. Ticking a group ticks
 * each of its children, and clearing one child leaves the group partly ticked. Accepting the
 * dialog then stores enabled rows in UserPromis, and the test expects as many rows as the children
 * still ticked.
 */
#include "StaffFixture.h"
#include "security/ui/TfrmJCPromiseManager.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class tst_TfrmJCPromiseManager : public QObject
{
    Q_OBJECT

private:
    // findItems without Qt::MatchRecursive searches only top-level items, so only group rows
    // match. It returns null when nothing matches, so callers can QVERIFY the result before using
    // it.
    static QTreeWidgetItem *group(QTreeWidget *tree, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.constFirst();
    }

private Q_SLOTS:
    void tickingInTheTreeFollowsTheGroupRules()
    {
        TestShop shop;
        const int id = addStaff(shop, QStringLiteral("ZY000001"), QStringLiteral("张三"));
        PermissionEditor editor(*shop.dm, id, QStringLiteral("张三"));
        editor.open();
        TfrmJCPromiseManager screen(editor);
        QCOMPARE(screen.windowTitle(), QStringLiteral("更改用户权限, 当前用户:张三"));
        auto *tree = screen.findChild<QTreeWidget *>();
        // The window title must name the edited user, and the tree must hold seven groups.
        QCOMPARE(tree->topLevelItemCount(), 7);

        QTreeWidgetItem *manager = group(tree, QStringLiteral("经理查看"));
        QVERIFY(manager);
        manager->setCheckState(0, Qt::Checked);
        QCOMPARE(manager->childCount(), 9);
        for (int i = 0; i < manager->childCount(); ++i)
            QCOMPARE(manager->child(i)->checkState(0), Qt::Checked);
        // Clearing one of the nine ticked children must turn the parent's own state to
        // PartiallyChecked, not Unchecked.
        manager->child(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(manager->checkState(0), Qt::PartiallyChecked);

        QPushButton *ok = nullptr;
        // The OK button is matched by its full caption, including the & shortcut marker. If
        // several buttons match, the last one found wins.
        for (QPushButton *b : screen.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("确定(&Y)"))
                ok = b;
        QVERIFY(ok);
        ok->click();
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        // Nine children were ticked and one was cleared, so 9 − 1 = 8 enabled permission rows are
        // expected for this user after saving.
        QCOMPARE(shop.count(QStringLiteral("UserPromis"), QStringLiteral("UserID = :u and Enabled <> 0"),
                            {{QStringLiteral("u"), id}}),
                 8);
    }
};

QTEST_MAIN(tst_TfrmJCPromiseManager)
#include "tst_tfrmjcpromisemanager.moc"
