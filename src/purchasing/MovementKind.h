/*
 * Holds the words, field labels and report template names that differ between purchases and
 * returns. of() picks one of two static tables by kind.
 */
#pragma once

#include <QString>

// Purchases and returns to suppliers share the movement table InOut and
// every list over it; they differ only in the kind stored in `leibei` and
// in the words their screens use.
enum class MovementKind { Purchase, Return };

struct MovementTexts
{
    // Both screens and queries store and filter InOut.leibei by this exact string.
    QString leibei;          // "进货" / "退货"
    QString quantityField;   // 进货数量 / 退货数量
    QString dateField;       // 进货日期 / 退货日期
    QString priceField;      // 进价 / 退货价

    QString summaryTitle;   // screen title of the summary
    QString summaryReportTitle;
    // The name of the report template file used to print the summary.
    QString summaryTemplate;
    QString chartTitle;

    QString detailTitle;   // lines of one goods
    QString detailReportTitle;
    QString detailTemplate;

    QString lineListTitle;   // all lines, with deletion
    QString lineListReportTitle;
    QString lineListTemplate;

    QString viewLinesCommand;   // pop-up of the summary and the stock screen
    QString nothingToDelete;
    QString deleteQuestion;

    // Both tables are built on the first call and live until the program ends, so the returned
    // reference stays valid. Any kind other than Purchase gets the return texts.
    static const MovementTexts &of(MovementKind kind)
    {
        // These are positional aggregate initialisers in field declaration order. Every field is a
        // QString, so reordering the fields would silently swap texts.
        static const MovementTexts purchase{QStringLiteral("进货"),
                                            QStringLiteral("进货数量"),
                                            QStringLiteral("进货日期"),
                                            QStringLiteral("进价"),
                                            QStringLiteral("进货汇总"),
                                            QStringLiteral("进货汇总报表"),
                                            QStringLiteral("jinhuo_all.rmf"),
                                            QStringLiteral("进货前10名示意图"),
                                            QStringLiteral("进货明细"),
                                            QStringLiteral("进货明细"),
                                            QStringLiteral("jinhuo_m.rmf"),
                                            QStringLiteral("进货列表"),
                                            QStringLiteral("进货明细报表"),
                                            QStringLiteral("jinhuo_m_all.rmf"),
                                            QStringLiteral("查看进货明细"),
                                            QStringLiteral("没有进货明细可供删除。"),
                                            QStringLiteral("真的要将这条张进货明细删除吗？")};
        static const MovementTexts goodsReturn{QStringLiteral("退货"),
                                               QStringLiteral("退货数量"),
                                               QStringLiteral("退货日期"),
                                               QStringLiteral("退货价"),
                                               QStringLiteral("退货汇总"),
                                               QStringLiteral("退货汇总报表"),
                                               QStringLiteral("tuihuo_all.rmf"),
                                               QStringLiteral("退货前10名示意图"),
                                               QStringLiteral("退货明细"),
                                               QStringLiteral("退货明细"),
                                               QStringLiteral("tuihuo_m.rmf"),
                                               QStringLiteral("退货列表"),
                                               QStringLiteral("退货明细报表"),
                                               QStringLiteral("tuihuo_m_all.rmf"),
                                               QStringLiteral("查看退货明细"),
                                               QStringLiteral("没有退货明细可供删除。"),
                                               QStringLiteral("真的要将这条张退货明细删除吗？")};
        return kind == MovementKind::Purchase ? purchase : goodsReturn;
    }
};
