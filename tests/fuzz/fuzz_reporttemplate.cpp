// A report template as an owner (or anything else) may leave it in rm/: the
// parser either refuses it with a reason or returns a template whose numbers
// are within their documented bounds.
#include "data/ReportTemplate.h"

#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkFont(const ReportFont &f)
{
    require(f.size >= 0 && f.size <= 200);
}

void checkBand(const ReportBand &b)
{
    require(b.height >= 0 && b.height <= 500);
    for (const ReportObject &o : b.objects) {
        for (double v : {o.x, o.y, o.width, o.height})
            require(v >= 0 && v <= 500);
        checkFont(o.font);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<ReportTemplate> t = ReportTemplate::parse(json, &error);
    if (!t) {
        require(!error.isEmpty());
        return 0;
    }
    require(t->maxLines >= 1 && t->maxLines <= 100);
    require(t->padding >= 0 && t->padding <= 20);
    checkFont(t->font);
    checkBand(t->header);
    checkBand(t->summary);
    checkBand(t->pageFooter);
    for (const ReportColumn &c : t->columns)
        require(c.width >= 0 && c.width <= 500);
    require(t->pageLayout().isValid());
    require(!t->pageLayout().paintRect(QPageLayout::Millimeter).isEmpty());
    return 0;
}
