#pragma once

#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlQueryModel;
class TDM_frm;

// The day's sales summed per goods or per POS group, and the summary as it
// is printed on the receipt printer.
namespace PosSalesQuery {

enum class Kind { Goods, Group };

// TheName, 销售数量, 销售金额, 导游折扣: every goods line of the day (sales
// documents, customer returns and POS sales) per goods code, or the POS lines
// per group. Throws DbError.
std::unique_ptr<QSqlQueryModel> open(const TDM_frm &dm, Kind kind, const QDate &day);

struct Row
{
    QString name;
    double quantity = 0;
    Money amount;
    Money commission;
};
// Reads every row.
QList<Row> rows(QSqlQueryModel &model);

// The printed lines; nullopt when `format` is not one the summary accepts.
std::optional<QStringList> summaryLines(const QString &format, const QDate &day, const QList<Row> &rows,
                                        const QDateTime &printedAt);
// Prints the summary on the receipt printer of dyjsys.ini: nothing for no
// rows; a message for no printer, a format it refuses or a printer that
// cannot be reached. True when the job went out.
bool print(const TDM_frm &dm, const QDate &day, const QList<Row> &rows, const QDateTime &printedAt);

QString badFormatText(const QString &format);
QString noPrinterText(const QString &printer);

}
