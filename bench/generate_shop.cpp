// generate_shop: fills a new shop database for benchmarks, trials and
// demonstrations.
//
//   generate_shop --out FILE --scale small|medium|large|N-goods
//                 [--end YYYY-MM-DD] [--years N] [--seed N]
//                 [--sales-lines N] [--movement-lines N] [--force] [--verbose]

#include "data/ShopGenerator.h"
#include "data/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Prints the message to stderr after the program's name and returns 1, so every check in main can
// end the program with exit status 1 in a single return statement.
int fail(const QString &text)
{
    std::fprintf(stderr, "generate_shop: %s\n", qPrintable(text));
    return 1;
}

}

int main(int argc, char *argv[])
{
    // The application object has to exist before parser.process(app) reads the command line;
    // process also answers --help and stops on an unknown option.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("generate_shop"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a new shop database filled with ten years of generated business."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Database file to create."),
                                 QStringLiteral("file"));
    // Because "small" is given as the default, parser.value(scale) still yields a string when
    // --scale is absent, so parse is always handed some text.
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("small, medium, large or N-goods (default small)."),
                                   QStringLiteral("scale"), QStringLiteral("small"));
    const QCommandLineOption end(QStringLiteral("end"), QStringLiteral("Last business day (default today)."),
                                 QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years of history (default 10)."),
                                   QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generated data (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption salesLines(QStringLiteral("sales-lines"),
                                        QStringLiteral("Rows of XF instead of the scale's."), QStringLiteral("N"));
    const QCommandLineOption movementLines(
        QStringLiteral("movement-lines"), QStringLiteral("Rows of InOut instead of the scale's."), QStringLiteral("N"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace FILE if it exists."));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Show every statement with its time."));
    parser.addOptions({out, scale, end, years, seed, salesLines, movementLines, force, verbose});
    parser.process(app);

    if (!parser.isSet(out))
        return fail(QStringLiteral("--out FILE is required"));
    const QString path = parser.value(out);

    // An empty optional means the text named no known scale; the two overrides below change only
    // the row counts inside the parsed scale.
    std::optional<ShopGenerator::Scale> s = ShopGenerator::Scale::parse(parser.value(scale));
    if (!s)
        return fail(QStringLiteral("unknown scale \"%1\" (small, medium, large or N-goods)").arg(parser.value(scale)));
    // One ok flag serves every conversion, and each check reads it straight after its own
    // conversion, so an earlier result is never what gets tested.
    bool ok = true;
    if (parser.isSet(salesLines)) {
        // A value such as "12x" makes toLongLong return 0 and set ok to false, which ends the
        // program here.
        s->salesLines = parser.value(salesLines).toLongLong(&ok);
        if (!ok)
            return fail(QStringLiteral("--sales-lines needs a number"));
    }
    if (parser.isSet(movementLines)) {
        s->movementLines = parser.value(movementLines).toLongLong(&ok);
        if (!ok)
            return fail(QStringLiteral("--movement-lines needs a number"));
    }

    ShopGenerator::Options options;
    // Only an explicit --end is checked; a date that does not exist, such as 2023-02-30, gives an
    // invalid QDate and stops here.
    if (parser.isSet(end)) {
        options.endDate = QDate::fromString(parser.value(end), QStringLiteral("yyyy-MM-dd"));
        if (!options.endDate.isValid())
            return fail(QStringLiteral("--end needs a date YYYY-MM-DD"));
    }
    // --years always has text because of its default "10"; values outside 1 to 50 inclusive are
    // refused.
    options.years = parser.value(years).toInt(&ok);
    if (!ok || options.years < 1 || options.years > 50)
        return fail(QStringLiteral("--years needs a number from 1 to 50"));
    // toUInt fails on a negative value such as "-1", so ok is false and the seed is refused.
    options.seed = parser.value(seed).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed needs a non-negative number"));
    // Each progress stage is printed with the seconds since this point, for example 1530 ms
    // elapsed prints "1.53 s".
    QElapsedTimer clock;
    clock.start();
    options.trace = parser.isSet(verbose);
    options.progress = [&clock](const QString &stage) {
        std::fprintf(stderr, "  %7.2f s  %s\n", double(clock.elapsed()) / 1000, qPrintable(stage));
    };

    // An existing file is replaced only with --force; its -wal and -shm side files go too, and the
    // second exists check catches a main file that could not be removed.
    if (QFileInfo::exists(path)) {
        if (!parser.isSet(force))
            return fail(QStringLiteral("%1 exists (use --force to replace it)").arg(path));
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        if (QFileInfo::exists(path))
            return fail(QStringLiteral("cannot remove %1").arg(path));
    }

    std::fprintf(stderr, "generating %s (%d goods, %lld sales lines, %lld stock movement lines) into %s\n",
                 qPrintable(s->name), s->goods, s->salesLines, s->movementLines, qPrintable(path));
    // Generation failures arrive as a DbError, which is turned into the same one-line message and
    // exit status 1 as the argument errors.
    try {
        const ShopGenerator::Result r = ShopGenerator::generateShop(path, *s, options);
        // Each table's row count is printed with the name left-aligned in 14 columns and the count
        // right-aligned in 12, followed by the total.
        for (auto it = r.rows.cbegin(); it != r.rows.cend(); ++it)
            std::printf("%-14s %12lld\n", qPrintable(it.key()), it.value());
        std::printf("%-14s %12lld\n", "total", r.totalRows);
        std::printf("business days  %s .. %s\n", qPrintable(r.firstDate.toString(Qt::ISODate)),
                    qPrintable(r.lastDate.toString(Qt::ISODate)));
        std::printf("time           %12.2f s\nrate           %12.0f rows/s\n", r.seconds, r.rowsPerSecond());
    } catch (const DbError &e) {
        return fail(e.message());
    }
    return 0;
}
