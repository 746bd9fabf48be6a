#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Dialogs;
class GridModel;
class QAbstractItemModel;

// Saving a list to a file: text, web page, rich text, spreadsheet or CSV.
namespace GridExport {

enum class FileType { Text, Html, Rtf, Xlsx, Csv };

// The save dialog's types, in this order, and the one chosen at first (Excel).
QStringList fileTypes();
constexpr int DefaultFileType = 3;
FileType fileTypeAt(int index);
QString extension(FileType type);   // "txt", "htm", "rtf", "xlsx", "csv"

// The chosen name with "." + extension appended unless it already ends with
// it, case ignored: list → list.xlsx, list.XLSX stays, list.txt → list.txt.csv.
QString withExtension(const QString &fileName, FileType type);

struct Column
{
    int column;   // column of the model
    QString title;
};

// The visible columns of a list with their titles, in list order.
QList<Column> visibleColumns(const GridModel &model);

// Writes every row of the model (fetching the rest of a lazy model) with the
// given columns. Cells are read as GridModel::TextRole when the model gives
// it, else as display text; spreadsheet cells holding numbers are written as
// numbers. The file appears only when it is complete; false with a reason
// otherwise.
bool write(const QString &path, FileType type, QAbstractItemModel &model, const QList<Column> &columns,
           QString *error = nullptr);

}

// The export of a list screen: nothing when the list is empty; otherwise
// asks for a file name (preset "新文件" or the caller's default) and type,
// and writes the file. Returns the path written, or empty (cancelled, empty
// list, or a failure that has been shown).
QString ExportGrid(Dialogs &dialogs, QAbstractItemModel &model, const QList<GridExport::Column> &columns,
                   const QString &defaultFileName = QString());
QString ExportGrid(Dialogs &dialogs, GridModel &model, const QString &defaultFileName = QString());
