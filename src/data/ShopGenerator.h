#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// Fills a new shop database with years of believable business: categories,
// goods, customers, staff, suppliers, stock-in and return documents, sales
// documents, POS sales, customer returns, customer money and company money.
// The file is created through the data module, so the schema is the
// program's own; the rows are written set-based in one transaction.
//
// What holds in every generated shop:
// - spinfo.kucun = purchases - returns to suppliers - sales + customer returns
//   (every goods starts with no stock);
// - the header values of a document are equal on all of its rows;
// - codes are prefix + 6 digits, document numbers prefix + yymmdd + 6 digits,
//   the counters of each series running 1, 2, 3 ... within a day.
class ShopGenerator
{
public:
    struct Scale
    {
        QString name;
        int goods = 0;
        qint64 salesLines = 0;      // rows of XF
        qint64 movementLines = 0;   // rows of InOut
        int customers = 0;          // including the walk-in customer
        int staff = 0;
        int suppliers = 0;

        static Scale demonstration();   // 300 goods, 3,000 sales lines: a shop to practise on
        static Scale small();           // 2,000 goods, 20,000 sales lines
        static Scale medium();          // 30,000 goods, 500,000 sales lines
        static Scale large();           // 300,000 goods, 5,000,000 sales lines
        // N goods with the proportions of the large shop.
        static Scale ofGoods(int goods);
        // "small", "medium", "large" or "N-goods"; nullopt for anything else.
        static std::optional<Scale> parse(const QString &text);
        // Empty when the scale can be generated, else what is wrong with it.
        QString problem() const;
        // Stable text naming the scale, used for cache file names.
        QString key() const;
    };

    struct Options
    {
        QDate endDate;    // the last business day; invalid means today
        int years = 10;   // business history ending on endDate
        quint32 seed = 1;
        // Called with a short text as each stage starts.
        std::function<void(const QString &)> progress;
        // Also report every statement with its time (through progress).
        bool trace = false;
    };

    struct Result
    {
        QMap<QString, qint64> rows;   // table name -> rows written
        qint64 totalRows = 0;
        double seconds = 0;
        QDate firstDate;
        QDate lastDate;
        double rowsPerSecond() const { return seconds > 0 ? double(totalRows) / seconds : 0; }
    };

    // Creates `path` (which must not exist) and fills it. On failure the file
    // is removed and DbError thrown.
    static Result generateShop(const QString &path, const Scale &scale, const Options &options);
    static Result generateShop(const QString &path, const Scale &scale, const QDate &endDate);
    static Result generateShop(const QString &path, const Scale &scale);

    // The demonstration shop: one year of business ending on `endDate`
    // (invalid: today). Its staff log in with empty passwords and may run
    // every function.
    static Result generateDemonstrationShop(const QString &path, const QDate &endDate = QDate());

    // Removes a database file with its journal files.
    static void removeDatabaseFiles(const QString &path);

    // The last business day stored in a generated shop (the day its newest
    // documents carry), for pinning the data module's today.
    static QDate lastBusinessDay(const QString &path);

    // Bumped whenever the generated content changes, so stale benchmark
    // cache files are not reused.
    static constexpr int version = 2;
};
