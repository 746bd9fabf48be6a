/*
 * Tests the receipt side of a completed sale. ReceiptShop wires PosReceipt to PosSale through
 * setAfterSale, files three layout columns and reloads the layout before opening the sale, so each
 * checkout prints to the chosen printer. Printers are plain files under the shop home, a
 * document-printer callback, or a queue on a private cupsd whose raw device is a local QTcpServer,
 * and the bytes received are compared with expectedReceipt and expectedSummary. Other tests cover
 * failure messages, layout reload and transactional save, settings keys and the day's sales sums;
 * initTestCase sets CUPS_SERVER before any printing.
 */
#include "PosFixture.h"

#include "data/DbError.h"
#include "data/TDM_frm.h"
#include "pos/PosReceipt.h"
#include "pos/PosSalesQuery.h"
#include "pos/ReceiptSettings.h"
#include "pos/TzorPOSPrinter.h"

#include <QPdfWriter>
#include <QProcess>
#include <QSettings>
#include <QSqlQueryModel>
#include <QStringDecoder>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QDateTime printedAt()
{
    // A fixed print time serves as the receipt's clock and the summary's print time, so both
    // outputs can be compared byte for byte.
    return QDateTime(PosShop::day(), QTime(14, 5, 9));
}

// A till with the receipt wired as the point of sale wires it.
struct ReceiptShop : PosShop
{
    PosSale sale{*dm, dialogs};
    PosReceipt receipt{*dm};

    ReceiptShop()
    {
        // The clock and the layout are set before open. The layout is loaded only here, so later
        // posSetting changes need reloadLayout.
        receipt.setClock(printedAt);
        // Every completed checkout goes straight into receipt.afterSale.
        sale.setAfterSale([this](const CompletedSale &s) { receipt.afterSale(s); });
        // Widths 12, 4 and 8 add up to 24, the width of the header and of the = and - rules in
        // expectedReceipt.
        column(0, "商品名称", "商品名称", 12, 0);
        column(1, "数量", "数量", 4, 1);
        column(2, "小计金额", "小计金额", 8, 1);
        receipt.reloadLayout();
        QVERIFY(sale.open());
    }
    void column(int index, const char *title, const char *field, int width, int align) const
    {
        exec(QStringLiteral("insert into posSetting (CataType, ColIndex, Title, Field, Width, Align)"
                            " values ('PosInvoice', :i, :t, :f, :w, :a)"),
             {{QStringLiteral("i"), index},
              {QStringLiteral("t"), QString::fromUtf8(title)},
              {QStringLiteral("f"), QString::fromUtf8(field)},
              {QStringLiteral("w"), width},
              {QStringLiteral("a"), align}});
    }
    // print sets printPos and asDocument sets printAsInvoice. Title and footer are fixed so that
    // expectedReceipt can spell them.
    void settings(const QString &printer, bool print = true, bool asDocument = false) const
    {
        ReceiptSettings s;
        s.printer = printer;
        s.printPos = print;
        s.printAsInvoice = asDocument;
        s.title1 = QStringLiteral("文具店");
        s.footer1 = QStringLiteral("谢谢惠顾");
        QVERIFY(s.write(home()));
    }
    // Two of CP1 at 10 each, paid 20.
    std::optional<CompletedSale> sell()
    {
        sale.scanBarcode(QStringLiteral("6901"));
        sale.scanBarcode(QStringLiteral("6901"));
        // Two scans of 6901 give CP1 a quantity of 2. 200000 units is 20.00, in the same scale
        // that shows 1250000 as 125.00 in the summary.
        return sale.checkout(Money::fromUnits(200000), QStringLiteral("50"), QStringLiteral("30.00"));
    }
    QString devicePath() const { return home() + QStringLiteral("/lp0"); }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray expectedReceipt(const QString &number) const
    {
        // Lines end in CRLF; the staff code and time are fixed and only the sale number varies.
        // The job ends with three lines of one space and a bare newline.
        const QByteArray crlf("\r\n");
        // Column widths count GBK bytes: 货品CP1 is 7 bytes padded by 5 to 12, 2 right-aligned in 4,
        // and 20 right-aligned in 8.
        return QByteArray("\xce\xc4\xbe\xdf\xb5\xea") + crlf + crlf + ReceiptText::gbk(QStringLiteral("流水："))
            + number.toLatin1() + crlf + ReceiptText::gbk(QStringLiteral("收银:")) + "ZY000003 26-12-13 14:05:09" + crlf
            + QByteArray(24, '=') + crlf + ReceiptText::gbk(QStringLiteral("商品名称    数量小计金额")) + crlf
            + ReceiptText::gbk(QStringLiteral("货品CP1        2      20")) + crlf
            + ReceiptText::gbk(QStringLiteral("[合计] 数量:2  金额:20.00")) + crlf + QByteArray(24, '-') + crlf
            + ReceiptText::gbk(QStringLiteral("应收:20.00  实收:20")) + crlf + crlf
            + ReceiptText::gbk(QStringLiteral("谢谢惠顾")) + crlf + crlf + " \r\n \r\n \r\n\n";
    }
};

// cupsd of our own on a free port, with one raw queue whose device is a
// socket we listen on: what the queue sends is what a network receipt
// printer would print.
class PrivateCups
{
public:
    // received collects the bytes from every printer connection in arrival order; sockets keeps
    // each connection for deletion in the destructor.
    QTemporaryDir dir;
    QTcpServer printer;
    QProcess cupsd;
    QByteArray received;
    QString failure;
    QList<QTcpSocket *> sockets;

    static QString server() { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    // Asks for a free loopback port once and caches it. The probe server closes when the lambda
    // returns, and cupsd is later told to listen on that port.
    static quint16 port()
    {
        static const quint16 p = [] {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            return probe.serverPort();
        }();
        return p;
    }

    bool start()
    {
        // When cupsd is not in the usual sbin paths, start() fails with a reason and the test that
        // uses it is skipped.
        const QString cupsdPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        if (cupsdPath.isEmpty())
            return fail(QStringLiteral("cupsd is not installed"));
        if (!printer.listen(QHostAddress::LocalHost))
            return fail(printer.errorString());
        QObject::connect(&printer, &QTcpServer::newConnection, [this] {
            // Drains every pending connection and appends each one's data to received as it
            // arrives.
            while (QTcpSocket *s = printer.nextPendingConnection()) {
                sockets.append(s);
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
                // The backend waits for the printer to hang up after a job.
                QObject::connect(s, &QTcpSocket::readChannelFinished, [this, s] {
                    received += s->readAll();
                    s->disconnectFromHost();
                });
            }
        });
        // The backend runs as an unprivileged user and reads the spool.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup);
        // cupsd's root gets these subfolders before cupsd starts.
        const QString root = dir.path();
        for (const char *sub : {"spool", "tmp", "cache", "state", "log"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // cupsd listens on the cached port, with browsing, the web interface and authentication
        // off and all access allowed.
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                             "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                  .arg(server()));
        // FileDevice Yes and the system ServerBin and DataDir let cupsd use the installed backends
        // and data, while all of its state stays under the temporary root.
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\nServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\n")
                  .arg(root));
        // One default queue named receipt whose device is the listening socket; waiteof=false lets
        // the socket backend finish a job without waiting for the printer to send end of file.
        write(QStringLiteral("printers.conf"),
              QStringLiteral("<DefaultPrinter receipt>\nInfo receipt\nDeviceURI socket://127.0.0.1:%1/?waiteof=false\n"
                             "State Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n")
                  .arg(printer.serverPort()));
        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground so that QProcess owns it; -c and -s point at the two
        // files just written.
        cupsd.start(cupsdPath,
                    {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                     QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!cupsd.waitForStarted(5000))
            return fail(cupsd.errorString());
        // Up to 100 connection tries, about 200 ms each, for cupsd's port to accept. The loop
        // stops early if cupsd exits, and then cupsd's output and error log become the failure.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port());
            if (probe.waitForConnected(100))
                return true;
            if (cupsd.state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
        return fail(QString::fromLocal8Bit(cupsd.readAll()) + log());
    }
    QString log() const { return QString::fromLocal8Bit(ShopFile(dir.path() + QStringLiteral("/log/error_log"))); }
    ~PrivateCups()
    {
        // Terminate, kill after five seconds if needed, then wait once more, so that cupsd does
        // not outlive the test.
        if (cupsd.state() != QProcess::NotRunning) {
            cupsd.terminate();
            if (!cupsd.waitForFinished(5000))
                cupsd.kill();
            cupsd.waitForFinished(1000);
        }
        qDeleteAll(sockets);
    }

private:
    // A log that cannot be read gives an empty string.
    static QByteArray ShopFile(const QString &path) { return ReceiptShop::read(path); }
    // Records the reason and returns false, so start() can return fail(...) in one step.
    bool fail(const QString &why)
    {
        failure = why;
        return false;
    }
    void write(const QString &name, const QString &text) const
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
};

}

class tst_PosReceipt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // libcups reads the server once per process.
        qputenv("CUPS_SERVER", PrivateCups::server().toLatin1());
    }

    void saleReceiptGoesToTheDevice()
    {
        ReceiptShop shop;
        shop.settings(shop.devicePath());
        const std::optional<CompletedSale> done = shop.sell();
        QVERIFY(done);
        QCOMPARE(shop.dialogs.shown, QStringList());
        // The device file holds exactly one receipt, and no message was shown.
        QCOMPARE(ReceiptShop::read(shop.devicePath()), shop.expectedReceipt(done->number));
        // A second sale is a second job after the first.
        const std::optional<CompletedSale> again = shop.sell();
        QVERIFY(again);
        // The second job is appended after the first rather than written over it.
        QCOMPARE(ReceiptShop::read(shop.devicePath()),
                 shop.expectedReceipt(done->number) + shop.expectedReceipt(again->number));
    }

    void whenNothingPrints_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("printing off") << QStringLiteral("/lp0") << false << QStringList();
        // An empty printer name gives a warning and nothing is printed.
        QTest::newRow("no printer chosen")
            << QString() << true << QStringList{QStringLiteral("warning||请选择小票打印机!")};
        // A path whose folder does not exist and a name that is no installed queue both give the
        // same connection error, naming the printer.
        QTest::newRow("unreachable device")
            << QStringLiteral("/no-such-folder/lp0") << true
            << QStringList{
                   QStringLiteral("error||打印错误: 无法连接打印机\"/no-such-folder/lp0\", 请检查打印机是否正常工作!")};
        QTest::newRow("unknown queue")
            << QStringLiteral("柜台打印机") << true
            << QStringList{QStringLiteral("error||打印错误: 无法连接打印机\"柜台打印机\", 请检查打印机是否正常工作!")};
    }
    void whenNothingPrints()
    {
        QFETCH(QString, printer);
        QFETCH(bool, print);
        QFETCH(QStringList, shown);
        ReceiptShop shop;
        // Rows that start with /lp become paths under the shop home; other values are used as they
        // stand.
        const QString target = printer.startsWith(QLatin1String("/lp")) ? shop.home() + printer : printer;
        shop.settings(target, print);
        const std::optional<CompletedSale> done = shop.sell();
        QVERIFY(done);
        QCOMPARE(shop.dialogs.shown, shown);
        // devicePath is home/lp0. Only the printing-off row pointed there, and no file appears for
        // any row.
        QVERIFY(!QFile::exists(shop.devicePath()));
        // The sale is stored whatever became of its receipt.
        QCOMPARE(shop.rows(QStringLiteral("luishuihao = '") + done->number + QLatin1Char('\'')),
                 QStringList{QStringLiteral("CP1 2 10 20 20")});
    }

    void layoutReloadAlwaysReplaces()
    {
        ReceiptShop shop;
        // A width of 300 becomes 255 on reload, the most a quint8 holds.
        shop.exec(QStringLiteral("update posSetting set Width = 300 where ColIndex = 0"));
        shop.receipt.reloadLayout();
        QCOMPARE(shop.receipt.layout().column(0).width, quint8(255));
        shop.exec(QStringLiteral("delete from posSetting"));
        // With no rows, reload empties the layout, header text included, rather than keeping the
        // old one.
        shop.receipt.reloadLayout();
        QCOMPARE(shop.receipt.layout().count(), 0);
        QCOMPARE(shop.receipt.layout().headerText(), QString());
    }

    void layoutSavesInOneTransaction()
    {
        ReceiptShop shop;
        QList<PosLayoutRow> rows = PosReceipt::layoutRows(*shop.dm);
        QCOMPARE(rows.size(), 3);
        const QList<PosLayoutRow> before = rows;
        rows.removeAt(1);
        rows[0].width = 16;
        PosLayoutRow added;
        added.colIndex = 2;   // same index as a kept row: ID breaks the tie
        added.title = QStringLiteral("单价");
        added.field = QStringLiteral("单价");
        // 999 is saved as 255.
        added.width = 999;
        rows.append(added);

        // The new row fails: the delete and update before it must not stay.
        shop.exec(QStringLiteral("create trigger refuse before insert on posSetting begin"
                                 " select raise(abort, 'disk full'); end"));
        // The trigger aborts the insert, so saveLayout throws DbError, the rows read back as
        // before, and no transaction is left open.
        QVERIFY_THROWS_EXCEPTION(DbError, PosReceipt::saveLayout(*shop.dm, rows));
        QCOMPARE(PosReceipt::layoutRows(*shop.dm), before);
        QCOMPARE(shop.dm->transactionDepth(), 0);

        shop.exec(QStringLiteral("drop trigger refuse"));
        PosReceipt::saveLayout(*shop.dm, rows);
        const QList<PosLayoutRow> saved = PosReceipt::layoutRows(*shop.dm);
        // Rows come back in ColIndex order with ID breaking ties, so the kept 小计金额 row comes
        // before the added 单价 at the same index 2.
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0).width, 16);
        QCOMPARE(saved.at(1).field, QStringLiteral("小计金额"));
        QCOMPARE(saved.at(2).field, QStringLiteral("单价"));
        QCOMPARE(saved.at(2).width, 255);
        shop.receipt.reloadLayout();
        // The header pads each title to its width in bytes: 商品名称 is 8 bytes in 16, 小计金额 fills its
        // 8, and 单价 takes 4 of 255, which leaves 251 spaces.
        QCOMPARE(shop.receipt.layout().headerText(),
                 QStringLiteral("商品名称        小计金额单价") + QString(251, QLatin1Char(' ')));
    }

    void documentStyleIsAPage()
    {
        ReceiptShop shop;
        QDir().mkpath(shop.home() + QStringLiteral("/rm"));
        // The page layout is copied from the source tree into the shop home's rm folder.
        QVERIFY(QFile::copy(QStringLiteral(STATIONER_SOURCE_RESOURCES "/rm/PosReport.rmf"),
                            shop.home() + QStringLiteral("/rm/PosReport.rmf")));
        // The shop's details, several of which the page must show.
        shop.exec(QStringLiteral("insert into userunit (UserunitName, Address, Phone, Contact)"
                                 " values ('晨光文具店', '文化路8号', '0371-1234567', '李明')"));
        shop.settings(shop.devicePath(), true, true);
        const QString pdf = shop.home() + QStringLiteral("/receipt.pdf");
        // Replaces the document printer with a callback that saves the report as PDF, so the page
        // can be read back as text.
        shop.receipt.setDocumentPrinter(
            [&](const ListReport &report, QString *error) { return report.savePdf(pdf, error); });
        const std::optional<CompletedSale> done = shop.sell();
        QVERIFY(done);
        QCOMPARE(shop.dialogs.shown, QStringList());
        QVERIFY(!QFile::exists(shop.devicePath()));   // not the text receipt as well
        QProcess text;
        // pdftotext -layout writes the page text to stdout, and each expected part must appear in
        // it.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &part :
             {QStringLiteral("晨光文具店"), QStringLiteral("流水号：") + done->number, QStringLiteral("收银员：王芳"),
              QStringLiteral("货品CP1"), QStringLiteral("20.00"), QStringLiteral("文化路8号"), QStringLiteral("李明")})
            QVERIFY2(page.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + page));

        // A printer that fails is reported; the sale stays.
        shop.receipt.setDocumentPrinter([](const ListReport &, QString *error) {
            *error = QStringLiteral("没有默认打印机。");
            return false;
        });
        // The failing callback's error text is shown after the print error prefix, and checkout
        // still returns a sale.
        QVERIFY(shop.sell());
        QCOMPARE(shop.dialogs.shown, QStringList{QStringLiteral("error||打印错误: 没有默认打印机。")});
    }

    void settingsKeepTheirKeys()
    {
        ReceiptShop shop;
        const ReceiptSettings defaults = ReceiptSettings::read(shop.home());
        // With no settings file, printing is on, text receipts are used and the summary has four
        // columns.
        QCOMPARE(defaults.printPos, true);
        QCOMPARE(defaults.printAsInvoice, false);
        QCOMPARE(defaults.summaryFormat, QStringLiteral("%-12s%5s%7s%7s"));
        {
            QFile f(ReceiptSettings::path(shop.home()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only titles and format are written; the comma in T1 must read back as part of the
            // value.
            f.write("[TitleSetting]\nT1=a,b\n[Format]\nPOS_HISTORY_RPT_FMT=%-10s|%s\n");
        }
        ReceiptSettings s = ReceiptSettings::read(shop.home());
        QCOMPARE(s.title1, QStringLiteral("a,b"));
        // Commas and semicolons in title2 must survive a write and a read.
        s.title2 = QStringLiteral("欢迎光临; 本店, 二楼");
        s.printPos = false;
        QVERIFY(s.write(shop.home()));
        const ReceiptSettings back = ReceiptSettings::read(shop.home());
        QCOMPARE(back.title2, s.title2);
        QCOMPARE(back.summaryFormat, QStringLiteral("%-10s|%s"));
        const QSettings ini(ReceiptSettings::path(shop.home()), QSettings::IniFormat);
        // Booleans are stored as 0 or 1, and printPos is also written under dyChecked_b.
        QCOMPARE(ini.value(QStringLiteral("PrintAble/PrintPos")).toString(), QStringLiteral("0"));
        QCOMPARE(ini.value(QStringLiteral("dyChecked_b/dyChecked")).toString(), QStringLiteral("0"));
        QCOMPARE(ini.value(QStringLiteral("PrintAble/PrintAsInvoice")).toString(), QStringLiteral("0"));
        // The shipped file reads as the defaults.
        const ReceiptSettings shipped = ReceiptSettings::read(QStringLiteral(STATIONER_SOURCE_RESOURCES));
        QCOMPARE(shipped.printPos, true);
        QCOMPARE(shipped.printer, QString());
        QCOMPARE(shipped.summaryFormat, QStringLiteral("%-12s%5s%7s%7s"));
    }

    void salesQuerySums()
    {
        ReceiptShop shop;
        // Two goods under one name stay apart: they are told apart by code.
        shop.exec(QStringLiteral("update spinfo set mingcheng = '中性笔' where bianhao in ('CP1', 'CP2')"));
        QVERIFY(shop.sell());   // 2 × CP1 = 20, POS group
        shop.sale.scanBarcode(QStringLiteral("6902"));
        // 99900 units is 9.99, the price of CP2.
        QVERIFY(shop.sale.checkout(Money::fromUnits(99900), QString(), QString()));
        // A time of day on the pinned day, for the document line inserted next.
        const QVariantMap day{{QStringLiteral("d"), QStringLiteral("2026-12-13 18:30:00")}};
        // A sales document line carrying a time, and a customer return without an amount.
        shop.exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang,"
                                 " xiaojijine, riqi) values ('SF1', 'CP1', 10, 1, 10, :d)"),
                  day);
        shop.exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang, riqi)"
                                 " values ('SF2', 'CP1', 10, -1, '2026-12-13')"));
        // Another day does not count.
        shop.exec(QStringLiteral("insert into xf (luishuihao, chanpinbianhao, xiaoshoudanjia, xiaoshoushuliang,"
                                 " xiaojijine, riqi) values ('SF3', 'CP1', 10, 5, 50, '2026-12-14')"));
        // Opens the query for the pinned day and formats each row as name, quantity, amount and
        // commission, the money to two places.
        const auto summary = [&](PosSalesQuery::Kind kind) {
            QStringList out;
            for (const PosSalesQuery::Row &r :
                 PosSalesQuery::rows(*PosSalesQuery::open(*shop.dm, kind, PosShop::day())))
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(r.name)
                           .arg(r.quantity)
                           .arg(r.amount.toString(2), r.commission.toString(2));
            return out;
        };
        // Same-named goods give two rows. The sums leave CP1 at 2 and 20.00, and each commission
        // equals 0.05 of its amount: 1.00 of 20.00, and 0.50 of 9.99 after rounding.
        QCOMPARE(summary(PosSalesQuery::Kind::Goods),
                 (QStringList{QStringLiteral("中性笔 2 20.00 1.00"), QStringLiteral("中性笔 1 9.99 0.50")}));
        // The group view puts both till sales in the sale's group: 2 + 1 = 3, 20.00 + 9.99 =
        // 29.99, 1.00 + 0.50 = 1.50.
        QCOMPARE(summary(PosSalesQuery::Kind::Group),
                 QStringList{shop.sale.groupName() + QStringLiteral(" 3 29.99 1.50")});
    }

    void summaryPrint_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("printed");
        QTest::newRow("default format") << QString() << QStringLiteral("/lp0") << QStringList() << true;
        QTest::newRow("no printer") << QString() << QString()
                                    << QStringList{QStringLiteral(
                                           "warning||无法打开打印机: \"\", 请检查打印机是否联机正常!")}
                                    << false;
        QTest::newRow("hostile format %n")
            << QStringLiteral("%n%s%s") << QStringLiteral("/lp0")
            << QStringList{QStringLiteral("warning||打印格式\"%n%s%s\"无效：只能用 %s、%-12s 这样的格式和 %%。")}
            << false;
        QTest::newRow("five columns") << QStringLiteral("%s%s%s%s%s") << QStringLiteral("/lp0")
                                      << QStringList{QStringLiteral(
                                             "warning||打印格式\"%s%s%s%s%s\"无效：只能用 %s、%-12s 这样的格式和 %%。")}
                                      << false;
    }
    void summaryPrint()
    {
        QFETCH(QString, format);
        QFETCH(QString, printer);
        QFETCH(QStringList, shown);
        QFETCH(bool, printed);
        ReceiptShop shop;
        // An empty printer in a row means no printer; otherwise the path is a file under the shop
        // home.
        shop.settings(printer.isEmpty() ? QString() : shop.home() + printer);
        if (!format.isEmpty()) {
            // The format goes straight into the ini after settings(). Leaving this scope destroys
            // the QSettings, which writes the value before print reads the file.
            QSettings ini(ReceiptSettings::path(shop.home()), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Format/POS_HISTORY_RPT_FMT"), format);
        }
        QList<PosSalesQuery::Row> rows(2);
        rows[0].name = QStringLiteral("彩色铅笔");
        rows[0].quantity = 3;
        // 1250000 units is 125.00 and 62500 is 6.25. Row 1 has no commission set, so it prints
        // 0.00.
        rows[0].amount = Money::fromUnits(1250000);
        rows[0].commission = Money::fromUnits(62500);
        rows[1].name = QStringLiteral("作业本");
        rows[1].quantity = 1.5;
        rows[1].amount = Money::fromUnits(200000);
        // A %n, or a fifth %s, is refused with a warning before anything is written.
        QCOMPARE(PosSalesQuery::print(*shop.dm, PosShop::day(), rows, printedAt()), printed);
        QCOMPARE(shop.dialogs.shown, shown);
        if (!printed) {
            QVERIFY(!QFile::exists(shop.devicePath()));
            return;
        }
        QCOMPARE(ReceiptShop::read(shop.devicePath()), expectedSummary());
        // Nothing to print, nothing printed.
        QVERIFY(!PosSalesQuery::print(*shop.dm, PosShop::day(), {}, printedAt()));
        QCOMPARE(ReceiptShop::read(shop.devicePath()), expectedSummary());
    }

    void throughCups()
    {
        PrivateCups cups;
        // Without a running cupsd the test is skipped, giving the reason from start().
        if (!cups.start())
            QSKIP(qPrintable(QStringLiteral("cupsd could not be started: ") + cups.failure));
        // The only queue listed is the private one, because CUPS_SERVER points at it.
        QCOMPARE(TzorPOSPrinter::installedPrinters(), QStringList{QStringLiteral("receipt")});

        ReceiptShop shop;
        shop.settings(QStringLiteral("receipt"));
        const std::optional<CompletedSale> done = shop.sell();
        QVERIFY(done);
        QCOMPARE(shop.dialogs.shown, QStringList());
        const QByteArray receipt = shop.expectedReceipt(done->number);
        // Bytes arrive over the socket asynchronously, so the test waits until the size matches
        // and then compares the content.
        QTRY_COMPARE_WITH_TIMEOUT(cups.received.size(), receipt.size(), 30000);
        QCOMPARE(cups.received, receipt);

        QList<PosSalesQuery::Row> rows(2);
        rows[0].name = QStringLiteral("彩色铅笔");
        rows[0].quantity = 3;
        rows[0].amount = Money::fromUnits(1250000);
        rows[0].commission = Money::fromUnits(62500);
        rows[1].name = QStringLiteral("作业本");
        rows[1].quantity = 1.5;
        rows[1].amount = Money::fromUnits(200000);
        QVERIFY(PosSalesQuery::print(*shop.dm, PosShop::day(), rows, printedAt()));
        QTRY_COMPARE_WITH_TIMEOUT(cups.received.size(), receipt.size() + expectedSummary().size(), 30000);
        // The summary follows the receipt in the same stream.
        QCOMPARE(cups.received.mid(receipt.size()), expectedSummary());
        QStringDecoder fromGbk("GBK");
        const QString asText = fromGbk.decode(cups.received);
        // Decodes the GBK bytes for the log.
        qInfo().noquote() << "What the receipt printer received:\n" + asText;
    }

private:
    static QByteArray expectedSummary()
    {
        // Uses the default %-12s%5s%7s%7s with widths in GBK bytes: 彩色铅笔 is 8 bytes padded by 4,
        // and 3 takes 5, which makes eight spaces. The totals are 3 + 1.5 = 4.5, 125 + 20 = 145.00
        // and 6.25 + 0 = 6.25.
        return ReceiptText::gbk(QStringLiteral("        销售汇总  \n \n查询日期:2026-12-13\n"
                                               "项目         数量   金额   提成\n"
                                               "=====================\n"
                                               "彩色铅笔        3 125.00   6.25\n"
                                               "作业本        1.5  20.00   0.00\n"
                                               "---------------------\n"
                                               "合计: 4.5   145.00   6.25\n"
                                               "打印时间:2026-12-13 14:05:09\n \n \n \n"));
    }
};

QTEST_MAIN(tst_PosReceipt)
#include "tst_posreceipt.moc"
