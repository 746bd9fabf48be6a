// A parsed template laid out with a few rows onto PDF pages: whatever the
// template says, printing ends, with a bounded number of pages.
#include "data/GridModel.h"
#include "data/ListReport.h"
#include "data/ReportTemplate.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Rows
{
    QStandardItemModel source{0, 4};
    GridModel model;

    Rows()
    {
        source.setHorizontalHeaderLabels({"编号", "产品名称", "计量单位", "参考销售价格"});
        const QStringList names = {"钢笔", "A4 复印纸（500 张，80 克）", QString("很长的名字").repeated(30), ""};
        for (int i = 0; i < 7; ++i) {
            QList<QStandardItem *> items;
            for (const QVariant &v :
                 QList<QVariant>{QString("CP%1").arg(i, 6, 10, QChar('0')), names.at(i % 4), "支", 12.5 * i}) {
                auto *item = new QStandardItem;
                item->setData(v, Qt::EditRole);
                items << item;
            }
            source.appendRow(items);
        }
        model.setSourceModel(&source);
        model.setColumns({GridColumn("编号").footerLabel("合计："), GridColumn("产品名称").count().under("产品"),
                          GridColumn("计量单位").under("产品"), GridColumn("参考销售价格").money().sum()});
    }
};

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<ReportTemplate> t = ReportTemplate::parse(json, nullptr);
    if (!t)
        return 0;
    static Rows rows;
    ListReport report(std::move(*t), "库存报表", &rows.model);
    report.setVariable("UserUnitName", "文具店");
    report.setText("Memo16", "文具店");
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPageLayout(report.pageLayout());
    writer.setResolution(300);
    const int pages = report.render(writer);
    // Seven rows: at most one page each, a page for the totals and one for
    // a summary that does not fit under them.
    if (pages < 1 || pages > 9)
        std::abort();
    return 0;
}
