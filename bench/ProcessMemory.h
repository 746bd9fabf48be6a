#pragma once

#include <QByteArray>
#include <QFile>

// Memory of the benchmark's own process, from /proc.
namespace ProcessMemory {

// "VmRSS:" now or "VmHWM:", the peak since the last reset, in MB; -1 when
// it cannot be read.
inline double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts a new peak for "VmHWM:".
inline void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

}
