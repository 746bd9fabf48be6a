#include "support/TestShop.h"
#include "app/ui/Tuser_unit_frm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class tst_Tuser_unit_frm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing else activates the window or picks the field (no window
    // manager here either): what is typed first must land in "公司名称".
    void typedTextGoesIntoTheCompanyName()
    {
        TestShop shop;
        Tuser_unit_frm dialog(*shop.dm);
        QLineEdit *name = nullptr;
        for (QLabel *l : dialog.findChildren<QLabel *>())
            if (l->text() == QStringLiteral("公司名称:"))
                name = qobject_cast<QLineEdit *>(l->buddy());
        QVERIFY(name);

        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), name);
        // Typed at the keyboard: to whatever has the focus.
        QTest::keyClicks(nullptr, QStringLiteral("Stationery"));
        QCOMPARE(name->text(), QStringLiteral("Stationery"));
    }
};

QTEST_MAIN(tst_Tuser_unit_frm)
#include "tst_tuser_unit_frm.moc"
