/*
 * Holds the program's one named SQLite connection and the services every screen runs on it:
 * opening or creating a database file, switching between the user and sample files, bound queries,
 * cached writes, code numbering, and small money, stock and account routines. connectTo must
 * finish first, since it sets WAL mode, the schema and the code and permission tables. The query
 * helpers throw DbError on failure; the open and switch methods catch it and show a message
 * instead. Transaction shares this object's depth counter and rollback-only flag, so nested scopes
 * form a single SQLite transaction.
 */
#include "data/TDM_frm.h"

#include "data/CodeSeries.h"
#include "data/DbError.h"
#include "data/KeywordFilterModel.h"
#include "data/PermissionCatalogue.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/Transaction.h"
#include "data/UserRoles.h"
#include "util/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {

// Makes a name usable as an SQL identifier by doubling any embedded double quote and wrapping the
// result in quotes, e.g. a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// How long a connection waits for another copy to release the file.
constexpr int kBusyTimeoutMs = 10000;

// The primary SQLite result code is the low byte of an extended code, so masking lets extended
// busy and locked variants match as well.
bool isBusy(const QSqlError &e)
{
    // SQLITE_BUSY and SQLITE_LOCKED, also as extended codes.
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6;
}

// Changing the journal mode of a new file can fail at once with "database is
// locked" while another copy is creating the same file; it is tried again
// until the busy timeout has run out.
void switchToWal(QSqlQuery &q)
{
    QElapsedTimer waited;
    waited.start();
    // Any error other than busy or locked is thrown at once; busy errors are retried every 20 ms
    // until kBusyTimeoutMs has passed.
    while (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        if (!isBusy(q.lastError()) || waited.elapsed() >= kBusyTimeoutMs)
            throw DbError(q.lastError());
        QThread::msleep(20);
    }
}

}

// The connection name carries a fresh UUID, so each instance registers its own connection and
// several instances can live in one process.
TDM_frm::TDM_frm(const QString &homeDir, Dialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_homeDir(QDir::cleanPath(homeDir))
    , m_dialogs(dialogs)
    , m_connectionName(QStringLiteral("stationer-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

TDM_frm::~TDM_frm()
{
    // Closing first drops the kept statements in m_prepared, so none still refers to the
    // connection when it is removed.
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TDM_frm::userDatabasePath() const
{
    return m_homeDir + QStringLiteral("/Data/data.db");
}

QString TDM_frm::sampleDatabasePath() const
{
    return m_homeDir + QStringLiteral("/Data/SampleData.db");
}

bool TDM_frm::openUserDatabase()
{
    try {
        connectTo(userDatabasePath());
        return true;
    } catch (const DbError &e) {
        m_dialogs.error(e.message());
        return false;
    }
}

void TDM_frm::connectTo(const QString &path)
{
    // Closing first also clears the statement cache and the path, so a failure below leaves
    // nothing from the previous file open.
    close();
    const QFileInfo info(path);
    const bool isNew = !info.exists();
    // A missing file means a new database; its folder is created because SQLite creates the file
    // but not the directories.
    if (isNew && !QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("无法创建文件夹 %1").arg(info.absolutePath()));
    // An existing path that is not a regular file, such as a folder, is rejected before any open.
    if (!isNew && !info.isFile())
        throw DbError(QStringLiteral("%1 不是数据库文件").arg(path));

    // The registered connection is reused when it exists, so the name stays bound to one
    // connection across switches.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw DbError(db.lastError().text());
    // Path and transaction state are set before setup, because Schema and afterConnect already run
    // statements through this object, and a depth left over from the previous file must not carry
    // over.
    m_databasePath = path;
    m_txDepth = 0;
    m_rollbackOnly = false;
    try {
        QSqlQuery q(db);
        // An existing file that is not a database fails here, before any write.
        switchToWal(q);
        if (!q.exec(QStringLiteral("PRAGMA synchronous=FULL")))
            throw DbError(q.lastError());
        Schema::createIfMissing(db);
        Schema::ensureTotals(db);
        Schema::createWorkTables(db);
        afterConnect();
    } catch (...) {
        close();
        throw;
    }
}

void TDM_frm::afterConnect()
{
    CodeSeries::ensure(*this);
    EnsurePermissionTables(*this);
}

void TDM_frm::close()
{
    // Kept statements belong to this connection.
    m_prepared.clear();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Opening is not requested here, so an unopened registered connection is left untouched.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
    m_databasePath.clear();
}

bool TDM_frm::UseSampleDatabase()
{
    const QString path = sampleDatabasePath();
    // Connecting would create a missing file as a new, empty shop.
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("没有找到示例数据库文件\"%1\"").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // With nothing open, the fallback is the user database.
    const QString previous = m_databasePath.isEmpty() ? userDatabasePath() : m_databasePath;
    try {
        connectTo(path);
        return true;
    } catch (const DbError &e) {
        ShowError(e.message());
    }
    // Reached only when the sample file failed; the previous file is reopened so the program keeps
    // a database.
    try {
        connectTo(previous);
    } catch (const DbError &e) {
        // Both connections failed, so no database is open now.
        ShowError(QStringLiteral("发生错误: \"%1\" 程序将关闭,请重新启动程序!").arg(e.message()));
        return false;
    }
    ShowError(QStringLiteral("程序仍使用现在的数据库!"));
    return false;
}

bool TDM_frm::UseUserDatabase()
{
    try {
        // connectTo closes the current file first, so on failure no database is open and the
        // message says the program will close.
        connectTo(userDatabasePath());
        return true;
    } catch (const DbError &e) {
        ShowError(QStringLiteral("发生错误: \"%1\" 程序将关闭,请重新启动程序!").arg(e.message()));
        return false;
    }
}

void TDM_frm::clearSession()
{
    UserUnitName.clear();
    CurrentUserCode.clear();
    CurrentUserName.clear();
    CurrentUserRole.clear();
    DefaultCustomerCode.clear();
    DefaultCustomerName.clear();
    SalesDocumentMode.clear();
    LastAmountReceived = Money();
    // Loading an empty list removes every grant of the previous login.
    m_promisManger.load({});
}

bool TDM_frm::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDM_frm::db() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery TDM_frm::prepare(const QString &sql) const
{
    QSqlDatabase d = db();
    if (!d.isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    QSqlQuery q(d);
    // Forward-only queries do not buffer rows for scrolling back; OpenDataSet builds its own
    // scrollable query instead.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError());
    return q;
}

QSqlQuery TDM_frm::OpenQuery(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = prepare(sql);
    // Keys may be given with or without the leading colon, e.g. "b" is bound as ":b".
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw DbError(q.lastError());
    return q;
}

QSqlQuery TDM_frm::OpenQueryFmt(const QString &sql, const QVariantList &args) const
{
    QSqlQuery q = prepare(sql);
    // Values bind to the ? placeholders in list order, index 0 first.
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, args.at(i));
    if (!q.exec())
        throw DbError(q.lastError());
    return q;
}

QSqlQuery &TDM_frm::preparedWrite(const QString &sql) const
{
    // The cache key is the exact SQL text, so texts that differ only in spacing get separate
    // statements.
    if (const auto found = m_prepared.constFind(sql); found != m_prepared.constEnd())
        return **found;
    // Texts made with values in them would grow the cache without end.
    if (m_prepared.size() >= 64)
        m_prepared.clear();
    auto q = std::make_shared<QSqlQuery>(prepare(sql));
    m_prepared.insert(sql, q);
    return *q;
}

int TDM_frm::ExecuteSQL(const QString &sql, const QVariantMap &params) const
{
    // A blank text returns 0 without touching the connection, even when none is open.
    if (sql.trimmed().isEmpty())
        return 0;
    QSqlQuery &q = preparedWrite(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    const bool ok = q.exec();
    const int affected = ok ? q.numRowsAffected() : 0;
    // The error is read before finish() so the one thrown is the error from exec.
    const QSqlError error = q.lastError();
    // Reset at once: a kept statement must hold no read snapshot or lock.
    q.finish();
    if (!ok)
        throw DbError(error);
    return affected;
}

std::unique_ptr<QSqlQueryModel> TDM_frm::OpenDataSet(const QString &sql, const QVariantMap &params) const
{
    QSqlDatabase d = db();
    if (!d.isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    // A model needs a scrollable query; it fetches rows as the view asks.
    QSqlQuery q(d);
    if (!q.prepare(sql))
        throw DbError(q.lastError());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw DbError(q.lastError());
    auto model = std::make_unique<QSqlQueryModel>();
    // The model takes over the query and fetches its rows as they are read.
    model->setQuery(std::move(q));
    if (model->lastError().isValid())
        throw DbError(model->lastError());
    return model;
}

QVariant TDM_frm::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = OpenQuery(sql, params);
    // A row whose first value is NULL gives a null but valid QVariant; RemoveSettledAccount
    // depends on telling this apart from no row.
    return q.next() ? q.value(0) : QVariant();
}

QString TDM_frm::ColumnValueList(const QString &column, const QString &table, const QString &tail, bool distinct,
                                 const QVariantMap &params) const
{
    QString sql = QStringLiteral("SELECT ");
    if (distinct)
        sql += QStringLiteral(" DISTINCT ");
    // column, table and tail are pasted into the text unquoted; only the values in params are
    // bound.
    sql += column + QStringLiteral(" FROM ") + table + QLatin1Char(' ') + tail;
    QSqlQuery q = OpenQuery(sql, params);
    QStringList values;
    while (q.next()) {
        const QString v = q.value(0).toString();
        // Empty values are skipped, so the result holds one non-empty value per line.
        if (!v.isEmpty())
            values << v;
    }
    return values.join(QLatin1Char('\n'));
}

// The largest counter of the series is found numerically over the values
// whose tail is all digits, so a series past 999999 keeps growing and a
// stray hand-typed code does not break numbering.
qlonglong TDM_frm::highestNumber(const QString &field, const QString &table, const QString &prefix) const
{
    const QString col = quoteIdentifier(field);
    // Usual case: the greatest six-digit counter, found by walking the index
    // down from prefix + "999999" and stopping at the first match.
    const QVariant top = scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= :lo AND %1 <= :hi AND length(%1) = :len"
                                               " AND substr(%1, :start) NOT GLOB '*[^0-9]*' ORDER BY %1 DESC LIMIT 1")
                                    .arg(col, quoteIdentifier(table)),
                                {{QStringLiteral("lo"), prefix + QStringLiteral("000000")},
                                 {QStringLiteral("hi"), prefix + QStringLiteral("999999")},
                                 {QStringLiteral("len"), int(prefix.size()) + 6},
                                 {QStringLiteral("start"), int(prefix.size()) + 1}});
    // A top value of exactly 999999 may hide longer counters, so that case falls through to the
    // full scan.
    if (top.isValid()) {
        const qlonglong n = top.toString().mid(prefix.size()).toLongLong();
        if (n < 999999)
            return n;
    }
    // The range from prefix to prefix + '~' holds every value that is the prefix followed by
    // digits; an empty tail is excluded so the bare prefix does not count as 0.
    const QString sql = QStringLiteral("SELECT MAX(CAST(substr(%1, :start) AS INTEGER)) FROM %2"
                                       " WHERE %1 >= :lo AND %1 < :hi AND substr(%1, :start) <> ''"
                                       " AND substr(%1, :start) NOT GLOB '*[^0-9]*'")
                            .arg(col, quoteIdentifier(table));
    const QVariant max = scalar(sql,
                                {{QStringLiteral("start"), int(prefix.size()) + 1},
                                 {QStringLiteral("lo"), prefix},
                                 {QStringLiteral("hi"), prefix + QLatin1Char('~')}});
    return max.isNull() ? 0 : max.toLongLong();
}

namespace {

QString numbered(const QString &prefix, qlonglong n)
{
    // The counter is padded to six digits and widens past them, e.g. "KH" with 42 gives "KH000042"
    // and 1234567 gives "KH1234567".
    return prefix + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

}

QString TDM_frm::NextCode(const QString &field, const QString &table, const QString &prefix) const
{
    // Taking the larger of the table scan and CodeSeries keeps a code from being reused after its
    // row is deleted; e.g. highest row 41 but issued 45 gives "KH000046".
    return numbered(prefix,
                    std::max(highestNumber(field, table, prefix), CodeSeries::highestIssued(*this, table, prefix)) + 1);
}

QString TDM_frm::NextDocumentNumber(const QString &field, const QString &table, const QString &prefix) const
{
    // The day is part of the prefix, so the counter restarts at 000001 each day; CodeSeries is not
    // consulted here.
    const QString dayPrefix = prefix + today().toString(QStringLiteral("yyMMdd"));
    return numbered(dayPrefix, highestNumber(field, table, dayPrefix) + 1);
}

void TDM_frm::FilterByKeyword(KeywordFilterModel &model, const QString &keyword)
{
    model.setKeyword(keyword);
}

bool TDM_frm::IsNumeric(const QString &text)
{
    if (text.isEmpty())
        return false;
    bool ok = false;
    // The C locale fixes the decimal point as '.', whatever the system locale is; infinities and
    // NaN are rejected.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v);
}

QString TDM_frm::TodayText(const QDate &date)
{
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString TDM_frm::CapitalAmount(Money amount)
{
    static const QString digits[] = {
        QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"), QStringLiteral("肆"),
        QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"), QStringLiteral("捌"), QStringLiteral("玖")};
    // Units from position -2 (分) to 11.
    static const QString units[] = {
        QStringLiteral("分"), QStringLiteral("角"), QStringLiteral("元"), QStringLiteral("拾"), QStringLiteral("佰"),
        QStringLiteral("千"), QStringLiteral("万"), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("千"),
        QStringLiteral("亿"), QStringLiteral("十"), QStringLiteral("佰"), QStringLiteral("千")};
    if (amount.isNegative())
        return QString();
    // Each digit of the two-decimal text is paired with units[k], starting at the rightmost digit;
    // e.g. 12.50 gives "壹拾贰元伍角零分".
    const QString text = amount.toString(2);
    QString result;
    int k = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.'))
            continue;
        // More digits than units (14) give an empty result.
        if (k >= int(std::size(units)))
            return QString();
        result.prepend(digits[c.digitValue()] + units[k]);
        ++k;
    }
    return result;
}

void TDM_frm::OffsetCustomerAccount(const QString &customerCode) const
{
    QSqlQuery q = OpenQuery(QStringLiteral("select jieyujine, quankuanjine from zhuangwu\n"
                                           "where unitbianhao=:unitbianhao"),
                            {{QStringLiteral("unitbianhao"), customerCode}});
    if (!q.next())
        return;
    const Money a = Money::fromVariant(q.value(0));
    const Money b = Money::fromVariant(q.value(1));
    // The read is finished before the update writes the same rows.
    q.finish();
    // Netting happens only when the account has both a positive balance and a positive debt.
    if (!(a > Money() && b > Money()))
        return;
    // The difference stays on the larger side, e.g. 100 and 30 give balance 70 and debt 0; equal
    // amounts leave both at zero.
    const Money c = (a - b).abs();
    Money balance, debt;
    if (a > b)
        balance = c;
    else if (a < b)
        debt = c;
    ExecuteSQL(QStringLiteral("update zhuangwu set jieyujine=:jieyujine,quankuanjine=:quankuanjine,leibie=:leibie\n"
                              "where unitbianhao=:unitbianhao"),
               {{QStringLiteral("jieyujine"), balance.toDouble()},
                {QStringLiteral("quankuanjine"), debt.toDouble()},
                {QStringLiteral("leibie"), QStringLiteral("客户")},
                {QStringLiteral("unitbianhao"), customerCode}});
}

void TDM_frm::RemoveSettledAccount() const
{
    // Amounts are compared rounded to the currency precision: an account
    // netted to 1e-12 by floating point is settled too.
    const QVariant code = scalar(
        QStringLiteral("select unitbianhao from zhuangwu\n"
                       "where round(coalesce(jieyujine,0),4)=0 and round(coalesce(quankuanjine,0),4)=0 limit 1"));
    // No settled account: nothing is deleted. Each call removes only the rows of the first settled
    // account found.
    if (!code.isValid())
        return;
    // A NULL code needs IS NULL, since = never matches NULL.
    if (code.isNull())
        ExecuteSQL(QStringLiteral("delete from zhuangwu where unitbianhao is null"
                                  " and round(coalesce(jieyujine,0),4)=0 and round(coalesce(quankuanjine,0),4)=0"));
    else
        ExecuteSQL(QStringLiteral("delete from zhuangwu\nwhere unitbianhao=:unitbianhao"),
                   {{QStringLiteral("unitbianhao"), code}});
}

void TDM_frm::EnsureDefaultCustomer() const
{
    // The check and the insert run under one write lock, so two copies cannot both add the default
    // customer; the early return rolls back an empty transaction.
    Transaction tx(*this);
    const QVariant found = scalar(QStringLiteral("select 1 from khinfo where [客户名称]=:mc"),
                                  {{QStringLiteral("mc"), QStringLiteral("普通客户")}});
    if (found.isValid())
        return;
    ExecuteSQL(
        QStringLiteral(
            "insert into khinfo ([编号],[客户名称],[客户名称拼音间码],[联系电话],[手机号码],[其他联系方式],[备注])"
            " values (:bianhao,:mc,:py,:lxdh,:sjhm,:qtlxfs,:bz)"),
        {{QStringLiteral("bianhao"), NextCode(QStringLiteral("编号"), QStringLiteral("khinfo"), QStringLiteral("KH"))},
         {QStringLiteral("mc"), QStringLiteral("普通客户")},
         {QStringLiteral("py"), QStringLiteral("ptkh")},
         {QStringLiteral("lxdh"), QString()},
         {QStringLiteral("sjhm"), QString()},
         {QStringLiteral("qtlxfs"), QString()},
         {QStringLiteral("bz"), QString()}});
    tx.commit();
}

void TDM_frm::UpdateAvgPrice(const QString &goodsCode, double quantity, Money price) const
{
    QSqlQuery q = OpenQuery(QStringLiteral("select AvgPrice, kucun from spinfo where bianhao = :b"),
                            {{QStringLiteral("b"), goodsCode}});
    // Unknown goods are left unchanged.
    if (!q.next())
        return;
    const Money average = Money::fromVariant(q.value(0));
    const double stock = q.value(1).toDouble();
    q.finish();
    const Money result = MovingAverage(goodsCode, average, stock, quantity, price);
    ExecuteSQL(QStringLiteral("UPDATE spinfo SET AvgPrice = :avg where bianhao = :b"),
               {{QStringLiteral("avg"), result.toDouble()}, {QStringLiteral("b"), goodsCode}});
}

Money TDM_frm::MovingAverage(const QString &goodsCode, Money average, double stock, double quantity, Money price)
{
    const Money unitPrice = price.rounded(2);
    // With no average yet, the rounded purchase price becomes the average.
    if (average.isZero())
        return unitPrice;
    // Negative stock counts by its size; e.g. average 10, stock 5, quantity 5 at price 12 gives
    // (50 + 60) / 10 = 11.
    const double size = std::fabs(stock);
    const double denominator = size + quantity;
    // Zero arises from stock 0 with quantity 0, or e.g. stock -3 with quantity -3.
    if (std::fabs(denominator) < 1e-9)
        throw DbError(QStringLiteral("无法计算产品 %1 的平均进价：库存数量与进货数量之和为零").arg(goodsCode));
    return Money::fromDouble((average.toDouble() * size + unitPrice.toDouble() * quantity) / denominator);
}

void TDM_frm::InitAvgPriceFromLastPurchase() const
{
    // Only goods with no average and at least one movement are set, to their latest price by riqi,
    // then ID, rounded to the cent.
    ExecuteSQL(QStringLiteral("UPDATE spinfo SET AvgPrice = round((select jtjg from InOut where cpbh = spinfo.bianhao"
                              " order by riqi desc, ID desc limit 1), 2)"
                              " WHERE (AvgPrice is null or AvgPrice = 0)"
                              " AND EXISTS (select 1 from InOut where cpbh = spinfo.bianhao)"));
}

bool TDM_frm::BarcodeExists(const QString &barcode) const
{
    // Surrounding spaces are trimmed, and a blank barcode is never reported as existing.
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return false;
    return scalar(QStringLiteral("select count(*) from spinfo where tiaoxingma = :t"), {{QStringLiteral("t"), code}})
               .toLongLong()
        > 0;
}

QString TDM_frm::GoodsCodeByBarcode(const QString &barcode) const
{
    // The barcode is matched exactly as given, without trimming.
    const QVariant v = scalar(QStringLiteral("Select bianhao from spinfo where tiaoxingma = :t limit 1"),
                              {{QStringLiteral("t"), barcode}});
    return v.isValid() ? v.toString() : QString();
}

void TDM_frm::AddPosCustomerGroups() const
{
    Transaction tx(*this);
    // An empty table gives a NULL maximum, which toInt turns into 0, so IDs then run from 1 to
    // 101.
    const int m = scalar(QStringLiteral("select max(ID) from posCustomer")).toInt();
    QSqlQuery q = prepare(QStringLiteral("Insert into posCustomer (ID, Name, IsUsed) Values (:id, :name, 0)"));
    // Adds 101 groups after the current maximum, each named after its ID, reusing one prepared
    // statement inside one transaction.
    for (int i = m + 1; i <= m + 101; ++i) {
        q.bindValue(QStringLiteral(":id"), i);
        q.bindValue(QStringLiteral(":name"), QStringLiteral("第%1组").arg(i));
        if (!q.exec())
            throw DbError(q.lastError());
    }
    tx.commit();
}

void TDM_frm::ShowError(const QString &text) const
{
    m_dialogs.warning(text, QStringLiteral("※※错误 :-)"));
}

void TDM_frm::LoadUserPermissions(int userId)
{
    // Only functions with a UserPromis row for the user are read; TPromisManger re-sorts them by
    // name.
    QSqlQuery q = OpenQuery(
        QStringLiteral("SELECT U.UserID, U.PromiseID, U.Enabled, P.PromiseName, P.ParentID, P.Description, P.ID"
                       " FROM Promise AS P INNER JOIN UserPromis AS U ON P.ID = U.PromiseID"
                       " WHERE U.UserID = :userid ORDER BY P.ParentID, P.ID"),
        {{QStringLiteral("userid"), userId}});
    m_promisManger.LoadFromDataSet(q);
}

bool TDM_frm::CheckPermission(const QString &functionName, bool showMessage) const
{
    // The role is compared here, while IsAdministratorLogin compares the user name.
    if (CurrentUserRole == UserRoles::administrator())
        return true;
    const bool granted = m_promisManger.HasPermission(functionName);
    if (!granted && showMessage)
        m_dialogs.information(PermissionCatalogue::refusalText(functionName), PermissionCatalogue::refusalCaption());
    return granted;
}

bool TDM_frm::EditUserPermissions(int staffId, const QString &staffName) const
{
    // Without a hook set by the ui layer, editing reports false.
    return m_permissionEditor ? m_permissionEditor(staffId, staffName) : false;
}

bool TDM_frm::IsAdministratorLogin() const
{
    return CurrentUserName == UserRoles::administrator();
}

// ---------------------------------------------------------------------------

Transaction::Transaction(const TDM_frm &dm) : m_dm(const_cast<TDM_frm &>(dm))
{
    // Only the outermost scope begins; IMMEDIATE takes the write lock at once, so a later write
    // cannot fail on a lock taken midway. Inner scopes only raise the depth.
    if (m_dm.m_txDepth == 0) {
        QSqlQuery q(m_dm.db());
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError(q.lastError());
        m_dm.m_rollbackOnly = false;
    }
    ++m_dm.m_txDepth;
}

void Transaction::commit()
{
    if (m_done)
        return;
    // Only the outermost commit runs COMMIT; an inner one just marks itself done.
    if (m_dm.m_txDepth == 1) {
        if (m_dm.m_rollbackOnly)
            throw DbError(QStringLiteral("事务中的一步失败，所有修改已撤销"));
        QSqlQuery q(m_dm.db());
        if (!q.exec(QStringLiteral("COMMIT")))
            throw DbError(q.lastError());
    }
    m_done = true;
    --m_dm.m_txDepth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_dm.m_txDepth;
    // The outermost scope rolls back; an inner one marks the whole transaction rollback-only, e.g.
    // depth 2 to 1 sets the flag that makes the outer commit throw.
    if (m_dm.m_txDepth == 0) {
        QSqlQuery q(m_dm.db());
        // The ROLLBACK result is not checked.
        q.exec(QStringLiteral("ROLLBACK"));
        m_dm.m_rollbackOnly = false;
    } else {
        m_dm.m_rollbackOnly = true;
    }
}
