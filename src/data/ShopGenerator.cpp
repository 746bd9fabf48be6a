#include "data/ShopGenerator.h"

#include "data/ShopVocabulary.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/TDM_frm.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using namespace ShopVocabulary;

// The generator never talks to a person.
class SilentDialogs : public Dialogs
{
public:
    // Every message is dropped, question() answers no, and the text and file prompts return
    // nothing, so any prompt raised while the file is opened gets an empty answer instead of
    // waiting for a person.
    void information(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void error(const QString &, const QString &) override {}
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> textInput(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QStringList &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QStringList &, int *) override { return {}; }
};

// Adds a constant and runs two xor-shift-multiply rounds, so a change in any input bit spreads
// over the whole output. Rng and the SqlHash constants both come from it; changing a constant
// changes every database generated for a given seed.
quint64 mix64(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Deterministic random numbers for the parts built in C++.
class Rng
{
public:
    // The seed is mixed once, so that neighbouring seeds such as 1 and 2 start from unrelated
    // states.
    explicit Rng(quint64 seed) : m_state(mix64(seed)) {}
    // Counter-based: the state only counts up and each output is the mix of the counter, so the
    // stream depends on nothing but the seed and the number of draws made so far.
    quint64 next() { return mix64(m_state++); }
    // n must be greater than zero; the result lies in [0, n).
    int below(int n) { return int(next() % quint64(n)); }
    // Keeps the top 53 bits and scales them into [0, 1); 1.0 itself is never returned.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    template<typename T>
    const T &pick(std::span<const T> list)
    {
        // The list must not be empty; each call consumes one draw.
        return list[size_t(below(int(list.size())))];
    }

private:
    quint64 m_state;
};

// The same idea inside SQL: a pseudo-random integer in [0, 2^31) from a
// non-negative integer expression below 2^32. Two affine steps modulo two
// different primes; every constant stays below 2^30 so no product leaves
// 64 bits (SQLite would turn it into a float).
class SqlHash
{
public:
    // Only the seed is stored; the multipliers and offsets are derived again from seed and salt on
    // every call.
    explicit SqlHash(quint32 seed) : m_seed(seed) {}

    QString operator()(const QString &x, int salt) const
    {
        // Each (seed, salt) pair gets its own constants: a1 and a2 fall in [2^20, 2^30), b1 and b2
        // below their primes. With x below 2^32 the first product stays under 2^62; after %
        // 4294967291 the value is below 2^32 again, so the second product also stays under 2^62.
        const quint64 h = mix64((quint64(m_seed) << 32) ^ quint64(salt) * 0x9E3779B97F4A7C15ULL);
        const quint64 a1 = (1u << 20) + (h % ((1u << 30) - (1u << 20)));
        const quint64 b1 = (h >> 32) % 4294967291ULL;
        const quint64 h2 = mix64(h);
        const quint64 a2 = (1u << 20) + (h2 % ((1u << 30) - (1u << 20)));
        const quint64 b2 = (h2 >> 33) % 2147483647ULL;
        // The expression is put in after formatting, so its text is never
        // taken for an arg() placeholder.
        const QString tail =
            QStringLiteral(") * %1 + %2) % 4294967291) * %3 + %4) % 2147483647)").arg(a1).arg(b1).arg(a2).arg(b2);
        // The text reads (((((x) * a1 + b1) % 4294967291) * a2 + b2) % 2147483647), so the value
        // is an integer below 2147483647. x is pasted as text and is evaluated anew wherever the
        // expression appears.
        return QStringLiteral("(((((") + x + tail;
    }
    QString below(const QString &x, int salt, qint64 n) const
    {
        // Wraps the hash as (hash % n), a value in [0, n). For example below(key, 1, 100) gives
        // 0..99, which the SQL compares with percent shares.
        return QLatin1Char('(') + (*this)(x, salt) + QStringLiteral(" % ") + QString::number(n) + QLatin1Char(')');
    }

private:
    quint32 m_seed;
};

QString code(const char *prefix, qint64 n)
{
    // Pads the number to six digits: code("KH", 17) gives "KH000017". Numbers above 999999 get
    // more digits, which is why Scale::problem caps goods at 999999.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Puts the named fields ({name}) of an SQL template in place; generated
// expressions and numbers only, never user text.
QString fill(QString sql, std::initializer_list<std::pair<const char *, QString>> fields)
{
    // Each field must occur in the template, and replace() fills every occurrence, so a field
    // written twice, like {r} in purchaseDocuments, gets the same expression in both places.
    for (const auto &[name, value] : fields) {
        const QString token = QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}');
        if (!sql.contains(token))
            throw DbError(QStringLiteral("SQL template has no field %1").arg(token));
        sql.replace(token, value);
    }
    // Any brace left over, from an unknown field name or a template typo, makes the whole
    // statement an error, so templates cannot carry literal braces.
    if (sql.contains(QLatin1Char('{')))
        throw DbError(QStringLiteral("SQL template has an unfilled field: ") + sql.simplified().left(200));
    return sql;
}

QString num(qint64 n)
{
    return QString::number(n);
}

// A multiplier coprime to n, so that i -> (i * m + c) % n is a permutation.
qint64 coprimeStep(qint64 n, qint64 hint)
{
    // Starts from hint modulo n, at least 1, and counts up until the gcd is 1. For n = 10 and hint
    // 25: 5 shares 5 with 10, 6 shares 2, so 7 is returned. For n = 1 it returns 1.
    qint64 m = hint % n;
    if (m < 1)
        m = 1;
    while (std::gcd(m, n) != 1)
        ++m;
    return m;
}

class Sql
{
public:
    // All statements of the generator go through this one connection, so the temp tables and the
    // open transaction are seen by every stage.
    explicit Sql(QSqlDatabase db) : m_db(std::move(db)) {}

    // Without parameters the text runs directly; with parameters it is prepared and each map key
    // is bound as the named parameter ":key". Any failure throws DbError through fail().
    qint64 exec(const QString &sql, const QVariantMap &params = {}) const
    {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (params.isEmpty()) {
            if (!q.exec(sql))
                fail(q, sql);
        } else {
            if (!q.prepare(sql))
                fail(q, sql);
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                q.bindValue(QLatin1Char(':') + it.key(), it.value());
            if (!q.exec())
                fail(q, sql);
        }
        // Only when tracing is on: elapsed seconds with three decimals and the first 100
        // characters of the statement.
        if (m_trace)
            m_trace(QStringLiteral("%1 s  %2")
                        .arg(double(timer.nsecsElapsed()) / 1e9, 8, 'f', 3)
                        .arg(sql.simplified().left(100)));
        // The row count returned here is what the stages pass to count() for the per-table totals
        // of Result.
        return q.numRowsAffected();
    }
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

    // The first column of the first row, or an invalid QVariant when the query gives no rows.
    QVariant value(const QString &sql) const
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            fail(q, sql);
        return q.next() ? q.value(0) : QVariant();
    }

    // The query comes back active and forward-only; the caller steps through it with next() and
    // should let it go before changing the schema it reads.
    QSqlQuery query(const QString &sql) const
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            fail(q, sql);
        return q;
    }

    QSqlDatabase db() const { return m_db; }

    // The message carries the driver's error text and at most 300 characters of the statement,
    // squeezed to single spaces.
    [[noreturn]] static void fail(const QSqlQuery &q, const QString &sql)
    {
        throw DbError(q.lastError().text() + QStringLiteral(" [") + sql.simplified().left(300) + QLatin1Char(']'));
    }

private:
    QSqlDatabase m_db;
    std::function<void(const QString &)> m_trace;
};

// One prepared statement run for many rows.
class Inserter
{
public:
    // The statement is prepared once here; every row() call only binds and executes, which is what
    // makes per-row inserts of master data cheap.
    Inserter(const Sql &sql, const QString &statement) : m_sql(statement), m_q(sql.db())
    {
        if (!m_q.prepare(statement))
            Sql::fail(m_q, statement);
    }
    // Values bind by position in list order, so they must match the ? placeholders of the
    // statement one for one. A failed row throws before the count goes up.
    void row(std::initializer_list<QVariant> values)
    {
        int i = 0;
        for (const QVariant &v : values)
            m_q.bindValue(i++, v);
        if (!m_q.exec())
            Sql::fail(m_q, m_sql);
        ++m_count;
    }
    qint64 count() const { return m_count; }

private:
    QString m_sql;
    QSqlQuery m_q;
    qint64 m_count = 0;
};

// A null QVariant of string type, so the column receives SQL NULL.
QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}
// An empty text as the edit screens store it (not NULL).
QVariant emptyText()
{
    return QStringLiteral("");
}

// Lines per document, as the SQL below draws them from r = 0..99.
int posLineCount(int r)
{
    // These four formulas are repeated inside the SQL of salesDocuments and purchaseDocuments;
    // calendar uses them only to estimate document counts. r is 0..99 and the square makes most
    // documents short: for POS r = 40 gives 1 + 9600/10000 = 1 line, r = 99 gives 1 + 58806/10000
    // = 6.
    return 1 + r * r * 6 / 10000;
}
int salesLineCount(int r)
{
    // Ranges from 1 line (r below 32) to 10 lines at r = 99.
    return 1 + r * r * 10 / 10000;
}
int repairLineCount(int r)
{
    // 1, 2 or 3 lines.
    return 1 + r % 3;
}
int purchaseLineCount(int r)
{
    // Ranges from 1 line (r below 26) to 15 lines at r = 99.
    return 1 + r * r * 15 / 10000;
}
// The three maxima equal the formulas at r = 99. They cap the line-adding rounds and give the
// goods stride that keeps the lines of one document on different goods.
constexpr int kMaxPosLines = 6;
constexpr int kMaxSalesLines = 10;
constexpr int kMaxPurchaseLines = 15;
// Share of sales-series documents per kind, in percent.
constexpr int kPosShare = 70;
// So kind codes come out as: hash below 70 for POS, below 98 for sales documents, 98 and 99 for
// repairs.
constexpr int kSalesShare = 28;   // the rest are repairs

// The average of f over r = 0..99; worked out from the formulas it is about 2.56 for POS, 3.86 for
// sales documents, 1.99 for repairs and 5.48 for purchases.
double meanOver100(int (*f)(int))
{
    double s = 0;
    for (int r = 0; r < 100; ++r)
        s += f(r);
    return s / 100;
}

// Spreads `total` events over the days in proportion to the weights; the
// counts add up to exactly `total`.
std::vector<int> allocate(qint64 total, const std::vector<double> &weights)
{
    // Negative weights are not expected; an empty weight list gives an empty result.
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<int> counts(weights.size(), 0);
    if (total <= 0 || sum <= 0)
        return counts;
    double cumulative = 0;
    qint64 given = 0;
    for (size_t d = 0; d < weights.size(); ++d) {
        cumulative += weights[d];
        // Each day's target is the floor of the running share, and the last day takes whatever
        // remains, so rounding never loses an event. For total 10 and weights {1, 1, 2}: targets
        // 2, 5 and 10 give counts 2, 3 and 5.
        const qint64 target = d + 1 == weights.size() ? total : qint64(std::floor(double(total) * cumulative / sum));
        // The max() keeps a count from going negative should a floor come out below what has
        // already been given.
        counts[d] = int(std::max<qint64>(0, target - given));
        given += counts[d];
    }
    return counts;
}

struct GoodsKind
{
    // Points into the vocabulary returned by itemKinds(), so the vocabulary must outlive the
    // Builder.
    const ItemKind *kind;
    QString leafCategory;   // variant category or the item's own
    const Word *variant;    // null when the item has no variants
};

class Builder
{
public:
    // The dates follow from options alone: the last day is endDate or, when that is invalid,
    // today; the first day lies options.years years earlier (at least one) plus a day, and m_days
    // counts both ends, so one year gives 365 or 366 days.
    Builder(QSqlDatabase db, const ShopGenerator::Scale &scale, const ShopGenerator::Options &options)
        : m_sql(std::move(db))
        , m_scale(scale)
        , m_options(options)
        , m_hash(options.seed)
    {
        // With tracing on, every SQL statement's timing line goes to the same progress callback as
        // the stage names.
        if (options.trace)
            m_sql.setTrace(options.progress);
        m_last = options.endDate.isValid() ? options.endDate : QDate::currentDate();
        m_first = m_last.addYears(-std::max(1, options.years)).addDays(1);
        m_days = int(m_first.daysTo(m_last)) + 1;
    }

    ShopGenerator::Result run();

private:
    void stage(const QString &text)
    {
        if (m_options.progress)
            m_options.progress(text);
    }
    // Adds to a table's count; the users table is counted twice, once for the administrator and
    // once for the staff logins, and the sums become Result.rows.
    void count(const QString &table, qint64 n) { m_rows[table] += n; }

    void dropIndexes();
    void recreateIndexes();
    void companyAndUsers();
    void categories();
    void goods();
    void parties();
    void calendar();
    void salesDocuments();
    void purchaseDocuments();
    void stockMovements();
    void salesLines();
    void customerMoney();
    void companyMoney();
    void posGroups();
    void finalStock();

    // Shorthands for SqlHash: h gives the raw hash text, hb the hash reduced below n.
    QString h(const QString &x, int salt) const { return m_hash(x, salt); }
    QString hb(const QString &x, int salt, qint64 n) const { return m_hash.below(x, salt, n); }

    Sql m_sql;
    ShopGenerator::Scale m_scale;
    ShopGenerator::Options m_options;
    SqlHash m_hash;
    QDate m_first, m_last;
    int m_days = 0;
    QMap<QString, qint64> m_rows;
    // Filled by dropIndexes and replayed by recreateIndexes in the same order.
    QStringList m_indexSql;
    // Filled by categories() and read by goods(), so categories() must run first.
    std::vector<GoodsKind> m_goodsKinds;
    // The code at position i belongs to the i-th entry of the items table in companyAndUsers,
    // which companyMoney's Item enum indexes.
    QStringList m_itemCodes;   // income and expense items, by role
    // Set by calendar(); the largest number of documents or payments of one kind on one day.
    int m_maxPerDay = 0;
};

// Indexes are dropped while the rows go in and built once at the end, from
// sorted keys, instead of being updated by every one of millions of inserts.
void Builder::dropIndexes()
{
    // sql IS NOT NULL leaves out the indexes SQLite makes by itself for PRIMARY KEY and UNIQUE
    // constraints, which cannot be dropped. Ordering by rowid keeps the order in which the indexes
    // were created.
    QSqlQuery q = m_sql.query(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        m_indexSql << q.value(1).toString();
    }
    // The read statement is finished before the DROPs change the schema it is reading.
    q.finish();
    for (const QString &name : names)
        m_sql.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
}

void Builder::recreateIndexes()
{
    // Runs after all rows are in, so each index is built in one pass over the finished table.
    for (const QString &sql : m_indexSql)
        m_sql.exec(sql);
}

void Builder::companyAndUsers()
{
    // One company row with fixed text.
    Inserter unit(m_sql,
                  QStringLiteral("INSERT INTO userunit (UserunitName, Address, Phone, Contact) VALUES (?, ?, ?, ?)"));
    unit.row({QStringLiteral("明德文具店"), QStringLiteral("文昌路88号"), QStringLiteral("0571-86012345"),
              QStringLiteral("王明")});
    count(QStringLiteral("userunit"), unit.count());

    // The administrator row the main window would create at first start.
    Inserter users(m_sql, QStringLiteral("INSERT INTO users (bianhao, mingc, pw, leibie) VALUES (?, ?, ?, ?)"));
    // The password is stored as empty text, not NULL.
    users.row({QStringLiteral("000001"), QStringLiteral("系统管理员"), emptyText(), QStringLiteral("系统管理员")});
    count(QStringLiteral("users"), users.count());

    Inserter accounts(m_sql, QStringLiteral("INSERT INTO zhanghao (bianhao, itemname) VALUES (?, ?)"));
    // ZH000001 to ZH000003 match the Account values 1 to 3 that companyMoney books against.
    accounts.row({code("ZH", 1), QStringLiteral("现金")});
    accounts.row({code("ZH", 2), QStringLiteral("工商银行基本户")});
    accounts.row({code("ZH", 3), QStringLiteral("农业银行一般户")});
    count(QStringLiteral("zhanghao"), accounts.count());

    struct Item
    {
        const char *name;
        const char *py;
        const char *kind;
    };
    // Order matters: companyMoney() refers to them by position.
    static const Item items[] = {
        {"公司帐号之间划转", "gszhzjhz", nullptr},
        {"销售收入", "xssr", "收入"},
        {"其他收入", "qtsr", "收入"},
        {"废品回收", "fphs", "收入"},
        {"房租", "fz", "支出"},
        {"水电费", "sdf", "支出"},
        {"员工工资", "yggz", "支出"},
        {"进货付款", "jhfk", "支出"},
        {"运杂费", "yzf", "支出"},
        {"办公费用", "bgfy", "支出"},
        {"税费", "sf", "支出"},
        {"通讯费", "txf", "支出"},
    };
    // Items become SZ000001 to SZ000012 in array order; the first has no kind and gets NULL in
    // leibie.
    Inserter item(m_sql, QStringLiteral("INSERT INTO item (bianhao, itemname, py, leibie) VALUES (?, ?, ?, ?)"));
    int n = 0;
    for (const Item &it : items) {
        m_itemCodes << code("SZ", ++n);
        item.row({m_itemCodes.constLast(), QString::fromUtf8(it.name), QString::fromUtf8(it.py),
                  it.kind ? QVariant(QString::fromUtf8(it.kind)) : nullText()});
    }
    count(QStringLiteral("item"), item.count());
}

void Builder::categories()
{
    Inserter ins(m_sql, QStringLiteral("INSERT INTO sptype (CataID, ParentID, CataName) VALUES (?, ?, ?)"));
    int n = 0;
    QStringList topCodes;
    // Top categories come first as T000001 onwards with a NULL parent, then for each item kind a
    // child of its top category, then a child per variant. One counter runs across all levels, so
    // every code is unique: with two tops and a kind with two variants the codes are T000001 and
    // T000002 for the tops, T000003 for the item and T000004 and T000005 for the variants.
    for (const Word &top : topCategories()) {
        topCodes << code("T", ++n);
        ins.row({topCodes.constLast(), nullText(), QString::fromUtf8(top.text)});
    }
    for (const ItemKind &kind : itemKinds()) {
        const QString itemCode = code("T", ++n);
        // kind.top indexes topCodes, so it must be below the number of top categories.
        ins.row({itemCode, topCodes.at(kind.top), QString::fromUtf8(kind.item.text)});
        if (kind.variants.empty()) {
            // A kind without variants hangs its goods on the item category itself.
            m_goodsKinds.push_back({&kind, itemCode, nullptr});
            continue;
        }
        for (const Word &variant : kind.variants) {
            const QString leaf = code("T", ++n);
            ins.row({leaf, itemCode, QString::fromUtf8(variant.text)});
            // Every variant is its own entry, and goods() picks entries uniformly, so a kind with
            // more variants gets more goods.
            m_goodsKinds.push_back({&kind, leaf, &variant});
        }
    }
    count(QStringLiteral("sptype"), ins.count());
}

int ean13CheckDigit(const QString &twelve)
{
    // Weights alternate 1 and 3 from the first digit; the check digit brings the sum to a multiple
    // of 10. For "690000000000" the sum is 6 + 27 = 33, so the check digit is 7. All twelve
    // characters must be digits.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve.at(i).digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

double roundTo(double v, double step)
{
    // Rounds to the nearest multiple of step: roundTo(3.14159, 0.01) is 3.14.
    return std::round(v / step) * step;
}

void Builder::goods()
{
    // rowid is set to n so that gen_goods.n, spinfo.rowid and the number in the CP code are the
    // same. kucun goes in as 0 and AvgPrice as NULL; purchaseDocuments and finalStock set them
    // later.
    Inserter ins(
        m_sql,
        QStringLiteral(
            "INSERT INTO spinfo (rowid, bianhao, pbianhao, mingcheng, pinyin, tiaoxingma, xinghao, guige, miaoshu,"
            " jiliangdanwei, jinjia, cankaoshoujia, beizhu, kucun, cptype, bottom2, top2, PosDiscount, Discount, AvgPrice)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, NULL)"));
    // The compact per-goods row the SQL stages join on instead of reading spinfo.
    Inserter side(
        m_sql,
        QStringLiteral(
            "INSERT INTO gen_goods (n, shelf, reserve, cost, price, posprice, posdiscount) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Each stage seeds its own Rng from the seed with a different offset (11, 23, 41), so draws
    // added in one stage do not shift the others.
    Rng rng(quint64(m_options.seed) * 1000003 + 11);
    // 7919 is coprime to 10^10, so (n * step + offset) mod 10^10 gives a different barcode body
    // for every goods number.
    const qint64 barcodeStep = coprimeStep(10000000000LL, 7919);
    const qint64 barcodeOffset = qint64(rng.next() % 10000000000ULL);
    const QString counted = QStringLiteral("计库存产品");
    for (int n = 1; n <= m_scale.goods; ++n) {
        // Draw order matters: every call consumes the stream, so adding or reordering a draw
        // changes all goods that follow.
        const GoodsKind &gk = m_goodsKinds[size_t(rng.below(int(m_goodsKinds.size())))];
        const ItemKind &kind = *gk.kind;
        const Word &brand = rng.pick(brands());
        const Word &item = gk.variant ? *gk.variant : kind.item;
        const Word &spec = rng.pick(kind.specs);
        const Word &colour = rng.pick(colours(kind.colours));
        const Pack &pack = rng.pick(kind.packs);
        const Word &description = rng.pick(kind.descriptions);

        QString name = QString::fromUtf8(brand.text) + QString::fromUtf8(item.text) + QString::fromUtf8(spec.text)
            + QString::fromUtf8(colour.text);
        QString pinyin = QString::fromLatin1(brand.py) + QString::fromLatin1(item.py) + QString::fromLatin1(spec.py)
            + QString::fromLatin1(colour.py) + QString::fromLatin1(pack.py);
        QString guige = QString::fromUtf8(spec.text);
        // An empty pack text adds nothing to the name or guige; the pack's pinyin is always
        // appended.
        if (*pack.text) {
            guige += QLatin1Char(' ') + QString::fromUtf8(pack.text);
            // "23-10 10盒装", not "23-1010盒装"; the space gives no initial.
            name += QLatin1Char(' ') + QString::fromUtf8(pack.text);
        }
        // The model is the upper-case brand pinyin, a dash and a number from 1000 to 9999.
        const QString model =
            QString::fromLatin1(brand.py).toUpper() + QLatin1Char('-') + QString::number(1000 + rng.below(9000));

        QString barcode = QStringLiteral("");   // stored empty, as the goods screen stores no barcode
        // About 2 in 100 goods keep the empty barcode.
        if (rng.below(100) >= 2) {              // a few goods carry none
            // Example: the code always starts with 69, then the ten-digit body, then the EAN-13
            // check digit, thirteen digits in all.
            const qint64 body = (qint64(n) * barcodeStep + barcodeOffset) % 10000000000LL;
            const QString twelve = QStringLiteral("69") + QStringLiteral("%1").arg(body, 10, 10, QLatin1Char('0'));
            barcode = twelve + QString::number(ean13CheckDigit(twelve));
        }

        // A uniform cost between the kind's limits, times the pack factor, 10% off for multipacks,
        // rounded to cents. With limits 1 and 3, a draw of 0.5 and factor 10: 2 * 10 * 0.9 =
        // 18.00.
        const double cost = roundTo((kind.minCost + (kind.maxCost - kind.minCost) * rng.unit()) * pack.factor
                                        * (pack.factor > 1 ? 0.9 : 1.0),
                                    0.01);
        // A margin of 30% to 80%, rounded up to the next half unit and at least 0.5. Cost 18 with
        // a draw of 0.44 gives 18 * 1.52 = 27.36, which becomes 27.5.
        const double price = std::max(0.5, std::ceil(cost * (1.3 + 0.5 * rng.unit()) * 2.0) / 2.0);
        const int d = rng.below(100);
        // About 5% of goods get 0.1 off, 2% get 0.2, the rest none.
        const double discount = d < 5 ? 0.1 : d < 7 ? 0.2 : 0.0;
        const double commission = rng.below(100) < 10 ? 0.05 : 0.0;
        const bool defaultLimits = rng.below(100) < 20;
        // One goods in five keeps the wide default limits 0 and 1000000; the others get a lower
        // limit of 5 to 20 and an upper limit of 30 to 59 for one in ten, otherwise 200 to 2000 in
        // steps of 100.
        const int bottom = defaultLimits ? 0 : 5 + rng.below(16);
        const int top = defaultLimits ? 1000000 : rng.below(10) == 0 ? 30 + rng.below(30) : 200 + 100 * rng.below(19);

        // Column order follows the INSERT: commission goes to PosDiscount and discount to
        // Discount.
        ins.row({n, code("CP", n), gk.leafCategory, name, pinyin, barcode, model, guige,
                 QString::fromUtf8(description.text), QString::fromUtf8(pack.unit ? pack.unit : kind.unit), cost, price,
                 emptyText(), counted, bottom, top, commission, discount});
        // Stock each goods should hold at the end: mostly above its lower
        // limit, some below it, so that the stock alarms have work.
        side.row({n, kind.shelfDays, std::max(0, bottom - 5 + rng.below(45)), cost, price,
                  std::round(price * (1 - discount) * 100) / 100, commission});
    }
    count(QStringLiteral("spinfo"), ins.count());

    // Alternative prices for a few goods.
    count(
        QStringLiteral("SpJianGe"),
        m_sql.exec(QStringLiteral("INSERT INTO SpJianGe (GoodsID, price, Notes)"
                                  " SELECT bianhao, round(cankaoshoujia * 0.9, 2), :wholesale FROM spinfo WHERE %1 < 5"
                                  " UNION ALL"
                                  " SELECT bianhao, round(cankaoshoujia * 0.95, 2), :member FROM spinfo WHERE %2 < 3")
                       .arg(hb(QStringLiteral("rowid"), 5, 100), hb(QStringLiteral("rowid"), 6, 100)),
                   {{QStringLiteral("wholesale"), QStringLiteral("批发价")},
                    {QStringLiteral("member"), QStringLiteral("会员价")}}));
}

struct Person
{
    QString name;
    QString py;
};

// Distinct person names: surname, one given character, and a second one for
// most (a permutation of the 40 x 40 x 41 combinations).
std::vector<Person> personNames(int n, qint64 offset)
{
    // The combination index is read in mixed radix: surname, then first given character, then 0
    // for no second character or k for the (k-1)-th one. For 40 surnames and 40 given characters,
    // j = 1605 gives surname 5, first given 0 and second given 0.
    const auto sur = surnames();
    const auto given = givenNames();
    const qint64 combos = qint64(sur.size()) * qint64(given.size()) * qint64(given.size() + 1);
    // With a step coprime to the number of combinations, the first `combos` values of i give
    // distinct indexes, so names stay distinct as long as n does not exceed the combinations.
    const qint64 step = coprimeStep(combos, 104729);
    std::vector<Person> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        qint64 j = (qint64(i) * step + offset) % combos;
        const Word &s = sur[size_t(j % qint64(sur.size()))];
        j /= qint64(sur.size());
        const Word &g1 = given[size_t(j % qint64(given.size()))];
        j /= qint64(given.size());
        Person p{QString::fromUtf8(s.text) + QString::fromUtf8(g1.text),
                 QString::fromLatin1(s.py) + QString::fromLatin1(g1.py)};
        if (j > 0) {
            const Word &g2 = given[size_t(j - 1)];
            p.name += QString::fromUtf8(g2.text);
            p.py += QString::fromLatin1(g2.py);
        }
        out.push_back(p);
    }
    return out;
}

QString mobile(Rng &rng)
{
    // Eleven digits: a three-digit head and eight random digits.
    static const char *const heads[] = {"130", "133", "135", "137", "138", "139", "150", "152", "158", "186", "189"};
    return QString::fromLatin1(heads[rng.below(int(std::size(heads)))])
        + QStringLiteral("%1").arg(rng.below(100000000), 8, 10, QLatin1Char('0'));
}

QString telephone(Rng &rng)
{
    // A fixed area prefix and seven random digits.
    return QStringLiteral("0571-8%1").arg(rng.below(10000000), 7, 10, QLatin1Char('0'));
}

QString identityNumber(Rng &rng, const QDate &birth)
{
    // Seventeen digits (a fixed area code with two random digits, the birth date, three random
    // digits) and a check character chosen by the weighted digit sum modulo 11.
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    const QString body = QStringLiteral("3301%1").arg(rng.below(100), 2, 10, QLatin1Char('0'))
        + birth.toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(rng.below(1000), 3, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += body.at(i).digitValue() * weights[i];
    return body + QLatin1Char(checks[sum % 11]);
}

void Builder::parties()
{
    // The braced value lists below are evaluated left to right, which the language guarantees, so
    // phone, mobile and other draws happen in a fixed order.
    Rng rng(quint64(m_options.seed) * 1000003 + 23);

    // Customers: the walk-in customer first, then organisations and people.
    Inserter kh(
        m_sql,
        QStringLiteral(
            "INSERT INTO khinfo (rowid, [编号], [客户名称], [客户名称拼音间码], [联系电话], [手机号码], [其他联系方式], [备注])"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // The walk-in customer is always KH000001; the sales SQL sends POS sales and part of the other
    // documents to customer 1.
    kh.row({1, code("KH", 1), QStringLiteral("普通客户"), QStringLiteral("ptkh"), nullText(), nullText(), nullText(),
            nullText()});
    const int named = m_scale.customers - 1;
    const auto pl = places();
    const auto orgKinds = organisationKinds();
    const int orgCombos = int(pl.size() * orgKinds.size());
    // Organisations make up at most 30% of the named customers and never more than the distinct
    // place and kind pairs; with 200 customers, 199 are named and at most 59 are organisations.
    const int orgs = std::min(orgCombos, named * 3 / 10);
    std::vector<Person> names;
    const qint64 orgStep = coprimeStep(orgCombos, 13);
    for (int i = 0; i < orgs; ++i) {
        const qint64 j = (qint64(i) * orgStep + 5) % orgCombos;
        const Word &p = pl[size_t(j % qint64(pl.size()))];
        const Word &k = orgKinds[size_t(j / qint64(pl.size()))];
        names.push_back({QString::fromUtf8(p.text) + QString::fromUtf8(k.text),
                         QString::fromLatin1(p.py) + QString::fromLatin1(k.py)});
    }
    for (Person &p : personNames(named - orgs, 17))
        names.push_back(std::move(p));
    // A Fisher-Yates shuffle, so organisations and people are mixed over the KH codes instead of
    // coming in two blocks.
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[size_t(rng.below(int(i)))]);
    int n = 1;
    for (const Person &p : names) {
        ++n;
        // Two customers in three get a telephone (below(3) non-zero), the others empty text.
        kh.row({n, code("KH", n), p.name, p.py, rng.below(3) ? QVariant(telephone(rng)) : emptyText(), mobile(rng),
                emptyText(), emptyText()});
    }
    count(QStringLiteral("khinfo"), kh.count());

    // Suppliers: a place, often a brand, and the kind of business.
    Inserter ghs(
        m_sql,
        QStringLiteral(
            "INSERT INTO ghsinfo ([编号], [供货商名称], [名称拼音间码], [联系电话], [手机号码], [其他联系方式], [备注])"
            " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const auto br = brands();
    const auto sk = supplierKinds();
    // The same mixed-radix walk: place, then brand or none (0 meaning none), then kind of
    // business. Names are distinct while the suppliers do not exceed the combinations.
    const qint64 supplierCombos = qint64(pl.size()) * qint64(br.size() + 1) * qint64(sk.size());
    const qint64 supplierStep = coprimeStep(supplierCombos, 211);
    for (int i = 0; i < m_scale.suppliers; ++i) {
        qint64 j = (qint64(i) * supplierStep + 3) % supplierCombos;
        const Word &p = pl[size_t(j % qint64(pl.size()))];
        j /= qint64(pl.size());
        const qint64 b = j % qint64(br.size() + 1);
        const Word &k = sk[size_t(j / qint64(br.size() + 1))];
        QString name = QString::fromUtf8(p.text);
        QString py = QString::fromLatin1(p.py);
        if (b > 0) {
            name += QString::fromUtf8(br[size_t(b - 1)].text);
            py += QString::fromLatin1(br[size_t(b - 1)].py);
        }
        name += QString::fromUtf8(k.text);
        py += QString::fromLatin1(k.py);
        ghs.row({code("GHS", i + 1), name, py, telephone(rng), mobile(rng), emptyText(), emptyText()});
    }
    count(QStringLiteral("ghsinfo"), ghs.count());

    // Staff and their logins: the first fifth are managers.
    Inserter zy(
        m_sql,
        QStringLiteral(
            "INSERT INTO zyinfo (ID, [编号], [姓名], [姓名拼音间码], [性别], [身份证号码], [联系电话], [手机号码],"
            " [其他联系方式], [备注]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Inserter users(m_sql, QStringLiteral("INSERT INTO users (bianhao, mingc, pw, leibie) VALUES (?, ?, ?, ?)"));
    // A different offset from the customers gives a different run of names.
    const auto staffNames = personNames(m_scale.staff, 977);
    // With 6 staff there is 1 manager, with 80 there are 16. purchaseDocuments picks its handlers
    // among these first max(1, staff / 5) codes, and companyMoney books everything to ZY000001.
    const int managers = std::max(1, m_scale.staff / 5);
    for (int i = 0; i < m_scale.staff; ++i) {
        const QString c = code("ZY", i + 1);
        // Births fall within 35 * 365 days of the fixed start day.
        const QDate birth = QDate(1965, 1, 1).addDays(rng.below(365 * 35));
        // ID equals the number in the ZY code; generateDemonstrationShop joins zyinfo.ID to the
        // logins.
        zy.row({i + 1, c, staffNames[size_t(i)].name, staffNames[size_t(i)].py,
                rng.below(2) ? QStringLiteral("男") : QStringLiteral("女"), identityNumber(rng, birth), telephone(rng),
                mobile(rng), emptyText(), emptyText()});
        users.row(
            {c, emptyText(), emptyText(), i < managers ? QStringLiteral("管理人员") : QStringLiteral("普通职员")});
    }
    count(QStringLiteral("zyinfo"), zy.count());
    count(QStringLiteral("users"), users.count());
}

void Builder::calendar()
{
    // Business grows over the years, is busier at weekends and when school
    // starts, quieter in the summer holidays. Deliveries come on weekdays.
    const size_t days = size_t(m_days);
    std::vector<double> business(days), deliveries(days), money(days);
    for (int d = 0; d < m_days; ++d) {
        const QDate date = m_first.addDays(d);
        // Growth rises linearly from 0.6 on the first day to 1.4 on the last; a single day gets
        // 1.4.
        const double growth = 0.6 + 0.8 * (m_days > 1 ? double(d) / (m_days - 1) : 1.0);
        const int dow = date.dayOfWeek();
        // Month and day as one number: day 3 of month 9 gives 903, which falls in the busy range.
        const int md = date.month() * 100 + date.day();
        double season = 1.0;
        if ((md >= 215 && md <= 310) || (md >= 820 && md <= 915))
            season = 1.8;
        else if (md >= 710 && md < 820)
            season = 0.8;
        // Saturdays and Sundays (dayOfWeek 6 and 7) get 25% more sales.
        business[size_t(d)] = growth * season * (dow >= 6 ? 1.25 : 1.0);
        // No deliveries on Sundays; payments follow growth only.
        deliveries[size_t(d)] = dow == 7 ? 0.0 : growth;
        money[size_t(d)] = growth;
    }

    // Customer returns are 1% of the sales lines and have one line each. The sales document count
    // is the remaining lines over the weighted mean lines per document, about 2.91: for 20000
    // lines, 200 returns and 19800 / 2.91 gives 6798 documents.
    const qint64 returns = std::max<qint64>(1, m_scale.salesLines / 100);
    const double perDocument = (kPosShare * meanOver100(posLineCount) + kSalesShare * meanOver100(salesLineCount)
                                + (100 - kPosShare - kSalesShare) * meanOver100(repairLineCount))
        / 100.0;
    const qint64 salesDocuments =
        std::max<qint64>(1, qint64(std::llround(double(m_scale.salesLines - returns) / perDocument)));
    // Returns to suppliers are 3% of the movement lines with one line each; purchases cover the
    // rest at about 5.48 lines each, so 8000 lines give 240 returns and 1416 purchases.
    const qint64 supplierReturns = std::max<qint64>(1, m_scale.movementLines * 3 / 100);
    const qint64 purchases = std::max<qint64>(
        1, qint64(std::llround(double(m_scale.movementLines - supplierReturns) / meanOver100(purchaseLineCount))));
    // Two prepayments per customer over the whole period.
    const qint64 payments = qint64(m_scale.customers) * 2;

    const auto sf = allocate(salesDocuments, business);
    const auto khth = allocate(returns, business);
    const auto gsjh = allocate(purchases, deliveries);
    const auto gsth = allocate(supplierReturns, deliveries);
    const auto pay = allocate(payments, money);

    Inserter ins(
        m_sql,
        QStringLiteral("INSERT INTO gen_day (d, iso, ymd, sf, khth, gsjh, gsth, pay) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int d = 0; d < m_days; ++d) {
        const QDate date = m_first.addDays(d);
        const size_t i = size_t(d);
        // Sales documents and customer returns share one daily counter, as do purchases and
        // supplier returns, so each pair is summed.
        m_maxPerDay = std::max({m_maxPerDay, sf[i] + khth[i], gsjh[i] + gsth[i], pay[i]});
        ins.row({d, date.toString(QStringLiteral("yyyy-MM-dd")), date.toString(QStringLiteral("yyMMdd")), sf[i],
                 khth[i], gsjh[i], gsth[i], pay[i]});
    }
    // Daily counters are six digits; salted hash keys use 16 bits for them.
    if (m_maxPerDay >= 65536)
        throw DbError(
            QStringLiteral("too many documents on one day (%1); use more years or a smaller scale").arg(m_maxPerDay));
    // gen_num must reach the largest daily counter, the 101 POS groups of posGroups and the line
    // numbers. With at most 40 a day it holds k = 0..101.
    const int numbers = std::max({m_maxPerDay, 101, kMaxPurchaseLines}) + 1;
    m_sql.exec(QStringLiteral("WITH RECURSIVE c(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM c WHERE k + 1 < %1)"
                              " INSERT INTO gen_num (k) SELECT k FROM c")
                   .arg(numbers));
}

// Documents of the sales series: SF documents (POS sales, sales documents,
// repairs) and KHTH customer returns, in date order, numbered per day.
void Builder::salesDocuments()
{
    // The key puts the day above the daily counter, which stays below 65536, so every document of
    // the run gets a different key.
    const QString key = QStringLiteral("(d.d * 65536 + n.k)");
    // The random draws are materialized once: SQLite would otherwise repeat
    // a hash at every place its column is used. Here and below, CROSS JOIN
    // keeps the days or documents as the outer loop: with the line numbers
    // outside, the planner may rescan every document once per number.
    m_sql.exec(
        fill(
            QStringLiteral(
                "WITH raw AS MATERIALIZED ("
                "  SELECT d.d AS day, d.ymd AS ymd, d.iso AS iso, d.sf AS sf, n.k AS k,"
                "   CASE WHEN n.k >= d.sf THEN 3 WHEN {kind} < {posShare} THEN 2 WHEN {kind} < {salesShare} THEN 1"
                "        ELSE 4 END AS kind,"
                "   {r1} AS r1, {r2} AS r2, {r3} AS r3, {r4} AS r4, {r5} AS r5, {r6} AS r6, {r7} AS r7, {r8} AS r8"
                "  FROM gen_day d CROSS JOIN gen_num n ON n.k < d.sf + d.khth),"
                " doc AS MATERIALIZED ("
                "  SELECT day, ymd, iso, sf, k, kind, r1, r2, r5, r6, r7,"
                "   CASE WHEN kind = 2 THEN 1 WHEN kind = 1 AND r3 < 30 THEN 1 WHEN kind = 3 AND r3 < 20 THEN 1"
                "        WHEN {named} = 0 THEN 1 ELSE 2 + {named} * r4 * r4 / 1000000000000 END AS cust,"
                "   1 + r8 % {staff} AS staff,"
                "   CASE WHEN kind IN (1, 4) AND r7 % 100 >= 88 THEN 1 + r7 % {remarks} ELSE 0 END AS remark"
                "  FROM raw),"
                " settled AS ("
                "  SELECT *, CASE WHEN kind <> 1 THEN NULL WHEN cust = 1 THEN (CASE WHEN r5 % 100 < 85 THEN 0 ELSE 1 END)"
                "                 WHEN r5 % 100 < 70 THEN 0 WHEN r5 % 100 < 85 THEN 1 ELSE 2 END AS settle"
                "  FROM doc)"
                "INSERT INTO gen_sdoc (day, iso, kind, nlines, base, cust, staff, grp, settle, fee, number, khbh, zybh,"
                " beizhu, itemtext, wxtext)"
                " SELECT day, iso, kind,"
                "  CASE kind WHEN 2 THEN 1 + r1 * r1 * 6 / 10000 WHEN 1 THEN 1 + r1 * r1 * 10 / 10000"
                "            WHEN 4 THEN 1 + r1 % 3 ELSE 1 END,"
                "  {goods} * r2 * r2 / 1000000000000,"
                "  cust, staff,"
                "  CASE kind WHEN 2 THEN 1 + r6 % 30 END,"
                "  settle,"
                "  CASE kind WHEN 4 THEN 10 * (2 + r6 % 19) ELSE 0 END,"
                "  CASE kind WHEN 3 THEN 'KHTH' || ymd || substr('000000' || (k - sf + 1), -6)"
                "       ELSE 'SF' || ymd || substr('000000' || (k + 1), -6) END,"
                "  'KH' || substr('000000' || cust, -6), 'ZY' || substr('000000' || staff, -6),"
                "  CASE kind WHEN 2 THEN :pos WHEN 3 THEN :ret"
                "   ELSE (CASE WHEN kind = 4 THEN :repair WHEN settle = 0 THEN :full WHEN settle = 1 THEN :discount"
                "              ELSE :credit END)"
                "        || (SELECT text FROM gen_word WHERE list = 1 AND idx = remark) END,"
                "  CASE kind WHEN 4 THEN (SELECT text FROM gen_word WHERE list = 2 AND idx = r6 % {repairItems}) END,"
                "  CASE kind WHEN 4 THEN (SELECT text FROM gen_word WHERE list = 3 AND idx = r5 % {repairRemarks}) END"
                " FROM settled"),
            {{"goods", num(m_scale.goods)},
             {"remarks", num(qint64(remarks().size()) - 1)},
             {"repairItems", num(qint64(repairItems().size()))},
             {"repairRemarks", num(qint64(repairRemarks().size()))},
             {"named", num(m_scale.customers - 1)},
             {"staff", num(m_scale.staff)},
             {"kind", hb(key, 1, 100)},
             {"posShare", num(kPosShare)},
             {"salesShare", num(kPosShare + kSalesShare)},
             {"r1", hb(key, 2, 100)},
             {"r2", hb(key, 3, 1000000)},
             {"r3", hb(key, 4, 100)},
             {"r4", hb(key, 5, 1000000)},
             {"r5", h(key, 6)},
             {"r6", h(key, 7)},
             {"r7", h(key, 8)},
             {"r8", h(key, 9)}}),
        {{QStringLiteral("pos"), QStringLiteral("pos结算")},
         {QStringLiteral("ret"), QStringLiteral("客户退货")},
         {QStringLiteral("repair"), QStringLiteral("维修::")},
         {QStringLiteral("full"), QStringLiteral("全款结算::")},
         {QStringLiteral("discount"), QStringLiteral("优惠结算::")},
         {QStringLiteral("credit"), QStringLiteral("欠款结算::")}});

    // Bring the number of lines to exactly what was asked for by giving a
    // line more to (or taking one from) documents picked at random.
    const qint64 target = m_scale.salesLines;
    // Each round moves |delta| documents, chosen by a hash order, up or down by one line, only
    // among POS and sales documents within their limits. If fewer documents qualify, the next
    // round continues, with a different hash order from round * 7919. Example: 19950 lines against
    // a target of 20000 give 50 documents one line more.
    for (int round = 0; round < 20; ++round) {
        // The hashed id plus round * 7919 stays well below the 2^32 that SqlHash expects.
        const qint64 have = m_sql.value(QStringLiteral("SELECT sum(nlines) FROM gen_sdoc")).toLongLong();
        const qint64 delta = target - have;
        if (delta == 0)
            break;
        const QString pick = delta > 0 ? QStringLiteral("(kind = 2 AND nlines < %1) OR (kind = 1 AND nlines < %2)")
                                             .arg(kMaxPosLines)
                                             .arg(kMaxSalesLines)
                                       : QStringLiteral("kind IN (1, 2) AND nlines > 1");
        m_sql.exec(QStringLiteral("UPDATE gen_sdoc SET nlines = nlines %1 WHERE id IN"
                                  " (SELECT id FROM gen_sdoc WHERE %2 ORDER BY %3 LIMIT %4)")
                       .arg(delta > 0 ? QStringLiteral("+ 1") : QStringLiteral("- 1"), pick,
                            h(QStringLiteral("id + %1").arg(round * 7919), 11))
                       .arg(std::abs(delta)));
    }
    // After 20 rounds without reaching the target the generation fails.
    const qint64 lines = m_sql.value(QStringLiteral("SELECT sum(nlines) FROM gen_sdoc")).toLongLong();
    if (lines != target)
        throw DbError(QStringLiteral("could not reach %1 sales lines (have %2)").arg(target).arg(lines));

    // The lines, in document order: goods distinct within a document
    // (offsets of a tenth of the catalogue), popular goods favoured; POS
    // lines at the discounted price.
    const QString line = QStringLiteral("(d.id * 16 + n.k)");
    // Goods are base + k * step, with step a tenth of the catalogue; nine steps stay below the
    // catalogue size, so the lines of one document have different goods. With 2000 goods the step
    // is 200 and base 37 gives goods 38, 238, 438 and so on. The base comes from a squared draw,
    // so low goods numbers appear more often.
    m_sql.exec(fill(
        QStringLiteral(
            "INSERT INTO gen_sline (doc, k, kind, g, qty, price, posdiscount)"
            " SELECT l.doc, l.k, l.kind, l.g,"
            "  CASE l.kind WHEN 2 THEN 1 + l.r * l.r * 3 / 10000 WHEN 1 THEN 1 + l.r * l.r * 20 / 10000"
            "              WHEN 3 THEN 1 + l.r % 2 ELSE 1 END,"
            "  CASE l.kind WHEN 2 THEN gg.posprice ELSE gg.price END,"
            "  CASE l.kind WHEN 2 THEN gg.posdiscount ELSE 0 END"
            " FROM (SELECT d.id AS doc, n.k AS k, d.kind AS kind, (d.base + n.k * {step}) % {goods} + 1 AS g, {r} AS r"
            "       FROM gen_sdoc d CROSS JOIN gen_num n ON n.k < d.nlines) l"
            " JOIN gen_goods gg ON gg.n = l.g"),
        {{"step", num(std::max(1, m_scale.goods / kMaxSalesLines))},
         {"goods", num(m_scale.goods)},
         {"r", hb(line, 12, 100)}}));

    // Document totals, what was received and what is owed.
    m_sql.exec(QStringLiteral(
        "INSERT INTO gen_sfinal (id, day, iso, kind, cust, staff, grp, settle, fee, number, khbh, zybh, beizhu,"
        " itemtext, wxtext, total, bdss, debt)"
        " SELECT id, day, iso, kind, cust, staff, grp, settle, fee, number, khbh, zybh, beizhu, itemtext, wxtext,"
        "  total,"
        "  CASE kind WHEN 3 THEN NULL WHEN 4 THEN round(total + fee, 2)"
        "   WHEN 1 THEN (CASE settle WHEN 1 THEN (CASE WHEN total >= 10 THEN CAST(total AS INTEGER)"
        "                                         ELSE round(total, 2) END)"
        "                WHEN 2 THEN CAST(total / 2 AS INTEGER) ELSE round(total, 2) END)"
        "   ELSE round(total, 2) END,"
        "  CASE WHEN kind = 1 AND settle = 2 THEN round(total - CAST(total / 2 AS INTEGER), 4) END"
        " FROM (SELECT d.*, sum(l.price * l.qty) AS total FROM gen_sdoc d JOIN gen_sline l ON l.doc = d.id"
        "       GROUP BY d.id)"));
}

// Stock-in documents (several goods each) and returns to suppliers (one goods
// each), numbered per day.
void Builder::purchaseDocuments()
{
    const QString key = QStringLiteral("(d.d * 65536 + n.k)");
    // Per day the first gsjh numbers are purchases (kind 0), the rest returns to suppliers (kind
    // 1). The ORDER BY gives ids in day order, which the base update below and the line order rely
    // on.
    m_sql.exec(
        fill(QStringLiteral(
                 "INSERT INTO gen_idoc (day, iso, kind, nlines, base, ghsbh, jbrbh, number)"
                 " SELECT d.d, d.iso, CASE WHEN n.k < d.gsjh THEN 0 ELSE 1 END,"
                 "  CASE WHEN n.k < d.gsjh THEN 1 + {r} * {r} * 15 / 10000 ELSE 1 END,"
                 "  0,"
                 "  'GHS' || substr('000000' || (1 + {supplier}), -6), 'ZY' || substr('000000' || (1 + {staff}), -6),"
                 "  CASE WHEN n.k < d.gsjh THEN 'GSJH' || d.ymd || substr('000000' || (n.k + 1), -6)"
                 "       ELSE 'GSTH' || d.ymd || substr('000000' || (n.k - d.gsjh + 1), -6) END"
                 " FROM gen_day d CROSS JOIN gen_num n ON n.k < d.gsjh + d.gsth ORDER BY d.d, n.k"),
             {{"r", hb(key, 20, 100)},
              {"supplier", hb(key, 22, m_scale.suppliers)},
              {"staff", hb(key, 23, std::max(1, m_scale.staff / 5))}}));
    // Every goods is bought now and then: the documents walk the catalogue
    // with a stride coprime to its size, so each goods gets about the same
    // number of purchase lines; their quantities follow its sales.
    m_sql.exec(QStringLiteral("UPDATE gen_idoc SET base = ((id - 1) * %1) % %2")
                   .arg(coprimeStep(m_scale.goods, qint64(m_scale.goods * 0.618) + 1))
                   .arg(m_scale.goods));

    const qint64 target = m_scale.movementLines;
    // The same adjustment as for the sales lines, only purchases take part.
    for (int round = 0; round < 20; ++round) {
        const qint64 have = m_sql.value(QStringLiteral("SELECT sum(nlines) FROM gen_idoc")).toLongLong();
        const qint64 delta = target - have;
        if (delta == 0)
            break;
        const QString pick = delta > 0 ? QStringLiteral("kind = 0 AND nlines < %1").arg(kMaxPurchaseLines)
                                       : QStringLiteral("kind = 0 AND nlines > 1");
        m_sql.exec(QStringLiteral("UPDATE gen_idoc SET nlines = nlines %1 WHERE id IN"
                                  " (SELECT id FROM gen_idoc WHERE %2 ORDER BY %3 LIMIT %4)")
                       .arg(delta > 0 ? QStringLiteral("+ 1") : QStringLiteral("- 1"), pick,
                            h(QStringLiteral("id + %1").arg(round * 7919), 24))
                       .arg(std::abs(delta)));
    }
    const qint64 lines = m_sql.value(QStringLiteral("SELECT sum(nlines) FROM gen_idoc")).toLongLong();
    if (lines != target)
        throw DbError(QStringLiteral("could not reach %1 stock movement lines (have %2)").arg(target).arg(lines));

    // lineSelect is used twice below, for counting lines per goods and for building gen_pline, so
    // both see the same goods for each line.
    const QString line = QStringLiteral("(d.id * 16 + n.k)");
    // A stride of a fifteenth of the catalogue keeps up to 15 lines on different goods; r and r2
    // are 0..999.
    const QString lineSelect = fill(
        QStringLiteral(
            "SELECT d.id AS doc, n.k AS k, d.kind AS kind, (d.base + n.k * {step}) % {goods} + 1 AS g, {r} AS r, {r2} AS r2"
            " FROM gen_idoc d CROSS JOIN gen_num n ON n.k < d.nlines"),
        {{"step", num(std::max(1, m_scale.goods / kMaxPurchaseLines))},
         {"goods", num(m_scale.goods)},
         {"r", hb(line, 25, 1000)},
         {"r2", hb(line, 26, 1000)}});

    // What each goods sells (net of customer returns) and how often it is
    // bought.
    m_sql.exec(
        QStringLiteral("UPDATE gen_goods SET sold = t.q FROM"
                       " (SELECT g, sum(CASE kind WHEN 3 THEN -qty ELSE qty END) AS q FROM gen_sline GROUP BY g) t"
                       " WHERE gen_goods.n = t.g"));
    // The purchase line count per goods must be known before gen_pline is built, since each line's
    // quantity divides the goods' need by it.
    m_sql.exec(QStringLiteral("UPDATE gen_goods SET plines = t.c FROM"
                              " (SELECT g, count(*) AS c FROM (%1) WHERE kind = 0 GROUP BY g) t"
                              " WHERE gen_goods.n = t.g")
                   .arg(lineSelect));

    // Purchases are sized from what each goods sells, so that stock ends
    // near a reserve rather than drifting far negative; returns to suppliers
    // are small.
    m_sql.exec(
        QStringLiteral(
            "INSERT INTO gen_pline (doc, k, kind, g, qty, price, overdue)"
            " SELECT l.doc, l.k, l.kind, l.g,"
            "  CASE l.kind WHEN 0 THEN max(1, (max(gg.sold, 0) + gg.reserve + gg.plines - 1) / gg.plines + l.r % 5 - 2)"
            "              ELSE 1 + l.r % 3 END,"
            "  CASE l.kind WHEN 0 THEN round(gg.cost * (90 + l.r2 % 21) / 100.0, 2) ELSE gg.cost END,"
            "  gg.shelf * (l.kind = 0)"
            " FROM (%1) l JOIN gen_goods gg ON gg.n = l.g")
            .arg(lineSelect));

    // Bought and sent back per goods; the average cost over all purchases.
    m_sql.exec(QStringLiteral("UPDATE gen_goods SET bought = t.bought, back = t.back, avg = t.avg FROM"
                              " (SELECT g, sum(CASE kind WHEN 0 THEN qty ELSE 0 END) AS bought,"
                              "   sum(CASE kind WHEN 1 THEN qty ELSE 0 END) AS back,"
                              "   round(sum(CASE kind WHEN 0 THEN qty * price ELSE 0 END)"
                              "         / nullif(sum(CASE kind WHEN 0 THEN qty ELSE 0 END), 0), 4) AS avg"
                              "  FROM gen_pline GROUP BY g) t"
                              " WHERE gen_goods.n = t.g"));
    // nullif leaves avg NULL for goods never bought, and those keep a NULL AvgPrice.
    m_sql.exec(QStringLiteral(
        "UPDATE spinfo SET AvgPrice = gg.avg FROM gen_goods gg WHERE spinfo.rowid = gg.n AND gg.avg IS NOT NULL"));
}

void Builder::stockMovements()
{
    // One InOut row per purchase line under its document number; OverDueDate is the document date
    // plus the shelf days, or NULL for returns and zero shelf days.
    count(
        QStringLiteral("InOut"),
        m_sql.exec(
            QStringLiteral(
                "INSERT INTO InOut (liushuihao, cpbh, shuliang, jtjg, riqi, leibei, ghsbh, jbrbh, beizhu, OverDueDate)"
                " SELECT d.number, 'CP' || substr('000000' || l.g, -6), l.qty, l.price, d.iso,"
                "  CASE l.kind WHEN 0 THEN :in ELSE :out END, d.ghsbh, d.jbrbh, NULL,"
                "  CASE WHEN l.overdue > 0 THEN date(d.iso, '+' || l.overdue || ' days') END"
                " FROM gen_pline l JOIN gen_idoc d ON d.id = l.doc"),
            {{QStringLiteral("in"), QStringLiteral("进货")}, {QStringLiteral("out"), QStringLiteral("退货")}}));
}

void Builder::salesLines()
{
    // One XF row per sales line with the document's fields repeated on every line. Returns carry a
    // negative quantity and a NULL subtotal; goods never bought get AvgPrice 0.
    count(
        QStringLiteral("XF"),
        m_sql.exec(QStringLiteral(
            "INSERT INTO XF (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang, xiaojijine, AvgPrice, riqi,"
            "  kehubianhao, zhiyuanbianhao, beizhu, bdss, weixiufei, weixiuxiangmu, weixiubeizhu, posGroupID, posDiscount)"
            " SELECT d.number, 'CP' || substr('000000' || l.g, -6), l.price,"
            "  CASE l.kind WHEN 3 THEN -l.qty ELSE l.qty END, CASE l.kind WHEN 3 THEN NULL ELSE l.price * l.qty END,"
            "  coalesce(gg.avg, 0), d.iso, d.khbh, d.zybh, d.beizhu, d.bdss, d.fee, d.itemtext, d.wxtext, d.grp,"
            "  l.posdiscount"
            " FROM gen_sline l JOIN gen_sfinal d ON d.id = l.doc JOIN gen_goods gg ON gg.n = l.g")));
}

// The customer money journal: first payments of settled documents and
// payments into accounts share the daily PZ series; returns carry their own
// number; cash refunds have the TK series and a row in tuixianjin.
void Builder::customerMoney()
{
    const QString key = QStringLiteral("(d.d * 65536 + n.k)");
    // Kind 0 is one payment per sales document and repair, for what was received; kind 1 is the
    // daily prepayments: a named customer (customer 1 when there are none), 100 to 2000 in
    // hundreds, three in ten with the extra note. Each .arg fills the lowest remaining marker, so
    // their order must match %1 to %5. ORDER BY makes the ids follow the days with document
    // payments first, which the PZ numbering below depends on.
    m_sql.exec(
        QStringLiteral(
            "INSERT INTO gen_pay (day, kind, doc, cust, staff, amount, zhaiyao)"
            " SELECT day, kind, doc, cust, staff, amount, zhaiyao FROM ("
            "  SELECT day, 0 AS kind, id AS doc, cust, staff, bdss AS amount,"
            "   :docText || number || (CASE WHEN kind = 4 OR settle = 0 THEN :full WHEN settle = 1 THEN :discount"
            "                               ELSE :credit END) AS zhaiyao"
            "  FROM gen_sfinal WHERE kind IN (1, 4)"
            "  UNION ALL"
            "  SELECT d.d, 1, NULL, CASE WHEN %1 = 0 THEN 1 ELSE 2 + %2 END, 1 + %3, 100 * (1 + %4),"
            "   :prepay || CASE WHEN %5 < 30 THEN :prepayNote ELSE '' END"
            "  FROM gen_day d CROSS JOIN gen_num n ON n.k < d.pay)"
            " ORDER BY day, kind, doc")
            .arg(m_scale.customers - 1)
            .arg(hb(key, 30, std::max(1, m_scale.customers - 1)))
            .arg(hb(key, 31, m_scale.staff))
            .arg(hb(key, 32, 20))
            .arg(hb(key, 33, 100)),
        {{QStringLiteral("docText"), QStringLiteral("单据号")},
         {QStringLiteral("full"), QStringLiteral("第一次交费::全款结算方式")},
         {QStringLiteral("discount"), QStringLiteral("第一次交费::优惠结算方式")},
         {QStringLiteral("credit"), QStringLiteral("第一次交费::欠款结算方式")},
         {QStringLiteral("prepay"), QStringLiteral("销售外打款")},
         {QStringLiteral("prepayNote"), QStringLiteral("预存货款")}});

    // Some prepayments are partly paid back in cash a few weeks later.
    m_sql.exec(
        QStringLiteral("INSERT INTO gen_refund (day, cust, staff, amount)"
                       " SELECT day, cust, staff, amount FROM ("
                       "  SELECT day + 1 + %1 AS day, cust, staff, round(amount * (20 + %2) / 100.0, 0) AS amount, id"
                       "  FROM gen_pay WHERE kind = 1 AND %3 < 10)"
                       " WHERE day < %4 ORDER BY day, id")
            .arg(hb(QStringLiteral("id"), 34, 90), hb(QStringLiteral("id"), 35, 31), hb(QStringLiteral("id"), 36, 100))
            .arg(m_days));

    // PZ numbers count per day in gen_pay id order, so the first payment of a day ends in 000001.
    qint64 journal = m_sql.exec(QStringLiteral(
        "INSERT INTO khjiaofei_m (kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao, pingzhenghao)"
        " SELECT 'KH' || substr('000000' || p.cust, -6), day.iso, p.amount, p.zhaiyao,"
        "  'ZY' || substr('000000' || p.staff, -6),"
        "  'PZ' || day.ymd || substr('000000' || row_number() OVER (PARTITION BY p.day ORDER BY p.id), -6)"
        " FROM gen_pay p JOIN gen_day day ON day.d = p.day ORDER BY p.id"));
    // Customer returns enter the journal as negative totals under their KHTH number.
    journal += m_sql.exec(
        QStringLiteral(
            "INSERT INTO khjiaofei_m (kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao, pingzhenghao)"
            " SELECT khbh, iso, -total, :ret, zybh, number FROM gen_sfinal WHERE kind = 3 ORDER BY id"),
        {{QStringLiteral("ret"), QStringLiteral("客户退货")}});
    // Refund numbers must be set before both inserts below read them.
    m_sql.exec(QStringLiteral(
        "UPDATE gen_refund SET number = t.number FROM"
        " (SELECT r.id, 'TK' || day.ymd || substr('000000' || row_number() OVER (PARTITION BY r.day ORDER BY r.id), -6)"
        "   AS number"
        "  FROM gen_refund r JOIN gen_day day ON day.d = r.day) t"
        " WHERE t.id = gen_refund.id"));
    // A refund is negative in the journal and positive in tuixianjin, with the same TK number.
    journal += m_sql.exec(
        QStringLiteral(
            "INSERT INTO khjiaofei_m (kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao, pingzhenghao)"
            " SELECT 'KH' || substr('000000' || r.cust, -6), day.iso, -r.amount, :refund,"
            "  'ZY' || substr('000000' || r.staff, -6), r.number"
            " FROM gen_refund r JOIN gen_day day ON day.d = r.day ORDER BY r.id"),
        {{QStringLiteral("refund"), QStringLiteral("从该客户帐户退现金")}});
    count(QStringLiteral("khjiaofei_m"), journal);
    count(
        QStringLiteral("tuixianjin"),
        m_sql.exec(QStringLiteral(
            "INSERT INTO tuixianjin (kehubianhao, riqi, shijijine, zhaiyao, jingbanrenbianhao, pingzhenghao)"
            " SELECT 'KH' || substr('000000' || r.cust, -6), day.iso, r.amount, '', 'ZY' || substr('000000' || r.staff, -6),"
            "  r.number"
            " FROM gen_refund r JOIN gen_day day ON day.d = r.day ORDER BY r.id")));

    // Accounts: prepaid balance from payments, returns and refunds; debt from
    // credit sales; the two netted as the program nets them, settled
    // accounts left out.
    m_sql.exec(QStringLiteral("INSERT INTO zhuangwu (unitbianhao, jieyujine, quankuanjine, leibie)"
                              " SELECT 'KH' || substr('000000' || cust, -6),"
                              "  CASE WHEN a > 0 AND b > 0 THEN max(round(a - b, 4), 0) ELSE round(a, 4) END,"
                              "  CASE WHEN a > 0 AND b > 0 THEN max(round(b - a, 4), 0) ELSE round(b, 4) END, :customer"
                              " FROM (SELECT cust, sum(a) AS a, sum(b) AS b FROM ("
                              "   SELECT cust, amount AS a, 0 AS b FROM gen_pay WHERE kind = 1"
                              "   UNION ALL SELECT cust, -amount, 0 FROM gen_refund"
                              "   UNION ALL SELECT cust, total, 0 FROM gen_sfinal WHERE kind = 3"
                              "   UNION ALL SELECT cust, 0, debt FROM gen_sfinal WHERE kind = 1 AND settle = 2)"
                              "  GROUP BY cust)"
                              " ORDER BY cust"),
               {{QStringLiteral("customer"), QStringLiteral("客户")}});
    // The row count is read again after this delete, since the INSERT's count includes rows
    // removed here.
    m_sql.exec(QStringLiteral("DELETE FROM zhuangwu WHERE round(coalesce(jieyujine, 0), 4) = 0"
                              " AND round(coalesce(quankuanjine, 0), 4) = 0"));
    m_rows[QStringLiteral("zhuangwu")] = m_sql.value(QStringLiteral("SELECT count(*) FROM zhuangwu")).toLongLong();
}

// The company money journal: the day's takings into the cash box, weekly
// deposits to the bank, monthly rent, wages, utilities and supplier payments
// from the bank, now and then a transfer between the bank accounts.
void Builder::companyMoney()
{
    std::vector<double> takings(size_t(m_days), 0.0);
    {
        // Takings per day are the amounts received by sales, POS sales and repairs; credit sales
        // count only the part paid.
        QSqlQuery q =
            m_sql.query(QStringLiteral("SELECT day, sum(bdss) FROM gen_sfinal WHERE kind IN (1, 2, 4) GROUP BY day"));
        while (q.next())
            takings[size_t(q.value(0).toInt())] = q.value(1).toDouble();
    }
    QMap<QString, double> purchasesByMonth;
    {
        // Purchases minus returns per calendar month, keyed "yyyy-MM" as the 5th-of-month payment
        // looks them up.
        QSqlQuery q = m_sql.query(
            QStringLiteral("SELECT substr(d.iso, 1, 7), sum(t.amount) FROM gen_idoc d JOIN"
                           " (SELECT doc, sum(CASE kind WHEN 0 THEN qty * price ELSE -qty * price END) AS amount"
                           "  FROM gen_pline GROUP BY doc) t ON t.doc = d.id"
                           " GROUP BY 1"));
        while (q.next())
            purchasesByMonth[q.value(0).toString()] = q.value(1).toDouble();
    }

    // Must list the items in the same order as the items table of companyAndUsers, since
    // m_itemCodes is indexed by these values.
    enum Item {
        Transfer,
        Sales,
        OtherIncome,
        Scrap,
        Rent,
        Utilities,
        Wages,
        SupplierPayment,
        Freight,
        Office,
        Tax,
        Phone
    };
    // The values equal the ZH account numbers and index accountNames; index 0 is unused.
    enum Account { Cash = 1, Bank = 2, SecondBank = 3 };
    static const char *const accountNames[] = {"", "现金", "工商银行基本户", "农业银行一般户"};

    Inserter ins(
        m_sql,
        QStringLiteral(
            "INSERT INTO gongshizijin (bianhao, itemnamebianhao, riqi, jine, jingbanrenbianhao, zhaiyao, leibie,"
            " zhanghaobianhao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    Rng rng(quint64(m_options.seed) * 1000003 + 41);
    const QString manager = code("ZY", 1);
    const QString income = QStringLiteral("收入");
    const QString expense = QStringLiteral("支出");
    double week = 0, month = 0, previousMonth = 0;
    for (int d = 0; d < m_days; ++d) {
        const QDate date = m_first.addDays(d);
        const QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
        // Numbers are "sz", the date as yyMMdd and a counter that starts again each day.
        const QString prefix = QStringLiteral("sz") + date.toString(QStringLiteral("yyMMdd"));
        int counter = 0;
        auto number = [&] { return prefix + QStringLiteral("%1").arg(++counter, 6, 10, QLatin1Char('0')); };
        // Rounds to cents, skips zero, and lets the sign decide between income and expense.
        auto book = [&](Item item, Account account, double amount, const QString &remark) {
            amount = std::round(amount * 100) / 100;
            if (amount == 0)
                return;
            ins.row({number(), m_itemCodes.at(item), iso, amount, manager,
                     remark.isNull() ? emptyText() : QVariant(remark), amount > 0 ? income : expense,
                     code("ZH", account)});
        };
        // Both rows share one number: negative out of the paying account, positive into the
        // receiving one, each remark naming the other account.
        auto transfer = [&](Account from, Account to, double amount, const QString &remark) {
            amount = std::round(amount * 100) / 100;
            if (amount <= 0)
                return;
            const QString n = number();
            ins.row({n, m_itemCodes.at(Transfer), iso, -amount, manager,
                     QStringLiteral("收款帐号：") + QString::fromUtf8(accountNames[to]) + remark, expense,
                     code("ZH", from)});
            ins.row({n, m_itemCodes.at(Transfer), iso, amount, manager,
                     QStringLiteral("付款帐号：") + QString::fromUtf8(accountNames[from]) + remark, income,
                     code("ZH", to)});
        };

        // On the 1st the finished month moves to previousMonth before today's takings are added,
        // so the 1st counts toward the new month. Rent 6%, wages 10%, utilities 1% and phone 0.5%
        // up to 300 of last month's takings follow, but not on the very first day, which has no
        // previous month.
        if (date.day() == 1) {
            previousMonth = month;
            month = 0;
            if (d > 0) {
                book(Rent, Bank, -previousMonth * 0.06, QStringLiteral("店面租金"));
                book(Wages, Bank, -previousMonth * 0.10, QString());
                book(Utilities, Cash, -previousMonth * 0.01, QString());
                book(Phone, Cash, -std::min(300.0, previousMonth * 0.005), QString());
            }
        }
        // QMap::value gives 0 for a month without purchases, and book() skips a zero amount.
        if (date.day() == 5) {
            const QString last = date.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
            book(SupplierPayment, Bank, -purchasesByMonth.value(last), QStringLiteral("上月货款"));
        }
        // Tax falls in months 1, 4, 7 and 10 and is 3% of the previous month alone.
        if (date.day() == 15 && date.month() % 3 == 1 && d > 0)
            book(Tax, Bank, -previousMonth * 0.03, QString());
        // Small random items: freight on about 3% of days, office costs 2%, scrap income 0.5%,
        // other income 0.3%. Draws inside a taken branch change the stream for later days.
        if (rng.below(100) < 3)
            book(Freight, Cash, -(20 + rng.below(200)), QString());
        if (rng.below(100) < 2)
            book(Office, Cash, -(30 + rng.below(300)), QString());
        if (rng.below(1000) < 5)
            book(Scrap, Cash, 10 + rng.below(80), QStringLiteral("纸箱"));
        if (rng.below(1000) < 3)
            book(OtherIncome, Bank, 100 + rng.below(900), QString());
        if (takings[size_t(d)] > 0)
            book(Sales, Cash, takings[size_t(d)], QString());
        week += takings[size_t(d)];
        month += takings[size_t(d)];
        // The week sum includes the Monday itself, so each deposit covers Tuesday to Monday; 80%
        // goes to the bank.
        if (date.dayOfWeek() == 1) {
            transfer(Cash, Bank, week * 0.8, QStringLiteral("存现"));
            week = 0;
        }
        // At the year end half of previousMonth, that is November's takings, moves to the second
        // bank account.
        if (date.month() == 12 && date.day() == 28)
            transfer(Bank, SecondBank, previousMonth * 0.5, QString());
    }
    count(QStringLiteral("gongshizijin"), ins.count());
}

// Group IDs 1..101 as the POS screen creates them; a group counts as used on
// the last day it served a sale (looked for among the recent sales only).
void Builder::posGroups()
{
    // Groups are 1..101 from gen_num. IsUsed is -1 only when the group's last use among the most
    // recent 50000 POS sales was on the final day. InsDate is that day, or the end date for groups
    // never seen; POS sales use groups 1 to 30 only.
    count(
        QStringLiteral("PosCustomer"),
        m_sql.exec(
            QStringLiteral(
                "INSERT INTO PosCustomer (ID, Name, IsUsed, InsDate)"
                " SELECT n.k + 1, :first || (n.k + 1) || :last, CASE WHEN u.day = %1 THEN -1 ELSE 0 END,"
                "  coalesce(day.iso, :end)"
                " FROM gen_num n LEFT JOIN (SELECT grp, max(day) AS day"
                "   FROM (SELECT grp, day FROM gen_sfinal WHERE kind = 2 ORDER BY id DESC LIMIT 50000) GROUP BY grp) u"
                "  ON u.grp = n.k + 1"
                " LEFT JOIN gen_day day ON day.d = u.day"
                " WHERE n.k < 101 ORDER BY n.k")
                .arg(m_days - 1),
            {{QStringLiteral("first"), QStringLiteral("第")},
             {QStringLiteral("last"), QStringLiteral("组")},
             {QStringLiteral("end"), m_last.toString(QStringLiteral("yyyy-MM-dd"))}}));
}

// Stock from the movements written: every goods starts at 0, purchases add,
// returns to suppliers and sales take away, customer returns add back.
void Builder::finalStock()
{
    // Every goods starts at 0; sold is already net of customer returns, so kucun = bought - back -
    // sold. It relies on the sums purchaseDocuments left in gen_goods.
    m_sql.exec(QStringLiteral(
        "UPDATE spinfo SET kucun = gg.bought - gg.back - gg.sold FROM gen_goods gg WHERE spinfo.rowid = gg.n"));
}

ShopGenerator::Result Builder::run()
{
    QElapsedTimer timer;
    timer.start();

    // Speed over safety while the new file is filled; a failure deletes it.
    m_sql.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    m_sql.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // Saved so that the end of run can put it back.
    const QVariant cacheSize = m_sql.value(QStringLiteral("PRAGMA cache_size"));
    // A negative cache size is in KiB, so about 1 GB while the rows go in.
    m_sql.exec(QStringLiteral("PRAGMA cache_size=-1000000"));
    m_sql.exec(QStringLiteral("PRAGMA threads=2"));
    // Keeps the gen_* temp tables and sorts in memory.
    m_sql.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));

    // Everything up to COMMIT is one transaction; an exception leaves it uncommitted, and
    // generateShop then deletes the file.
    m_sql.exec(QStringLiteral("BEGIN"));
    // Totals too are made once at the end, not by a trigger per line.
    for (const QString &sql : Schema::totalsDrop())
        m_sql.exec(sql);
    // Must follow the totals drop and come before any insert.
    dropIndexes();
    // Holds the remark and repair word lists that the sales SQL looks up by (list, idx).
    m_sql.exec(
        QStringLiteral("CREATE TEMP TABLE gen_word (list INTEGER, idx INTEGER, text TEXT, PRIMARY KEY (list, idx))"));
    // Per goods: what the lines need from spinfo in a compact row, and the
    // running sums.
    m_sql.exec(QStringLiteral("CREATE TEMP TABLE gen_goods (n INTEGER PRIMARY KEY, shelf INTEGER, reserve INTEGER,"
                              " cost REAL, price REAL, posprice REAL, posdiscount REAL,"
                              " sold INTEGER DEFAULT 0, plines INTEGER DEFAULT 0, bought INTEGER DEFAULT 0,"
                              " back INTEGER DEFAULT 0, avg REAL)"));
    m_sql.exec(QStringLiteral("CREATE TEMP TABLE gen_day (d INTEGER PRIMARY KEY, iso TEXT, ymd TEXT,"
                              " sf INTEGER, khth INTEGER, gsjh INTEGER, gsth INTEGER, pay INTEGER)"));
    m_sql.exec(QStringLiteral("CREATE TEMP TABLE gen_num (k INTEGER PRIMARY KEY)"));
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_sdoc (id INTEGER PRIMARY KEY, day INTEGER, iso TEXT, kind INTEGER, nlines INTEGER,"
        " base INTEGER, cust INTEGER, staff INTEGER, grp INTEGER, settle INTEGER, fee INTEGER, number TEXT,"
        " khbh TEXT, zybh TEXT, beizhu TEXT, itemtext TEXT, wxtext TEXT)"));
    // Keyed on (doc, k) without a rowid, so the lines are stored in document and line order.
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_sline (doc INTEGER, k INTEGER, kind INTEGER, g INTEGER, qty INTEGER, price REAL,"
        " posdiscount REAL, PRIMARY KEY (doc, k)) WITHOUT ROWID"));
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_sfinal (id INTEGER PRIMARY KEY, day INTEGER, iso TEXT, kind INTEGER, cust INTEGER,"
        " staff INTEGER, grp INTEGER, settle INTEGER, fee INTEGER, number TEXT, khbh TEXT, zybh TEXT, beizhu TEXT,"
        " itemtext TEXT, wxtext TEXT, total REAL, bdss REAL, debt REAL)"));
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_idoc (id INTEGER PRIMARY KEY, day INTEGER, iso TEXT, kind INTEGER, nlines INTEGER,"
        " base INTEGER, ghsbh TEXT, jbrbh TEXT, number TEXT)"));
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_pline (doc INTEGER, k INTEGER, kind INTEGER, g INTEGER, qty INTEGER, price REAL,"
        " overdue INTEGER, PRIMARY KEY (doc, k)) WITHOUT ROWID"));
    m_sql.exec(QStringLiteral(
        "CREATE TEMP TABLE gen_pay (id INTEGER PRIMARY KEY, day INTEGER, kind INTEGER, doc INTEGER, cust INTEGER,"
        " staff INTEGER, amount REAL, zhaiyao TEXT)"));
    m_sql.exec(
        QStringLiteral("CREATE TEMP TABLE gen_refund (id INTEGER PRIMARY KEY, day INTEGER, cust INTEGER, staff INTEGER,"
                       " amount REAL, number TEXT)"));
    {
        // Lists 1 to 3 are remarks, repair items and repair remarks, indexed from 0 as the SQL's
        // modulo draws expect.
        Inserter words(m_sql, QStringLiteral("INSERT INTO gen_word (list, idx, text) VALUES (?, ?, ?)"));
        const std::span<const Word> lists[] = {remarks(), repairItems(), repairRemarks()};
        for (int list = 0; list < 3; ++list)
            for (size_t i = 0; i < lists[list].size(); ++i)
                words.row({list + 1, int(i), QString::fromUtf8(lists[list][i].text)});
    }

    // The order is required: goods need categories, the documents need the calendar and gen_num,
    // stock and sales lines need the document tables, and the money stages read gen_sfinal and
    // gen_pline.
    stage(QStringLiteral("master data"));
    companyAndUsers();
    categories();
    goods();
    parties();
    stage(QStringLiteral("calendar"));
    calendar();
    stage(QStringLiteral("sales documents"));
    salesDocuments();
    stage(QStringLiteral("purchase documents"));
    purchaseDocuments();
    stage(QStringLiteral("stock movement lines"));
    stockMovements();
    stage(QStringLiteral("sales lines"));
    salesLines();
    stage(QStringLiteral("customer money"));
    customerMoney();
    stage(QStringLiteral("company money"));
    companyMoney();
    posGroups();
    stage(QStringLiteral("stock"));
    finalStock();
    stage(QStringLiteral("indexes"));
    // A modest sorter budget lets SQLite sort chunks on a helper thread while
    // it reads on; one huge in-memory sort is single-threaded and slower.
    m_sql.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // Runs after every insert so that each index is built in one pass.
    recreateIndexes();
    stage(QStringLiteral("totals"));
    // The totals are built from the finished XF and InOut lines within the same transaction.
    for (const QString &sql : Schema::totalsRebuild())
        m_sql.exec(sql);
    m_sql.exec(QStringLiteral("COMMIT"));

    // Dropped after the commit; they were never part of the stored file.
    for (const char *t : {"gen_word", "gen_goods", "gen_day", "gen_num", "gen_sdoc", "gen_sline", "gen_sfinal",
                          "gen_idoc", "gen_pline", "gen_pay", "gen_refund"})
        m_sql.exec(QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(t)));

    // Back to the settings the program runs with.
    const QString mode = m_sql.value(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
    if (mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("could not return the database to WAL mode (%1)").arg(mode));
    m_sql.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    m_sql.exec(QStringLiteral("PRAGMA threads=0"));
    // Puts back the cache size read at the start.
    m_sql.exec(QStringLiteral("PRAGMA cache_size=%1").arg(cacheSize.toLongLong()));

    ShopGenerator::Result result;
    result.rows = m_rows;
    // The total is the sum of the per-table counts gathered by count().
    for (qint64 n : std::as_const(m_rows))
        result.totalRows += n;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.firstDate = m_first;
    result.lastDate = m_last;
    return result;
}

}

// ---------------------------------------------------------------------------

ShopGenerator::Scale ShopGenerator::Scale::small()
{
    return {QStringLiteral("small"), 2000, 20000, 8000, 200, 6, 20};
}

ShopGenerator::Scale ShopGenerator::Scale::demonstration()
{
    return {QStringLiteral("demonstration"), 300, 3000, 1200, 40, 4, 10};
}

ShopGenerator::Scale ShopGenerator::Scale::medium()
{
    return {QStringLiteral("medium"), 30000, 500000, 200000, 1500, 12, 80};
}

ShopGenerator::Scale ShopGenerator::Scale::large()
{
    return {QStringLiteral("large"), 300000, 5000000, 2000000, 5000, 30, 300};
}

// All counts follow from the goods: 30000 goods give 500000 sales lines, 200000 movement lines,
// 500 customers, 9 staff and 30 suppliers, with customers, staff and suppliers kept within their
// clamps.
ShopGenerator::Scale ShopGenerator::Scale::ofGoods(int goods)
{
    Scale s;
    s.name = QStringLiteral("%1-goods").arg(goods);
    s.goods = goods;
    s.salesLines = qint64(goods) * 50 / 3;
    s.movementLines = qint64(goods) * 20 / 3;
    s.customers = std::clamp(goods / 60, 50, 60000);
    s.staff = std::clamp(goods / 10000 + 6, 6, 60);
    s.suppliers = std::clamp(goods / 1000, 10, 1000);
    return s;
}

std::optional<ShopGenerator::Scale> ShopGenerator::Scale::parse(const QString &text)
{
    // Names compare after trimming and lowering case; "demonstration" is not accepted here.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("small"))
        return small();
    if (t == QLatin1String("medium"))
        return medium();
    if (t == QLatin1String("large"))
        return large();
    // "<n>-goods" is the form ofGoods names its scales, so a scale's name parses back to the same
    // scale. The result is not checked here; generateShop calls problem().
    if (t.endsWith(QLatin1String("-goods"))) {
        bool ok = false;
        const int n = t.chopped(6).toInt(&ok);
        if (ok && n > 0)
            return ofGoods(n);
    }
    return std::nullopt;
}

QString ShopGenerator::Scale::problem() const
{
    // An empty string means the scale is acceptable. Goods above 999999 would give seven-digit CP
    // codes.
    if (goods < 20 || goods > 999999)
        return QStringLiteral("goods must be between 20 and 999999 (six-digit codes)");
    if (salesLines < 100 || movementLines < 100)
        return QStringLiteral("at least 100 sales lines and 100 stock movement lines");
    if (customers < 2 || customers > 60000)
        return QStringLiteral("customers must be between 2 and 60000");
    if (staff < 1 || staff > 999999 || suppliers < 1 || suppliers > 2000)
        return QStringLiteral("staff must be at least 1, suppliers between 1 and 2000");
    return QString();
}

// An empty name is written as "custom"; the other fields follow in the order of the comment below.
QString ShopGenerator::Scale::key() const
{
    // goods, sales lines, movement lines, customers, staff, suppliers
    return QStringLiteral("%1-g%2-s%3-m%4-c%5-st%6-su%7")
        .arg(name.isEmpty() ? QStringLiteral("custom") : name)
        .arg(goods)
        .arg(salesLines)
        .arg(movementLines)
        .arg(customers)
        .arg(staff)
        .arg(suppliers);
}

void ShopGenerator::removeDatabaseFiles(const QString &path)
{
    // The database file and the SQLite side files; a file that is not there is simply not removed.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

ShopGenerator::Result ShopGenerator::generateShop(const QString &path, const Scale &scale)
{
    // Default options: its seed and an invalid end date, which the Builder replaces by today.
    return generateShop(path, scale, Options());
}

ShopGenerator::Result ShopGenerator::generateShop(const QString &path, const Scale &scale, const QDate &endDate)
{
    Options options;
    options.endDate = endDate;
    return generateShop(path, scale, options);
}

ShopGenerator::Result ShopGenerator::generateShop(const QString &path, const Scale &scale, const Options &options)
{
    const QString problem = scale.problem();
    if (!problem.isEmpty())
        throw DbError(QStringLiteral("scale %1: %2").arg(scale.name, problem));
    // Refusing an existing file means the cleanup below can never delete anything that was there
    // before the call.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("%1 already exists; the generator only fills a new file").arg(path));

    SilentDialogs dialogs;
    try {
        // dm goes out of scope before the handler runs, so the files are removed after its
        // destruction.
        TDM_frm dm(QFileInfo(path).absolutePath(), dialogs);
        dm.connectTo(path);
        // Builder inserts into the shop tables on this connection, so they must exist when it
        // starts.
        Builder builder(dm.db(), scale, options);
        const Result result = builder.run();
        dm.close();
        return result;
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
}

ShopGenerator::Result ShopGenerator::generateDemonstrationShop(const QString &path, const QDate &endDate)
{
    Options options;
    options.endDate = endDate;
    options.years = 1;
    // A second connection follows once the first is closed; if granting the rights fails, the
    // generated file is deleted as well.
    const Result result = generateShop(path, Scale::demonstration(), options);
    // Whoever practises may open every screen, whichever staff login he picks.
    try {
        SilentDialogs dialogs;
        TDM_frm dm(QFileInfo(path).absolutePath(), dialogs);
        dm.connectTo(path);
        // Every staff member with a login gets every entry of Promise, with Enabled -1.
        dm.ExecuteSQL(QStringLiteral("INSERT INTO UserPromis (UserID, PromiseID, Enabled)"
                                     " SELECT z.ID, p.ID, -1 FROM zyinfo z JOIN users u ON u.bianhao = z.\"编号\""
                                     " CROSS JOIN Promise p"));
        dm.close();
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
    return result;
}

QDate ShopGenerator::lastBusinessDay(const QString &path)
{
    // A UUID makes the connection name unique, so it cannot clash with any other named connection.
    const QString name = QStringLiteral("shopgen-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDate day;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString error = db.lastError().text();
            // Every handle to the connection must be released before removeDatabase, hence the
            // reset here and the nested scopes below.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(error);
        }
        {
            QSqlQuery q(db);
            // left(10) keeps the date part of the stored text. With no sales, or a failed query,
            // the date stays invalid and is returned as such.
            if (q.exec(QStringLiteral("SELECT max(riqi) FROM XF")) && q.next())
                day = QDate::fromString(q.value(0).toString().left(10), QStringLiteral("yyyy-MM-dd"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return day;
}
