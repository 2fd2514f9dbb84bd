#pragma once

#include <QByteArray>
#include <QFile>

#include <cstddef>

// The address space the process holds now, in bytes; 0 when the system does not say.
inline std::size_t address_space()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return std::size_t(line.mid(7).trimmed().split(' ').constFirst().toULongLong()) << 10;
    return 0;
}
