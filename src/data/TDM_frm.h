#pragma once

#include "data/TPromisManger.h"
#include "util/Money.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QHash>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class Dialogs;
class KeywordFilterModel;

// The data module: owns the one connection of the program, the context
// values every screen reads, and the shared data services.
class TDM_frm : public QObject
{
    Q_OBJECT

public:
    TDM_frm(const QString &homeDir, Dialogs &dialogs, QObject *parent = nullptr);
    ~TDM_frm() override;

    // --- files and connection -------------------------------------------
    QString homeDir() const { return m_homeDir; }
    QString userDatabasePath() const;
    QString sampleDatabasePath() const;
    QString databasePath() const { return m_databasePath; }

    // Opens the user database; a failure is shown and false returned (start-up
    // goes on and every later step reports its own error).
    bool openUserDatabase();
    // Opens (or, when the file is missing, creates) the given database file.
    // Throws DbError.
    void connectTo(const QString &path);
    void close();
    bool isOpen() const;

    // The switch between the user and the demonstration database. True when
    // the connection now points to the requested file. False after a message:
    // with isOpen() the previous file is still in use; without it no database
    // is open any more and the program has to end.
    bool UseSampleDatabase();
    bool UseUserDatabase();
    QSqlDatabase db() const;
    Dialogs &dialogs() const { return m_dialogs; }

    // The date "today" of every service; tests pin it.
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
    void setToday(const QDate &date) { m_today = date; }

    // --- context values ---------------------------------------------------
    QString UserUnitName;
    QString CurrentUserCode;
    QString CurrentUserName;
    QString CurrentUserRole;
    QString DefaultCustomerCode;
    QString DefaultCustomerName;
    QString SalesDocumentMode;   // "销售" or "维修"
    Money LastAmountReceived;
    // Forgets who is logged in, the permission list and every value read from
    // the file: nothing of one database's session carries over to another.
    void clearSession();

    // --- queries and statements (values are always bound) -----------------
    // Runs a read query; the result is positioned before its first row.
    QSqlQuery OpenQuery(const QString &sql, const QVariantMap &params = {}) const;
    // Same with positional `?` placeholders.
    QSqlQuery OpenQueryFmt(const QString &sql, const QVariantList &args) const;
    // Executes one statement; a blank text does nothing. Returns rows affected.
    int ExecuteSQL(const QString &sql, const QVariantMap &params = {}) const;
    // A result set owned by the caller, fetched as it is read.
    std::unique_ptr<QSqlQueryModel> OpenDataSet(const QString &sql, const QVariantMap &params = {}) const;
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const;

    QString ColumnValueList(const QString &column, const QString &table, const QString &tail, bool distinct,
                            const QVariantMap &params = {}) const;

    // --- numbering ----------------------------------------------------------
    // Call inside the write transaction of the row that stores the result.
    // A code is one more than the highest ever issued in its series (see
    // CodeSeries), so a deleted row's code is never given again.
    QString NextCode(const QString &field, const QString &table, const QString &prefix) const;
    QString NextDocumentNumber(const QString &field, const QString &table, const QString &prefix) const;
    // The greatest number after `prefix` among the values of `field` (0 when
    // there is none): the counter part of prefix-and-digits values.
    qlonglong highestNumber(const QString &field, const QString &table, const QString &prefix) const;

    // --- small services -----------------------------------------------------
    static void FilterByKeyword(KeywordFilterModel &model, const QString &keyword);
    static bool IsNumeric(const QString &text);
    static QString TodayText(const QDate &date);
    QString TodayText() const { return TodayText(today()); }
    // Chinese capital numerals; empty for a negative amount or one of 10^12 or more.
    static QString CapitalAmount(Money amount);

    // --- customer accounts --------------------------------------------------
    void OffsetCustomerAccount(const QString &customerCode) const;
    void RemoveSettledAccount() const;
    void EnsureDefaultCustomer() const;

    // --- goods --------------------------------------------------------------
    void UpdateAvgPrice(const QString &goodsCode, double quantity, Money price) const;
    // The moving average after receiving `quantity` at `price` onto `stock`
    // (counted by its size) at `average`; the price counts to the cent.
    // Throws DbError when stock and quantity add up to zero.
    static Money MovingAverage(const QString &goodsCode, Money average, double stock, double quantity, Money price);
    void InitAvgPriceFromLastPurchase() const;
    bool BarcodeExists(const QString &barcode) const;
    QString GoodsCodeByBarcode(const QString &barcode) const;

    // --- names --------------------------------------------------------------
    // Pinyin initials of a name: the quick-search code of master data.
    QString PinyinInitials(const QString &name) const;

    // --- point of sale ------------------------------------------------------
    void AddPosCustomerGroups() const;

    void ShowError(const QString &text) const;

    // --- permissions --------------------------------------------------------
    // The functions the logged-in staff member may run; refilled at each
    // staff login.
    const TPromisManger &PromisManger() const { return m_promisManger; }
    // Loads the grants of a staff member (zyinfo.ID).
    void LoadUserPermissions(int userId);
    // The administrator passes; anyone else needs a grant for the name. With
    // showMessage a refusal is shown ("您没有权限执行 "…" 功能!"): the caller
    // only has to stop.
    bool CheckPermission(const QString &functionName, bool showMessage = true) const;

    // The permission editor is a screen: the ui layer sets it here, so that
    // logic can open it. Returns true when the editor was confirmed.
    using PermissionEditorHook = std::function<bool(int staffId, const QString &staffName)>;
    void setPermissionEditor(PermissionEditorHook editor) { m_permissionEditor = std::move(editor); }
    bool EditUserPermissions(int staffId, const QString &staffName) const;

    // The role rule ("普通职员" may not print, delete documents or see
    // purchase prices) is RoleRule's, data/RoleRule.h.
    // The built-in administrator is logged in (by the user name).
    bool IsAdministratorLogin() const;

    // Transaction nesting used by Transaction; see Transaction.h.
    int transactionDepth() const { return m_txDepth; }

private:
    friend class Transaction;
    void afterConnect();
    QSqlQuery prepare(const QString &sql) const;

public:
    // A write prepared once per connection and kept for the next call with
    // the same text: on the lines tables their triggers make preparing a
    // statement dearer than running it. Bind, exec, then finish() it.
    QSqlQuery &preparedWrite(const QString &sql) const;

private:
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;

    QString m_homeDir;
    Dialogs &m_dialogs;
    QString m_connectionName;
    QString m_databasePath;
    QDate m_today;
    int m_txDepth = 0;
    bool m_rollbackOnly = false;
    TPromisManger m_promisManger;
    PermissionEditorHook m_permissionEditor;
};
