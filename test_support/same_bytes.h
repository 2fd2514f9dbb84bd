#pragma once

#include <QByteArray>
#include <gtest/gtest.h>

// Equal bytes; otherwise the sizes and the first place where they differ.
inline ::testing::AssertionResult same_bytes(const QByteArray& got, const QByteArray& want)
{
    if (got == want)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return ::testing::AssertionFailure() << got.size() << " bytes where " << want.size()
                                         << " were expected, first difference at " << at;
}
