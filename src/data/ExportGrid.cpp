/*
 * Exports a table model to a text, web page, RTF, spreadsheet or CSV file. ExportGrid asks Dialogs
 * for a name and type, adds the extension, and calls write. write reads a GridModel through a
 * WholeResult, or fetches any other model to its end, and then hands the rows to one builder per
 * format. The text, CSV, HTML and RTF builders produce the whole file as bytes, which writeBytes
 * commits through QSaveFile. The spreadsheet path streams rows through libxlsxwriter into a
 * temporary file beside the target and renames it over the target. Every builder reads cells
 * through cellAt.
 */
#include "data/ExportGrid.h"

#include "data/GridColumn.h"
#include "data/GridModel.h"
#include "data/WholeResult.h"
#include "util/Dialogs.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <xlsxwriter.h>

namespace GridExport {

// The order here is the index order that fileTypeAt decodes, and index 3 is DefaultFileType;
// reordering one means changing the others.
QStringList fileTypes()
{
    return {QStringLiteral("文本文件(*.TXT)"), QStringLiteral("网页文件(*HTM)"), QStringLiteral("WORD 文件(*.RTF)"),
            QStringLiteral("EXCEL 文件(*.XLSX)"), QStringLiteral("CSV 文件(*.CSV)")};
}

// Any index other than 0, 1, 2 and 4 gives Xlsx, including 3. An unexpected index from the dialog
// therefore falls back to the default type.
FileType fileTypeAt(int index)
{
    switch (index) {
    case 0:
        return FileType::Text;
    case 1:
        return FileType::Html;
    case 2:
        return FileType::Rtf;
    case 4:
        return FileType::Csv;
    default:
        return FileType::Xlsx;
    }
}

QString extension(FileType type)
{
    switch (type) {
    case FileType::Text:
        return QStringLiteral("txt");
    case FileType::Html:
        return QStringLiteral("htm");
    case FileType::Rtf:
        return QStringLiteral("rtf");
    case FileType::Xlsx:
        return QStringLiteral("xlsx");
    case FileType::Csv:
        return QStringLiteral("csv");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString withExtension(const QString &fileName, FileType type)
{
    // The dot is part of the comparison, so "reportcsv" still gets ".csv".
    const QString suffix = QLatin1Char('.') + extension(type);
    if (fileName.endsWith(suffix, Qt::CaseInsensitive))
        return fileName;
    return fileName + suffix;
}

// Pairs each column that GridModel reports as visible with its title text, keeping that order.
QList<Column> visibleColumns(const GridModel &model)
{
    QList<Column> out;
    for (int c : model.visibleColumns())
        out.append({c, model.columns().at(c).titleText()});
    return out;
}

namespace {

// The shown text of one cell and its underlying value. The text feeds the text-based output, and
// the value decides whether the cell is treated as a number.
struct Cell
{
    QString text;
    QVariant value;
};

// Prefers GridModel::TextRole and falls back to DisplayRole when that gives an invalid variant.
// Likewise it prefers ValueRole and falls back to EditRole, so models other than GridModel still
// export.
Cell cellAt(const QAbstractItemModel &model, int row, int column)
{
    const QModelIndex idx = model.index(row, column);
    Cell cell;
    const QVariant text = model.data(idx, GridModel::TextRole);
    cell.text = text.isValid() ? text.toString() : model.data(idx, Qt::DisplayRole).toString();
    cell.value = model.data(idx, GridModel::ValueRole);
    if (!cell.value.isValid())
        cell.value = model.data(idx, Qt::EditRole);
    return cell;
}

// A column whose NumberFormatRole header is "@" is exported as text, even when its values are
// numbers.
bool writesAsText(const QAbstractItemModel &model, int column)
{
    return model.headerData(column, Qt::Horizontal, GridModel::NumberFormatRole).toString() == QLatin1String("@");
}

// Width of a text in "character cells": Chinese characters take two.
int textCells(const QString &s)
{
    int n = 0;
    // For example, "A价格" counts 1 + 2 + 2 = 5 cells.
    for (QChar c : s)
        n += c.unicode() >= 0x2E80 ? 2 : 1;
    return n;
}

// Tabs and line breaks would split a row or a field of the tab-separated file, so each becomes a
// space. "\r\n" is replaced first so that it yields one space, not two.
QString oneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// The files are built row by row in their final encoding: a whole list as
// UTF-16 text would take twice the memory.
QByteArray textFile(QAbstractItemModel &model, const QList<Column> &columns)
{
    QStringList titles;
    for (const Column &c : columns)
        titles << oneLine(c.title);
    // The header line is the cleaned titles joined by tabs, ended by a single '\n' like every data
    // row.
    QByteArray out = titles.join(QLatin1Char('\t')).toUtf8() + '\n';
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (const Column &c : columns)
            cells << oneLine(cellAt(model, r, c.column).text);
        out += cells.join(QLatin1Char('\t')).toUtf8();
        out += '\n';
    }
    return out;
}

// Quotes a field when it holds a comma, a quote, a line break, or a leading or trailing space, and
// doubles any inner quotes: a"b becomes "a""b", while plain abc is left bare.
QString csvField(const QString &s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r')) || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' '))) {
        return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }
    return s;
}

// A text a spreadsheet would take for a formula ("=HYPERLINK(…)") is written
// as text.
QString csvText(const QString &s)
{
    // For example, "=SUM(A1)" becomes "'=SUM(A1)". An empty text is returned unchanged.
    if (!s.isEmpty()) {
        const QChar c = s.at(0);
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
            || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            return QLatin1Char('\'') + s;
    }
    return s;
}

QByteArray csvFile(QAbstractItemModel &model, const QList<Column> &columns)
{
    QStringList titles;
    for (const Column &c : columns)
        titles << csvField(csvText(c.title));
    // The byte order mark lets spreadsheets see UTF-8.
    QByteArray out = QByteArray("\xEF\xBB\xBF") + titles.join(QLatin1Char(',')).toUtf8() + "\r\n";
    // Whether a column is text-only is looked up once per column here, not once per cell.
    QList<bool> asText;
    for (const Column &c : columns)
        asText << writesAsText(model, c.column);
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        // Numeric cells in non-text columns are formatted with an empty pattern, which gives the
        // shortest plain form: 1234.5 stays "1234.5", not the shown "¥1,234.50". All other cells
        // are guarded against formulas, then quoted.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Cell cell = cellAt(model, r, columns.at(i).column);
            // Numbers plain (no currency sign, no thousands), so spreadsheets read them as numbers.
            if (!asText.at(i) && GridFormat::isNumber(cell.value))
                cells << GridFormat::number(cell.value.toDouble(), QString());
            else
                cells << csvField(csvText(cell.text));
        }
        out += cells.join(QLatin1Char(',')).toUtf8();
        out += "\r\n";
    }
    return out;
}

// Builds the page head and column titles as one string, then appends each row already converted to
// UTF-8. Numeric cells get class "n" so they are right-aligned. The page title is the file's base
// name taken from the path by write.
QByteArray htmlFile(QAbstractItemModel &model, const QList<Column> &columns, const QString &title)
{
    QString out;
    out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title.toHtmlEscaped()
        + QLatin1String("</title>\n<style>\n"
                        "table { border-collapse: collapse; }\n"
                        "th, td { border: 1px solid #808080; padding: 2px 6px; }\n"
                        "th { background: #e0e0e0; }\n"
                        "td.n { text-align: right; }\n"
                        "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>");
    for (const Column &c : columns)
        out += QLatin1String("<th>") + c.title.toHtmlEscaped() + QLatin1String("</th>");
    out += QLatin1String("</tr>\n</thead>\n<tbody>\n");
    QByteArray bytes = out.toUtf8();
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        QString row = QStringLiteral("<tr>");
        for (const Column &c : columns) {
            const Cell cell = cellAt(model, r, c.column);
            row += GridFormat::isNumber(cell.value) ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            row += cell.text.toHtmlEscaped() + QLatin1String("</td>");
        }
        row += QLatin1String("</tr>\n");
        bytes += row.toUtf8();
    }
    bytes += "</tbody>\n</table>\n</body>\n</html>\n";
    return bytes;
}

QString rtfText(const QString &s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\line ");
        } else if (u < 0x20) {
            out += QLatin1Char(' ');
        } else if (u < 0x80) {
            out += c;
        } else {
            // RTF takes a signed 16-bit number per UTF-16 unit, then one fallback character.
            out += QLatin1String("\\u") + QString::number(qint16(u)) + QLatin1Char('?');
        }
    }
    return out;
}

// Builds an RTF table with one row definition repeated before the header and before every data
// row. The header is bold and centred, numeric cells are right-aligned and the rest are
// left-aligned.
QByteArray rtfFile(QAbstractItemModel &model, const QList<Column> &columns)
{
    const int rows = model.rowCount();
    // Column widths in twips from the longest text of each column.
    QList<int> widths;
    for (const Column &c : columns) {
        int cells = textCells(c.title);
        // Only the first 2000 rows are measured. For example, a title of 4 cells with a longest
        // text of 10 cells gives 10 * 110 + 240 = 1340 twips, clamped to the range 700 to 6000.
        for (int r = 0; r < rows && r < 2000; ++r)
            cells = std::max(cells, textCells(cellAt(model, r, c.column).text));
        widths << std::clamp(cells * 110 + 240, 700, 6000);
    }
    // Each \cellx is the cumulative right edge of a column, so widths 1340 and 700 give \cellx1340
    // and then \cellx2040, each cell with single borders on all sides.
    QString rowDef = QStringLiteral("\\trowd\\trgaph60\\trleft0");
    int x = 0;
    for (int w : std::as_const(widths)) {
        x += w;
        rowDef += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                 "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx")
            + QString::number(x);
    }
    rowDef += QLatin1Char('\n');

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
                                 "\\viewkind4\\pard\\plain\\f0\\fs20\n");
    out += rowDef;
    for (const Column &c : columns)
        out += QStringLiteral("\\pard\\intbl\\qc{\\b ") + rtfText(c.title) + QStringLiteral("}\\cell ");
    out += QStringLiteral("\\row\n");
    // Only ASCII is left after escaping.
    QByteArray bytes = out.toLatin1();
    for (int r = 0; r < rows; ++r) {
        QString row = rowDef;
        for (const Column &c : columns) {
            const Cell cell = cellAt(model, r, c.column);
            row += GridFormat::isNumber(cell.value) ? QStringLiteral("\\pard\\intbl\\qr ")
                                                    : QStringLiteral("\\pard\\intbl\\ql ");
            row += rtfText(cell.text) + QStringLiteral("\\cell ");
        }
        row += QStringLiteral("\\row\n");
        bytes += row.toLatin1();
    }
    bytes += "\\pard\\par\n}\n";
    return bytes;
}

// QSaveFile writes to a temporary file and replaces path only on commit. After a short write,
// cancelWriting makes sure the target is not replaced.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The number of rows a worksheet can hold; the title row takes one of them.
constexpr int SpreadsheetRowLimit = 1048576;

bool writeXlsx(const QString &path, QAbstractItemModel &model, const QList<Column> &columns, QString *error)
{
    const int rows = model.rowCount();
    // Because the title row counts, a model can have at most 1048575 data rows.
    if (rows + 1 > SpreadsheetRowLimit) {
        if (error)
            *error = QStringLiteral("行数超过电子表格的上限 %1 行").arg(SpreadsheetRowLimit - 1);
        return false;
    }
    const QFileInfo target(path);
    // Checked before the temporary file is made, so the message names the missing folder rather
    // than giving a generic open error.
    if (!target.absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("文件夹不存在：") + target.absolutePath();
        return false;
    }
    // Written beside the target and moved over it when complete.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    if (!temp.open()) {
        if (error)
            *error = temp.errorString();
        return false;
    }
    // Only the generated name is kept. The handle is closed so that libxlsxwriter can create the
    // file by that name, and temp still removes whatever is left at that name when it goes out of
    // scope on an early return.
    const QString tempPath = temp.fileName();
    temp.close();
    // The C library takes the path in the local 8-bit file name encoding.
    const QByteArray tempName = QFile::encodeName(tempPath);

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;   // rows go straight to disk
    // ZIP64 lets the archive exceed the size limits of plain ZIP for very large exports.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(tempName.constData(), &options);
    if (!workbook) {
        if (error)
            *error = QStringLiteral("无法创建电子表格文件");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *titleFormat = workbook_add_format(workbook);
    format_set_bold(titleFormat);

    // numberFormats holds a format only for columns whose pattern is neither empty nor "@". The
    // null entries write numbers with the default format.
    QList<lxw_format *> numberFormats;
    QList<bool> asText;
    QList<int> widths;
    for (const Column &c : columns) {
        const QString pattern = model.headerData(c.column, Qt::Horizontal, GridModel::NumberFormatRole).toString();
        asText << (pattern == QLatin1String("@"));
        lxw_format *f = nullptr;
        if (!pattern.isEmpty() && pattern != QLatin1String("@")) {
            f = workbook_add_format(workbook);
            format_set_num_format(f, pattern.toUtf8().constData());
        }
        numberFormats << f;
        widths << textCells(c.title);
    }
    // Widths must be set before rows are written in constant-memory mode.
    for (int r = 0; r < rows && r < 500; ++r)
        for (qsizetype i = 0; i < columns.size(); ++i)
            widths[i] = std::max(widths[i], textCells(cellAt(model, r, columns.at(i).column).text));
    // Each width is the widest of the title and the first 500 rows, plus 2, capped at 60.
    for (qsizetype i = 0; i < columns.size(); ++i)
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), std::min(widths[i] + 2, 60), nullptr);

    // The first failure stops both loops; the workbook is still closed below.
    lxw_error failure = LXW_NO_ERROR;
    for (qsizetype i = 0; i < columns.size() && failure == LXW_NO_ERROR; ++i)
        failure = worksheet_write_string(sheet, 0, lxw_col_t(i), columns.at(i).title.toUtf8().constData(), titleFormat);
    for (int r = 0; r < rows && failure == LXW_NO_ERROR; ++r) {
        for (qsizetype i = 0; i < columns.size() && failure == LXW_NO_ERROR; ++i) {
            const Cell cell = cellAt(model, r, columns.at(i).column);
            if (!asText.at(i) && GridFormat::isNumber(cell.value)) {
                failure = worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(i), cell.value.toDouble(),
                                                 numberFormats.at(i));
            } else if (!cell.text.isEmpty()) {
                // A cell holds at most 32767 characters.
                failure = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(i),
                                                 cell.text.left(32767).toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close runs whether or not writing failed, so the workbook is always released. The
    // error reported is the write's if there was one, else the close's.
    const lxw_error closed = workbook_close(workbook);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(failure));
        QFile::remove(tempPath);
        return false;
    }
    // QTemporaryFile creates its file readable by the owner only. The finished export gets
    // ordinary read permissions for group and others.
    QFile::setPermissions(tempPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Moves the finished file onto the target path. On failure, the C library's text for errno is
    // reported and the temporary file is removed.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

}

// Builds the file from every row of the model, in the given columns.
bool write(const QString &path, FileType type, QAbstractItemModel &shown, const QList<Column> &columns, QString *error)
{
    // A list is read whole in one pass; other models are fetched to the end.
    std::unique_ptr<WholeResult> whole;
    // whole owns the complete read of a GridModel and must outlive every use of model below; it
    // lives until this function returns.
    if (auto *grid = qobject_cast<GridModel *>(&shown))
        whole = std::make_unique<WholeResult>(*grid);
    QAbstractItemModel &model = whole ? static_cast<QAbstractItemModel &>(whole->model()) : shown;
    // For the WholeResult this loop may do nothing; for another lazy model it pulls all rows
    // before any builder counts them.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    switch (type) {
    case FileType::Text:
        return writeBytes(path, textFile(model, columns), error);
    case FileType::Csv:
        return writeBytes(path, csvFile(model, columns), error);
    case FileType::Html:
        // The page title is the name without its last suffix: "report.final.htm" gives
        // "report.final".
        return writeBytes(path, htmlFile(model, columns, QFileInfo(path).completeBaseName()), error);
    case FileType::Rtf:
        return writeBytes(path, rtfFile(model, columns), error);
    case FileType::Xlsx:
        return writeXlsx(path, model, columns, error);
    }
    // Reached only for a value outside the enum.
    return false;
}

}

QString ExportGrid(Dialogs &dialogs, QAbstractItemModel &model, const QList<GridExport::Column> &columns,
                   const QString &defaultFileName)
{
    // An empty model that can still fetch rows is not treated as empty, because write fetches them
    // later.
    if (model.rowCount() == 0 && !model.canFetchMore(QModelIndex()))
        return QString();
    const QString suggested = defaultFileName.isEmpty() ? QStringLiteral("新文件") : defaultFileName;
    // typeIndex goes into the dialog as the preset type and comes back as the user's choice.
    int typeIndex = GridExport::DefaultFileType;
    const QString chosen =
        dialogs.saveFileName(QStringLiteral("另存为"), suggested, GridExport::fileTypes(), &typeIndex);
    if (chosen.isEmpty())
        return QString();
    const GridExport::FileType type = GridExport::fileTypeAt(typeIndex);
    // The extension follows the chosen type, not the name typed, so "list.txt" saved as CSV
    // becomes "list.txt.csv".
    const QString path = GridExport::withExtension(chosen, type);
    QString error;
    if (!GridExport::write(path, type, model, columns, &error)) {
        dialogs.error(QStringLiteral("导出文件时出错：") + error);
        return QString();
    }
    return path;
}

// Exports the visible columns of a list with their titles.
QString ExportGrid(Dialogs &dialogs, GridModel &model, const QString &defaultFileName)
{
    return ExportGrid(dialogs, model, GridExport::visibleColumns(model), defaultFileName);
}
