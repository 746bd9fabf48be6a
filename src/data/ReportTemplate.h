#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

// A report template of the rm/ folder: a small JSON file describing the page,
// the text objects of the bands (fixed texts, and named objects such as
// "Memo16" that a screen fills), and how the list's columns are printed.
// The README ("How to change a report template") documents the format.
struct ReportFont
{
    QString family;    // empty: inherited
    double size = 0;   // points; 0: inherited
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

struct ReportObject
{
    QString name;   // "Memo16"; may be empty for fixed text
    QString text;   // shown unless the screen sets the object; [Title], [Page]... are filled in
    double x = 0;   // millimetres from the band's top left corner
    double y = 0;
    double width = 0;    // 0: to the right edge of the printable area
    double height = 0;   // 0: one line of the object's font
    Qt::Alignment align = Qt::AlignLeft;
    Qt::Alignment valign;   // empty: centred, or top for wrapped text
    ReportFont font;
    bool frame = false;   // a box around the object
    bool wrap = false;    // wrap long text inside the box
};

struct ReportBand
{
    double height = 0;        // millimetres
    bool everyPage = false;   // header only: repeat on every page, not just the first
    QList<ReportObject> objects;
};

struct ReportColumn
{
    double width = 0;      // millimetres; 0: as wide as its contents need
    Qt::Alignment align;   // empty: as the list shows it
    bool print = true;
    QString title;   // empty: the list's title
};

struct ReportTemplate
{
    static constexpr const char *FormatName = "stationer-report";

    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 12, 15, 12};   // millimetres: left, top, right, bottom
    ReportFont font;                     // the base font of the report

    ReportBand header;       // top of the first page (or every page)
    ReportBand summary;      // after the last row
    ReportBand pageFooter;   // bottom of every page

    bool table = true;                      // print the list's rows
    bool titles = true;                     // column titles on every page
    bool lines = true;                      // cell borders
    bool footerRow = true;                  // the list's footer row (sums, counts) after the rows
    bool fitWidth = true;                   // stretch columns to the printable width
    int maxLines = 3;                       // lines a cell may wrap to
    double padding = 1.0;                   // millimetres inside each cell
    QHash<QString, ReportColumn> columns;   // by field name, lower case

    // Reads a template; on failure nullopt and a reason.
    static std::optional<ReportTemplate> parse(const QByteArray &json, QString *error);
    static std::optional<ReportTemplate> load(const QString &path, QString *error);

    QPageLayout pageLayout() const;
    QStringList objectNames() const;
    const ReportObject *object(const QString &name) const;
    ReportColumn column(const QString &field) const { return columns.value(field.toLower()); }
};
