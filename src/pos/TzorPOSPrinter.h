#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text to the receipt printer, as one raw job: a CUPS queue by name,
// or a device or file path starting with "/". In memory mode the lines are
// only collected. Text goes out in GBK, unchanged.
class TzorPOSPrinter
{
public:
    enum class Mode { Printer, Memory };

    explicit TzorPOSPrinter(QString printerName, Mode mode = Mode::Printer);
    TzorPOSPrinter(const TzorPOSPrinter &) = delete;
    TzorPOSPrinter &operator=(const TzorPOSPrinter &) = delete;

    // Printer mode: false when the printer cannot be reached, with
    // connectionError(). Memory mode: empties the lines.
    bool open();
    bool isOpen() const { return m_open; }
    // Dropped unless open. Printer mode: the GBK bytes and one LF.
    void writeLine(const QString &text);
    void feed(int lines);
    // Printer mode: sends the job; false with errorText() when it did not go
    // through.
    bool close();

    QString printerName() const { return m_name; }
    Mode mode() const { return m_mode; }
    const QStringList &lines() const { return m_lines; }
    QString errorText() const { return m_error; }

    // "无法连接打印机…" with the printer's name.
    static QString connectionError(const QString &printerName);
    // The print queues CUPS knows, the default first.
    static QStringList installedPrinters();
    static constexpr const char *JobName = "Stationer receipt";

private:
    bool fail();

    QString m_name;
    Mode m_mode;
    bool m_open = false;
    QStringList m_lines;
    QByteArray m_job;
    QString m_error;
};
