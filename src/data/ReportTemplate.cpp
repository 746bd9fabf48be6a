/*
 * Reads a JSON report template into a ReportTemplate. parse checks the JSON syntax, that the root
 * is an object and that it carries the expected "format" string, then reads the page, font, the
 * three bands and the table through Reader. Reader checks each value's type and range, uses the
 * default for a bad value, and records only the first error with its key path, so reading goes on
 * to the end but any error makes parse return nullopt. load reads a file and parses it, while
 * object and objectNames scan the header, summary and page footer bands in that order.
 */
#include "data/ReportTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>
#include <cmath>

namespace {

// Bounds of what a template may say; all far beyond any real layout.
constexpr double MaxLength = 500;     // millimetres: past the long side of A3
// A size of 0 means unset; makeFont then falls back.
constexpr double MaxFontSize = 200;   // points
constexpr double MaxMargin = 100;     // millimetres
constexpr double MaxPadding = 20;     // millimetres
// Checked after margins are read, against the paper in the chosen orientation.
constexpr double MinPrintable = 20;   // millimetres the margins leave each way
// Upper bound of table.maxLines; the lower bound is 1.
constexpr int MaxLines = 100;

struct Reader
{
    // Holds the first error only; empty means the template is valid.
    QString error;

    bool fail(const QString &where, const QString &what)
    {
        // Later failures are dropped, so the message points at the first problem in reading order.
        if (error.isEmpty())
            error = where + QStringLiteral("：") + what;
        return false;
    }

    // Every number has an upper bound as well: a size of 1e300 would reach
    // the painter as an infinite rectangle, a giant font or a row count.
    double number(const QJsonObject &o, const char *key, double fallback, const QString &where, double max)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key or null gives the default without an error.
        if (v.isUndefined() || v.isNull())
            return fallback;
        const double d = v.toDouble();
        // A JSON number such as 12 passes isDouble, since QJsonValue has one number type;
        // negatives and strings fail, and the default is returned.
        if (!v.isDouble() || !(d >= 0 && d <= max)) {
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("应为 0 到 %1 之间的数字").arg(max));
            return fallback;
        }
        return d;
    }

    int wholeNumber(const QJsonObject &o, const char *key, int fallback, const QString &where, int min, int max)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        const double d = v.toDouble();
        // The range is checked before the cast to int, so the cast cannot overflow; 3.0 passes,
        // 3.5 fails the floor test.
        if (!v.isDouble() || !(d >= min && d <= max) || d != std::floor(d)) {
            fail(where + QLatin1Char('.') + QLatin1String(key),
                 QStringLiteral("应为 %1 到 %2 之间的整数").arg(min).arg(max));
            return fallback;
        }
        return int(d);
    }

    bool boolean(const QJsonObject &o, const char *key, bool fallback, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        // A string such as "true" is rejected; only JSON true and false count.
        if (!v.isBool()) {
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("应为 true 或 false"));
            return fallback;
        }
        return v.toBool();
    }

    QString text(const QJsonObject &o, const char *key, const QString &where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key and an empty string both give an empty result, so callers treat them
        // alike.
        if (v.isUndefined() || v.isNull())
            return QString();
        if (!v.isString()) {
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("应为文字"));
            return QString();
        }
        return v.toString();
    }

    Qt::Alignment alignment(const QJsonObject &o, const QString &where, Qt::Alignment fallback)
    {
        // Names are matched in any case; only horizontal flags come back.
        const QString a = text(o, "align", where).toLower();
        if (a.isEmpty())
            return fallback;
        if (a == QLatin1String("left"))
            return Qt::AlignLeft;
        if (a == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (a == QLatin1String("right"))
            return Qt::AlignRight;
        // An unknown name keeps the default and records the error.
        fail(where + QStringLiteral(".align"), QStringLiteral("应为 left、center 或 right"));
        return fallback;
    }

    Qt::Alignment verticalAlignment(const QJsonObject &o, const QString &where)
    {
        const QString a = text(o, "valign", where).toLower();
        // An empty alignment means not given; paintObjects then chooses top for wrapped text and
        // centre otherwise.
        if (a.isEmpty())
            return {};
        if (a == QLatin1String("top"))
            return Qt::AlignTop;
        if (a == QLatin1String("center"))
            return Qt::AlignVCenter;
        if (a == QLatin1String("bottom"))
            return Qt::AlignBottom;
        fail(where + QStringLiteral(".valign"), QStringLiteral("应为 top、center 或 bottom"));
        return {};
    }

    ReportFont font(const QJsonObject &parent, const QString &where)
    {
        ReportFont f;
        const QJsonValue v = parent.value(QLatin1String("font"));
        if (v.isUndefined() || v.isNull())
            return f;
        // The report's own font is "font", an object's "header.objects[0].font".
        const QString w = where.isEmpty() ? QStringLiteral("font") : where + QStringLiteral(".font");
        if (!v.isObject()) {
            fail(w, QStringLiteral("应为 { } 对象"));
            return f;
        }
        const QJsonObject o = v.toObject();
        f.family = text(o, "family", w);
        f.size = number(o, "size", 0, w, MaxFontSize);
        // The style flags stay unset unless their key exists, so an object font inherits those it
        // does not name.
        if (o.contains(QLatin1String("bold")))
            f.bold = boolean(o, "bold", false, w);
        if (o.contains(QLatin1String("italic")))
            f.italic = boolean(o, "italic", false, w);
        if (o.contains(QLatin1String("underline")))
            f.underline = boolean(o, "underline", false, w);
        return f;
    }

    ReportBand band(const QJsonObject &root, const char *key)
    {
        ReportBand b;
        const QJsonValue v = root.value(QLatin1String(key));
        // A missing band is empty: height 0, not repeated, no objects.
        if (v.isUndefined() || v.isNull())
            return b;
        const QString where = QLatin1String(key);
        if (!v.isObject()) {
            fail(where, QStringLiteral("应为 { } 对象"));
            return b;
        }
        const QJsonObject o = v.toObject();
        b.height = number(o, "height", 0, where, MaxLength);
        b.everyPage = boolean(o, "everyPage", false, where);
        const QJsonValue objects = o.value(QLatin1String("objects"));
        if (objects.isUndefined() || objects.isNull())
            return b;
        if (!objects.isArray()) {
            fail(where + QStringLiteral(".objects"), QStringLiteral("应为 [ ] 列表"));
            return b;
        }
        const QJsonArray list = objects.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString w = where + QStringLiteral(".objects[%1]").arg(i);
            // The index keeps counting past bad entries, so every path names the entry's position
            // in the file.
            if (!list.at(i).isObject()) {
                fail(w, QStringLiteral("应为 { } 对象"));
                continue;
            }
            const QJsonObject oo = list.at(i).toObject();
            ReportObject obj;
            obj.name = text(oo, "name", w);
            obj.text = text(oo, "text", w);
            obj.x = number(oo, "x", 0, w, MaxLength);
            obj.y = number(oo, "y", 0, w, MaxLength);
            obj.width = number(oo, "width", 0, w, MaxLength);
            obj.height = number(oo, "height", 0, w, MaxLength);
            // Objects are left-aligned unless they say otherwise.
            obj.align = alignment(oo, w, Qt::AlignLeft);
            obj.valign = verticalAlignment(oo, w);
            obj.font = font(oo, w);
            obj.frame = boolean(oo, "frame", false, w);
            obj.wrap = boolean(oo, "wrap", false, w);
            b.objects << obj;
        }
        return b;
    }
};

// Matched in any case; an unknown name gives A4 with ok set to false, and ok must not be null.
QPageSize::PageSizeId pageSizeNamed(const QString &name, bool *ok)
{
    static const QHash<QString, QPageSize::PageSizeId> sizes = {
        {QStringLiteral("a4"), QPageSize::A4},         {QStringLiteral("a5"), QPageSize::A5},
        {QStringLiteral("a3"), QPageSize::A3},         {QStringLiteral("b5"), QPageSize::B5},
        {QStringLiteral("letter"), QPageSize::Letter},
    };
    *ok = sizes.contains(name.toLower());
    return sizes.value(name.toLower(), QPageSize::A4);
}

}

std::optional<ReportTemplate> ReportTemplate::parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error) {
            // Report the line, which is what an editor shows.
            const int line = int(json.left(parseError.offset).count('\n')) + 1;
            *error = QStringLiteral("第 %1 行：%2").arg(line).arg(parseError.errorString());
        }
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("文件内容应为一个 { } 对象");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // A missing or non-string format reads as empty and is rejected; the comparison is
    // case-sensitive.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(FormatName)) {
        if (error)
            *error = QStringLiteral("缺少 \"format\": \"%1\"").arg(QLatin1String(FormatName));
        return std::nullopt;
    }

    Reader r;
    ReportTemplate t;
    const QJsonValue pageValue = root.value(QLatin1String("page"));
    // Without a page object, the size, orientation and margins stay as ReportTemplate sets them.
    if (pageValue.isObject()) {
        const QJsonObject page = pageValue.toObject();
        const QString size = r.text(page, "size", QStringLiteral("page"));
        if (!size.isEmpty()) {
            bool ok = false;
            t.pageSize = pageSizeNamed(size, &ok);
            if (!ok)
                r.fail(QStringLiteral("page.size"), QStringLiteral("应为 A3、A4、A5、B5 或 Letter"));
        }
        // Read before the margins, whose check needs both the size and the orientation.
        const QString orientation = r.text(page, "orientation", QStringLiteral("page")).toLower();
        if (orientation == QLatin1String("landscape"))
            t.orientation = QPageLayout::Landscape;
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            r.fail(QStringLiteral("page.orientation"), QStringLiteral("应为 portrait 或 landscape"));
        const QJsonValue m = page.value(QLatin1String("margins"));
        if (m.isArray()) {
            const QJsonArray a = m.toArray();
            // Exactly four numbers, in the order left, top, right, bottom.
            bool numbers = a.size() == 4;
            for (qsizetype i = 0; numbers && i < 4; ++i) {
                const double d = a.at(i).toDouble();
                numbers = a.at(i).isDouble() && d >= 0 && d <= MaxMargin;
            }
            if (!numbers) {
                r.fail(QStringLiteral("page.margins"),
                       QStringLiteral("应为四个 0 到 %1 之间的数字 [左, 上, 右, 下]").arg(MaxMargin));
            } else {
                t.margins = QMarginsF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
                // Example: A4 is 210 × 297 mm, and in landscape 297 × 210; margins of 100 on each
                // side leave 97 mm across but only 10 mm down, which is below 20, so the margins
                // fail.
                QSizeF paper = QPageSize(t.pageSize).size(QPageSize::Millimeter);
                if (t.orientation == QPageLayout::Landscape)
                    paper.transpose();
                if (paper.width() - t.margins.left() - t.margins.right() < MinPrintable
                    || paper.height() - t.margins.top() - t.margins.bottom() < MinPrintable)
                    r.fail(QStringLiteral("page.margins"),
                           QStringLiteral("页边距太大，纸上至少要留 %1 毫米宽、%1 毫米高").arg(MinPrintable));
            }
        } else if (!m.isUndefined()) {
            r.fail(QStringLiteral("page.margins"), QStringLiteral("应为四个数字 [左, 上, 右, 下]"));
        }
    } else if (!pageValue.isUndefined()) {
        r.fail(QStringLiteral("page"), QStringLiteral("应为 { } 对象"));
    }

    // An empty path makes the root font's errors read as "font.…".
    t.font = r.font(root, QString());
    t.header = r.band(root, "header");
    t.summary = r.band(root, "summary");
    t.pageFooter = r.band(root, "pageFooter");

    const QJsonValue tableValue = root.value(QLatin1String("table"));
    if (tableValue.isObject()) {
        const QJsonObject table = tableValue.toObject();
        const QString w = QStringLiteral("table");
        // Each switch is on unless the table object says otherwise; maxLines defaults to 3 and
        // padding to 1 mm.
        t.table = r.boolean(table, "show", true, w);
        t.titles = r.boolean(table, "titles", true, w);
        t.lines = r.boolean(table, "lines", true, w);
        t.footerRow = r.boolean(table, "footerRow", true, w);
        t.fitWidth = r.boolean(table, "fitWidth", true, w);
        t.maxLines = r.wholeNumber(table, "maxLines", 3, w, 1, MaxLines);
        t.padding = r.number(table, "padding", 1.0, w, MaxPadding);
        const QJsonValue cols = table.value(QLatin1String("columns"));
        if (cols.isObject()) {
            const QJsonObject co = cols.toObject();
            for (auto it = co.begin(); it != co.end(); ++it) {
                const QString cw = QStringLiteral("table.columns.") + it.key();
                if (!it.value().isObject()) {
                    r.fail(cw, QStringLiteral("应为 { } 对象"));
                    continue;
                }
                const QJsonObject c = it.value().toObject();
                ReportColumn col;
                col.width = r.number(c, "width", 0, cw, MaxLength);
                // Without an align key the alignment stays empty, so prepareTable falls back to
                // the grid column's alignment.
                col.align = c.contains(QLatin1String("align")) ? r.alignment(c, cw, Qt::AlignLeft) : Qt::Alignment();
                col.print = r.boolean(c, "print", true, cw);
                col.title = r.text(c, "title", cw);
                // Stored under the lower-cased field name; keys that differ only in case share one
                // entry, and the later one in iteration order replaces the earlier.
                t.columns.insert(it.key().toLower(), col);
            }
        } else if (!cols.isUndefined()) {
            r.fail(QStringLiteral("table.columns"), QStringLiteral("应为 { } 对象"));
        }
    } else if (!tableValue.isUndefined()) {
        r.fail(QStringLiteral("table"), QStringLiteral("应为 { } 对象"));
    }

    // Any recorded error fails the whole template, even though defaults were filled in and reading
    // went on.
    if (!r.error.isEmpty()) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return t;
}

std::optional<ReportTemplate> ReportTemplate::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The open error is passed on as it is; parse errors come from parse.
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

QPageLayout ReportTemplate::pageLayout() const
{
    // Margins are in millimetres, as the template gives them.
    return QPageLayout(QPageSize(pageSize), orientation, margins, QPageLayout::Millimeter);
}

QStringList ReportTemplate::objectNames() const
{
    QStringList names;
    // Unnamed objects are skipped, since no text can be set for them.
    for (const ReportBand *b : {&header, &summary, &pageFooter})
        for (const ReportObject &o : b->objects)
            if (!o.name.isEmpty())
                names << o.name;
    return names;
}

const ReportObject *ReportTemplate::object(const QString &name) const
{
    // The first match by name, in any case and in band order; the pointer points into this
    // template and stays valid only while the template is unchanged.
    for (const ReportBand *b : {&header, &summary, &pageFooter})
        for (const ReportObject &o : b->objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}
