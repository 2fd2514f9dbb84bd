#pragma once

#include "memory/memory_reserve.h"

#include <QByteArray>
#include <QFile>

// How many untouchable mappings of exactly the reserve's size the process has: the reserve, when
// it is held, shows as one.
inline int reserve_mappings()
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int found = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || fields[1] != "---p")
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        if (range.size() == 2
            && range[1].toULongLong(nullptr, 16) - range[0].toULongLong(nullptr, 16) == TMemoryReserve::kSize)
            ++found;
    }
    return found;
}
