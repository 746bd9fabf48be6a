/*
 * Builds list reports and paints them on paged devices. A ReportRequest collects object texts by
 * chaining calls. prepareReport checks the role, loads the template from the home folder and fills
 * a ListReport with variables and texts. ListReport::render hands the template, the grid rows and
 * the device to a Renderer, which measures the table (column widths, wrapped row heights), splits
 * the rows into pages, and then paints each page: header band, column titles, rows, footer row,
 * summary band and page footer. Object text arrives through a callback, so a text set by name wins
 * over the template's text with its [placeholders] filled per page.
 */
#include "data/ListReport.h"

#include "data/GridModel.h"
#include "data/RoleRule.h"
#include "data/TDM_frm.h"
#include "data/WholeResult.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// --- request ------------------------------------------------------------------

ReportRequest &ReportRequest::set(const QString &object, const QString &text)
{
    // insert replaces an earlier text for the same name; the key keeps its case here and is
    // lower-cased only when prepareReport passes it to ListReport::setText.
    texts.insert(object, text);
    return *this;
}

ReportRequest &ReportRequest::company(const TDM_frm &dm, const QString &object)
{
    return set(object, dm.UserUnitName);
}

ReportRequest &ReportRequest::printDate(const TDM_frm &dm, const QString &object)
{
    return set(object, QStringLiteral("打印日期：") + dm.TodayText());
}

ReportRequest &ReportRequest::range(const QString &object, const DateRange &r, const QLocale &locale)
{
    return set(object, r.rangeText(locale));
}

// --- report -------------------------------------------------------------------

ListReport::ListReport(ReportTemplate reportTemplate, QString title, GridModel *rows)
    : m_template(std::move(reportTemplate))
    , m_title(std::move(title))
    , m_rows(rows)
{}

void ListReport::setText(const QString &object, const QString &text)
{
    // Keys are lower-cased so that lookups by a template object's name ignore case; text() and the
    // render callback lower-case the name before searching.
    m_texts.insert(object.toLower(), text);
}

QString ListReport::text(const QString &object) const
{
    // A text set for the object wins over the template's own text.
    const auto it = m_texts.constFind(object.toLower());
    if (it != m_texts.cend())
        return *it;
    const ReportObject *o = m_template.object(object);
    // No page is being painted here, so [page] and [pages] expand as 1 and 1; an unknown name
    // gives an empty string.
    return o ? expand(o->text, 1, 1) : QString();
}

void ListReport::setVariable(const QString &name, const QString &value)
{
    // Lower-cased to match the names that expand extracts, so [UserUnitName] and [userunitname]
    // find the same value.
    m_variables.insert(name.toLower(), value);
}

QString ListReport::expand(const QString &text, int page, int pages) const
{
    // Without any '[' there can be no placeholder, so the text is returned without running the
    // pattern.
    if (!text.contains(QLatin1Char('[')))
        return text;
    // A '[' followed by one or more characters that are not brackets, then ']'; in "[[a]]" only
    // the inner "[a]" matches. Example: "Page [page] of [pages]" on page 2 of 5 gives "Page 2 of
    // 5".
    static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString out;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the literal text between the end of the previous match and the start of this one.
        out += text.mid(last, m.capturedStart() - last);
        // Trimmed and lower-cased, so "[ Title ]" acts as [title]; title, page and pages are
        // tested before the variables, so a variable with one of those names is never used, and an
        // unknown name is kept as written.
        const QString name = m.captured(1).trimmed().toLower();
        if (name == QLatin1String("title"))
            out += m_title;
        else if (name == QLatin1String("page"))
            out += QString::number(page);
        else if (name == QLatin1String("pages"))
            out += QString::number(pages);
        else if (m_variables.contains(name))
            out += m_variables.value(name);
        else
            out += m.captured(0);
        // Advanced past the placeholder so the next literal copy starts after its ']'.
        last = m.capturedEnd();
    }
    // The tail after the last placeholder, or all of the text when the pattern found none.
    out += text.mid(last);
    return out;
}

namespace {

// Millimetres to device pixels and the fonts of one device.
struct Metrics
{
    // The device's logical horizontal DPI, used for both axes.
    double dpi;
    // 25.4 mm per inch; at 300 dpi, 10 mm gives about 118.1 pixels.
    double mm(double v) const { return v * dpi / 25.4; }
};

// The object's font overrides the template's, field by field: family and size when set (a size of
// 0 counts as unset, and 9 points is used when neither has one), and each optional style flag
// separately, so an object that sets only bold still inherits italic from the template.
QFont makeFont(const ReportFont &base, const ReportFont &over)
{
    QFont f(over.family.isEmpty() ? (base.family.isEmpty() ? QStringLiteral("WenQuanYi Micro Hei") : base.family)
                                  : over.family);
    f.setPointSizeF(over.size > 0 ? over.size : (base.size > 0 ? base.size : 9));
    f.setBold(over.bold.value_or(base.bold.value_or(false)));
    f.setItalic(over.italic.value_or(base.italic.value_or(false)));
    f.setUnderline(over.underline.value_or(base.underline.value_or(false)));
    return f;
}

struct PrintColumn
{
    int column;   // of the GridModel
    QString title;
    QString band;
    Qt::Alignment align;   // empty: from the values
    double width = 0;      // device pixels
    // Set when the template gives the width; fixed columns are left out of the sharing and
    // stretching in prepareTable.
    bool fixed = false;
};

struct Page
{
    int firstRow = 0;
    int endRow = 0;   // one past the last row
    // Whether the header band is painted on this page.
    bool header = false;
    // Set on the last page only; the footer row and the summary band follow the rows there.
    bool summary = false;
};

// All layout state is computed once by run, in order: prepareTable fills the column widths, row
// heights and title heights that paginate reads, and paintPage reads the result of both.
class Renderer
{
public:
    Renderer(const ReportTemplate &t, GridModel *rows, QPagedPaintDevice &device)
        : t(t)
        , rows(rows)
        , device(device)
        , m{double(device.logicalDpiX())}
    {
        W = device.width();
        H = device.height();
        // An empty override yields the template font, or the built-in defaults where that is
        // unset.
        baseFont = makeFont(t.font, ReportFont());
        titleFont = baseFont;
        titleFont.setBold(true);
        pad = m.mm(t.padding);
        const QFontMetricsF fm(baseFont, &device);
        // One line of the base font on this device; row heights, wrapping and shareCap all measure
        // in it.
        lineHeight = fm.lineSpacing();
    }

    // The text an object shows on a page.
    std::function<QString(const ReportObject &, int, int)> objectText;

    // Returns 0 when no painter can be started on the device, which savePdf treats as failure.
    int run()
    {
        prepareTable();
        paginate();
        QPainter p(&device);
        if (!p.isActive())
            return 0;
        const int pages = int(pageList.size());
        for (int i = 0; i < pages; ++i) {
            // The device already has its first page open, so a new page is started only before the
            // second and later ones.
            if (i > 0)
                device.newPage();
            paintPage(p, pageList.at(i), i + 1, pages);
        }
        p.end();
        return pages;
    }

private:
    double bandHeight(const ReportBand &b) const
    {
        // An explicit band height wins; otherwise the band reaches down to its lowest object, and
        // an empty band without a height takes no room.
        if (b.height > 0)
            return m.mm(b.height);
        double bottom = 0;
        for (const ReportObject &o : b.objects)
            bottom = std::max(bottom, m.mm(o.y) + objectHeight(o));
        return bottom;
    }

    double objectHeight(const ReportObject &o) const
    {
        if (o.height > 0)
            return m.mm(o.height);
        // Without an explicit height, an object is one line of its own font plus 0.5 mm.
        return QFontMetricsF(makeFont(t.font, o.font), &device).lineSpacing() + m.mm(0.5);
    }

    // The widest an automatic column may be when they do not all fit: the
    // narrow ones (codes, units, amounts) keep their natural width and the
    // wide ones share what is left equally, so that one long name can never
    // take the room of the key column.
    double shareCap(const QList<double> &natural, double room) const
    {
        // natural runs parallel to columns; only the automatic columns take part.
        QList<double> widths;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (!columns[i].fixed)
                widths << natural[i];
        }
        // Smallest first: a column keeps its natural width while that width times the number of
        // columns still sharing fits in what is left. Example: widths 20, 30, 100, 200 with room
        // 200: 80 ≤ 200 leaves 180 for 3; 90 ≤ 180 leaves 150 for 2; 200 > 150 stops, so the cap
        // is 75.
        std::sort(widths.begin(), widths.end());
        // When the fixed columns already fill the page, the room counts as 0, so the cap is 0 and
        // only the 10 mm floor in prepareTable applies.
        double left = std::max(room, 0.0);
        qsizetype sharing = widths.size();
        for (double w : std::as_const(widths)) {
            if (w * double(sharing) > left)
                break;
            left -= w;
            --sharing;
        }
        // If every column fits, nothing is shared and the leftover is returned, which is no
        // smaller than any natural width.
        return sharing > 0 ? left / double(sharing) : left;
    }

    QString cellText(int row, int column) const
    {
        // TextRole gives the text as the grid shows it; widths, heights and painting all measure
        // this same text.
        return rows->data(rows->index(row, column), GridModel::TextRole).toString();
    }

    void prepareTable()
    {
        // No table when the template turns it off or when there is no row model.
        hasTable = t.table && rows;
        if (!hasTable)
            return;
        whole = std::make_unique<WholeResult>(*rows);
        // From here, every row and column index refers to whole's model; the whole member keeps it
        // alive while rows points into it.
        rows = &whole->model();
        rowCount = rows->rowCount();
        // Only the visible columns, in the order the model gives; the template can drop a column
        // with print set to false.
        for (int c : rows->visibleColumns()) {
            const GridColumn &gc = rows->columns().at(c);
            const ReportColumn rc = t.column(gc.field);
            if (!rc.print)
                continue;
            PrintColumn pc;
            pc.column = c;
            pc.title = rc.title.isEmpty() ? gc.titleText() : rc.title;
            pc.band = gc.band;
            // An empty alignment from both sources is left empty, so alignmentOf picks one per
            // value at paint time.
            pc.align = rc.align ? rc.align : gc.alignment;
            if (rc.width > 0) {
                pc.width = m.mm(rc.width);
                pc.fixed = true;
            }
            columns << pc;
        }
        hasBands = false;
        for (const PrintColumn &pc : std::as_const(columns))
            hasBands = hasBands || !pc.band.isEmpty();
        // The footer row needs both the template's switch and a model that has one.
        hasFooter = t.footerRow && rows->hasFooter();

        // Natural widths: titles, a good sample of the rows, the footer.
        const QFontMetricsF fm(baseFont, &device);
        const QFontMetricsF tfm(titleFont, &device);
        // Only the first 3000 rows are measured; a wider value further down wraps instead of
        // widening its column.
        const int sample = std::min(rowCount, 3000);
        QList<double> natural;
        for (const PrintColumn &pc : std::as_const(columns)) {
            double w = tfm.horizontalAdvance(pc.title);
            for (int row = 0; row < sample; ++row)
                w = std::max(w, fm.horizontalAdvance(cellText(row, pc.column)));
            if (hasFooter)
                w = std::max(w, tfm.horizontalAdvance(rows->footerText(pc.column)));
            // The widest of title, sampled cells and footer, plus padding on both sides and 0.5
            // mm.
            natural << w + 2 * pad + m.mm(0.5);
        }
        double fixedTotal = 0;
        double autoTotal = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].fixed)
                fixedTotal += columns[i].width;
            else
                autoTotal += natural[i];
        }
        // Page width left for the automatic columns; it can be negative when the fixed ones are
        // too wide.
        const double room = W - fixedTotal;
        // The cap is worked out only when the automatic columns do not fit.
        const double cap = autoTotal > room ? shareCap(natural, room) : 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].fixed)
                continue;
            double w = natural[i];
            if (autoTotal > room && autoTotal > 0) {
                // Too wide: the widest columns give up room and wrap, down
                // to a width that keeps a title's first characters readable.
                w = std::max(std::min(natural[i], cap), std::min(natural[i], m.mm(10)));
            } else if (t.fitWidth && autoTotal > 0) {
                // Stretches in proportion when everything fits: naturals 100 and 300 with room 800
                // become 200 and 600.
                w = natural[i] * room / autoTotal;
            }
            columns[i].width = w;
        }
        double total = 0;
        for (const PrintColumn &pc : std::as_const(columns))
            total += pc.width;
        // A last resort when fixed widths or 10 mm floors still overflow: every column, fixed ones
        // included, shrinks by the same factor.
        if (total > W && total > 0)
            for (PrintColumn &pc : columns)
                pc.width *= W / total;

        // Row heights: wrapped text up to the template's line limit.
        rowHeights.resize(rowCount);
        for (int row = 0; row < rowCount; ++row) {
            int lines = 1;
            for (const PrintColumn &pc : std::as_const(columns)) {
                const QString text = cellText(row, pc.column);
                const double inner = pc.width - 2 * pad;
                // Empty text and text that fits on one line skip the costlier wrapped measurement.
                if (text.isEmpty() || fm.horizontalAdvance(text) <= inner)
                    continue;
                // A very tall box lets boundingRect report the full wrapped height at this inner
                // width.
                const QRectF need = fm.boundingRect(QRectF(0, 0, inner, 1e9), Qt::TextWordWrap, text);
                // The 0.01 keeps float noise from adding a line: a height of 2.0000001 line
                // heights counts as 2 lines, not 3.
                lines = std::max(lines, int(std::ceil(need.height() / lineHeight - 0.01)));
            }
            // The height never exceeds maxLines lines. Example: maxLines 3, lineHeight 40, pad 12
            // gives 3 × 40 + 24 = 144.
            rowHeights[row] = std::min(lines, t.maxLines) * lineHeight + 2 * pad;
        }
        // Two title rows when any column has a band, one otherwise, and none when the template
        // hides the titles.
        titleHeight = t.titles ? (hasBands ? 2 : 1) * (QFontMetricsF(titleFont, &device).lineSpacing() + 2 * pad) : 0;
        footerRowHeight = hasFooter ? QFontMetricsF(titleFont, &device).lineSpacing() + 2 * pad : 0;
    }

    void paginate()
    {
        const double headerH = bandHeight(t.header);
        const double footerH = bandHeight(t.pageFooter);
        const double summaryH = footerRowHeight + bandHeight(t.summary);
        // Rows must end above the page footer band; the floor of 1 keeps the limit positive when
        // the footer fills the page.
        const double bottom = std::max(H - footerH, 1.0);
        int row = 0;
        bool first = true;
        for (;;) {
            Page page;
            page.firstRow = row;
            // The header goes on the first page always, and on later pages only with everyPage.
            page.header = first || t.header.everyPage;
            double y = page.header ? headerH : 0;
            if (hasTable)
                y += titleHeight;
            // At least one row per page, so an oversized row cannot stall.
            bool placed = false;
            while (hasTable && row < rowCount) {
                // The first row on a page is placed even if it overflows, so each pass of the loop
                // moves forward.
                if (placed && y + rowHeights[row] > bottom)
                    break;
                y += rowHeights[row];
                ++row;
                placed = true;
            }
            page.endRow = row;
            // All rows are placed, or there is no table: this page, or the next, is the last.
            if (!hasTable || row >= rowCount) {
                // The totals fit below the rows, or the page has no rows at all, in which case
                // they are placed even if they overflow.
                if (y + summaryH <= bottom || !placed) {
                    page.summary = true;
                    pageList << page;
                } else if (page.endRow - page.firstRow > 1) {
                    // The totals do not fit: the last row goes over with them,
                    // so they never stand alone on a page.
                    --row;
                    page.endRow = row;
                    pageList << page;
                    first = false;
                    continue;
                } else {
                    // A page holding a single row cannot give it up, so the totals go alone on an
                    // extra page that has the header only with everyPage.
                    pageList << page;
                    Page last;
                    last.firstRow = last.endRow = row;
                    last.header = t.header.everyPage;
                    last.summary = true;
                    pageList << last;
                }
                return;
            }
            pageList << page;
            first = false;
        }
    }

    void paintObjects(QPainter &p, const ReportBand &band, double top, int page, int pages)
    {
        for (const ReportObject &o : band.objects) {
            const double x = m.mm(o.x);
            // Without a width, an object reaches the right edge of the page, but is at least 1
            // pixel wide.
            const double w = o.width > 0 ? m.mm(o.width) : std::max(W - x, 1.0);
            const QRectF rect(x, top + m.mm(o.y), w, objectHeight(o));
            const QString shown = objectText(o, page, pages);
            p.setFont(makeFont(t.font, o.font));
            if (o.frame) {
                p.setPen(QPen(Qt::black, m.mm(0.2)));
                p.drawRect(rect);
            }
            // Wrapped text starts at the top of its box unless told otherwise.
            const Qt::Alignment valign = o.valign ? o.valign : (o.wrap ? Qt::AlignTop : Qt::AlignVCenter);
            const int flags = int(o.align | valign) | (o.wrap ? Qt::TextWordWrap : 0);
            // Only framed objects keep their text off the frame; the vertical inset is half the
            // horizontal one.
            const double inset = o.frame ? pad : 0;
            p.setPen(Qt::black);
            p.drawText(rect.adjusted(inset, inset / 2, -inset, -inset / 2), flags, shown);
        }
    }

    Qt::Alignment alignmentOf(const PrintColumn &pc, const QVariant &sample) const
    {
        // A given alignment keeps its horizontal part and is always centred vertically.
        if (pc.align)
            return (pc.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        // Otherwise the grid column decides from the value itself.
        return rows->columns().at(pc.column).effectiveAlignment(sample);
    }

    void cell(QPainter &p, const QRectF &rect, const QString &text, Qt::Alignment align, bool wrap)
    {
        // The grid lines are drawn only when the template asks for them.
        if (t.lines) {
            p.setPen(QPen(Qt::black, m.mm(0.15)));
            p.drawRect(rect);
        }
        p.setPen(Qt::black);
        // Text is inset by pad at the sides and half of pad at the top and bottom, matching the
        // row height of lines plus 2 × pad.
        p.drawText(rect.adjusted(pad, pad / 2, -pad, -pad / 2), int(align) | (wrap ? Qt::TextWordWrap : 0), text);
    }

    void paintTitles(QPainter &p, double top)
    {
        p.setFont(titleFont);
        const double rowH = hasBands ? titleHeight / 2 : titleHeight;
        double x = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const PrintColumn &pc = columns.at(i);
            // A column without a band takes both title rows, and its title may wrap.
            if (pc.band.isEmpty()) {
                p.fillRect(QRectF(x, top, pc.width, titleHeight), QColor(232, 232, 232));
                cell(p, QRectF(x, top, pc.width, titleHeight), pc.title, Qt::AlignCenter, true);
            } else {
                // The band spans its neighbours with the same upper title.
                const bool startsBand = i == 0 || columns.at(i - 1).band != pc.band;
                if (startsBand) {
                    double bw = 0;
                    for (qsizetype j = i; j < columns.size() && columns.at(j).band == pc.band; ++j)
                        bw += columns.at(j).width;
                    p.fillRect(QRectF(x, top, bw, rowH), QColor(232, 232, 232));
                    cell(p, QRectF(x, top, bw, rowH), pc.band, Qt::AlignCenter, false);
                }
                p.fillRect(QRectF(x, top + rowH, pc.width, rowH), QColor(232, 232, 232));
                cell(p, QRectF(x, top + rowH, pc.width, rowH), pc.title, Qt::AlignCenter, false);
            }
            x += pc.width;
        }
    }

    void paintPage(QPainter &p, const Page &page, int number, int pages)
    {
        double y = 0;
        if (page.header) {
            paintObjects(p, t.header, 0, number, pages);
            y = bandHeight(t.header);
        }
        // A page with no rows but with the totals still gets the column titles above them.
        if (hasTable && (page.endRow > page.firstRow || page.summary)) {
            if (t.titles) {
                paintTitles(p, y);
                y += titleHeight;
            }
            p.setFont(baseFont);
            for (int row = page.firstRow; row < page.endRow; ++row) {
                double x = 0;
                for (const PrintColumn &pc : std::as_const(columns)) {
                    const QVariant value = rows->data(rows->index(row, pc.column), GridModel::ValueRole);
                    cell(p, QRectF(x, y, pc.width, rowHeights[row]), cellText(row, pc.column), alignmentOf(pc, value),
                         rowHeights[row] > lineHeight + 2 * pad + 0.5);
                    x += pc.width;
                }
                y += rowHeights[row];
            }
            // The footer row is painted only on the page that carries the summary.
            if (page.summary && hasFooter) {
                p.setFont(titleFont);
                double x = 0;
                for (const PrintColumn &pc : std::as_const(columns)) {
                    cell(p, QRectF(x, y, pc.width, footerRowHeight), rows->footerText(pc.column),
                         alignmentOf(pc, rows->footerValue(pc.column)), false);
                    x += pc.width;
                }
                y += footerRowHeight;
            }
        }
        // The summary band starts right below the table, or below the header when there is no
        // table.
        if (page.summary)
            paintObjects(p, t.summary, y, number, pages);
        // The page footer is anchored to the bottom of every page, whatever the rows used.
        paintObjects(p, t.pageFooter, H - bandHeight(t.pageFooter), number, pages);
    }

    const ReportTemplate &t;
    GridModel *rows;
    std::unique_ptr<WholeResult> whole;   // every row, read once for the pages
    QPagedPaintDevice &device;
    Metrics m;
    double W = 0;
    double H = 0;
    QFont baseFont;
    QFont titleFont;
    double pad = 0;
    double lineHeight = 0;
    bool hasTable = false;
    bool hasBands = false;
    bool hasFooter = false;
    int rowCount = 0;
    QList<PrintColumn> columns;
    QList<double> rowHeights;
    double titleHeight = 0;
    double footerRowHeight = 0;
    QList<Page> pageList;
};

}

int ListReport::render(QPagedPaintDevice &device) const
{
    // QPointer gives null once the grid model is destroyed, and then prepareTable treats the
    // report as text objects only.
    Renderer renderer(m_template, m_rows.data(), device);
    // A text set by the screen is shown as given; the template's own text
    // has its [placeholders] filled.
    renderer.objectText = [this](const ReportObject &o, int page, int pages) -> QString {
        // An object without a name always shows its template text.
        if (!o.name.isEmpty()) {
            const auto it = m_texts.constFind(o.name.toLower());
            if (it != m_texts.cend())
                return *it;
        }
        return expand(o.text, page, pages);
    };
    return renderer.run();
}

bool ListReport::savePdf(const QString &path, const QPageLayout &layout, QString *error) const
{
    // QSaveFile writes to a temporary file; the target is replaced only by commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer lives in its own scope, so it is destroyed before the file is committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        // 300 dpi is the logicalDpiX the Renderer uses to convert millimetres.
        writer.setResolution(300);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Stationer"));
        if (render(writer) == 0) {
            // Cancelling leaves any earlier file at path as it was.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("无法生成 PDF");
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- preparing ----------------------------------------------------------------

QString reportTemplatePath(const TDM_frm &dm, const QString &templateName)
{
    // The separator is a forward slash; it is converted only when the path is shown in a message.
    return dm.homeDir() + QStringLiteral("/rm/") + templateName;
}

std::optional<ListReport> prepareReport(const TDM_frm &dm, GridModel *rows, const ReportRequest &request)
{
    // The role is checked before any file is touched.
    if (request.refuseOrdinaryStaff && !RoleRule::allowedBeyondOrdinaryStaff(dm))
        return std::nullopt;
    const QString path = reportTemplatePath(dm, request.templateName);
    if (!QFileInfo(path).isFile()) {
        dm.dialogs().warning(QStringLiteral("没有找到报表文件 ") + QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    QString error;
    // Parse errors already name the line or the key path where they were found.
    std::optional<ReportTemplate> t = ReportTemplate::load(path, &error);
    if (!t) {
        dm.dialogs().error(QStringLiteral("报表文件有错误 ") + QDir::toNativeSeparators(path) + QLatin1Char('\n')
                           + error);
        return std::nullopt;
    }
    ListReport report(std::move(*t), request.title, rows);
    // Stored lower-cased, so the template may write [UserUnitName] in any case.
    report.setVariable(QStringLiteral("UserUnitName"), dm.UserUnitName);
    report.setVariable(QStringLiteral("TodayText"), dm.TodayText());
    // The company table is the template's second data set.
    if (dm.isOpen()) {
        try {
            // Only the first row by ID is read; each of its columns becomes a variable, so a
            // column Tel is available as [userunit.tel].
            QSqlQuery q = dm.OpenQuery(QStringLiteral("select * from userunit order by ID limit 1"));
            if (q.next()) {
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i)
                    report.setVariable(QStringLiteral("userunit.") + rec.fieldName(i), q.value(i).toString());
            }
        } catch (...) {
            // A shop without the table still prints its list.
        }
    }
    // Request texts are applied last; two keys that differ only in case end up under one
    // lower-case key, and the later one in the map's order wins.
    for (auto it = request.texts.cbegin(); it != request.texts.cend(); ++it)
        report.setText(it.key(), it.value());
    return report;
}
