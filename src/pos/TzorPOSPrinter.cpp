/*
 * Collects a receipt job and sends it whole at close(): appended to a device or file whose name
 * starts with "/", or as one raw CUPS job to a named queue; Memory mode only keeps the lines.
 * Calls go open(), then writeLine() or feed(), then close(); writes while not open are dropped.
 * Every failure goes through fail(), which sets the message, marks the printer closed and drops
 * the collected job.
 */
#include "pos/TzorPOSPrinter.h"

#include "pos/ReceiptText.h"

#include <QFile>
#include <cups/cups.h>
#include <utility>

TzorPOSPrinter::TzorPOSPrinter(QString printerName, Mode mode) : m_name(std::move(printerName)), m_mode(mode) {}

QString TzorPOSPrinter::connectionError(const QString &printerName)
{
    return QStringLiteral("无法连接打印机\"%1\", 请检查打印机是否正常工作!").arg(printerName);
}

bool TzorPOSPrinter::fail()
{
    m_error = connectionError(m_name);
    m_open = false;
    m_job.clear();
    return false;
}

namespace {

bool isPath(const QString &name)
{
    return name.startsWith(QLatin1Char('/'));
}

}

bool TzorPOSPrinter::open()
{
    m_error.clear();
    m_job.clear();
    if (m_mode == Mode::Memory) {
        m_lines.clear();
        m_open = true;
        return true;
    }
    // A blank name fails at once with the connection message.
    if (m_name.trimmed().isEmpty())
        return fail();
    if (isPath(m_name)) {
        // Opened now only to know it can be written; the job goes at close.
        QFile device(m_name);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Append))
            return fail();
    } else {
        // Only checks that the queue exists; the destination is freed at once and the job is
        // created in close().
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_name.toUtf8().constData(), nullptr);
        if (!dest)
            return fail();
        cupsFreeDests(1, dest);
    }
    m_open = true;
    return true;
}

void TzorPOSPrinter::writeLine(const QString &text)
{
    if (!m_open)
        return;
    if (m_mode == Mode::Memory)
        m_lines.append(text);
    else
        m_job += ReceiptText::gbk(text) + '\n';
}

void TzorPOSPrinter::feed(int lines)
{
    for (int i = 0; i < lines; ++i)
        writeLine(QStringLiteral(" "));
}

bool TzorPOSPrinter::close()
{
    // Closing when not open succeeds only if no failure was recorded, so a failed open() followed
    // by close() still reports false.
    if (!m_open)
        return m_error.isEmpty();
    m_open = false;
    if (m_mode == Mode::Memory)
        return true;
    // The job is taken out before sending, so after a failure nothing is left to be sent twice.
    const QByteArray job = std::exchange(m_job, {});
    if (isPath(m_name)) {
        QFile device(m_name);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Append) || device.write(job) != job.size()
            || !device.flush())
            return fail();
        return true;
    }
    const QByteArray queue = m_name.toUtf8();
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), JobName, 0, nullptr);
    if (jobId <= 0)
        return fail();
    // If the document cannot be started, the created job is cancelled so no empty job stays
    // queued.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), jobId, JobName, CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), jobId, 0);
        return fail();
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.constData(), size_t(job.size())) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    // IPP statuses above IPP_STATUS_OK_CONFLICTING are errors; both the write and the finish must
    // succeed.
    if (!written || finished > IPP_STATUS_OK_CONFLICTING)
        return fail();
    return true;
}

QStringList TzorPOSPrinter::installedPrinters()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        // Instances and repeated names are skipped, so each queue appears once, and the default
        // queue is put first.
        if (dests[i].instance || names.contains(name))
            continue;
        if (dests[i].is_default)
            names.prepend(name);
        else
            names.append(name);
    }
    cupsFreeDests(count, dests);
    return names;
}
