/*
 * Converts between decimal text and int; StrToInt takes one optional sign followed by digits only,
 * and throws EConvertError for anything else.
 */
#include "graphics/text.h"

#include "graphics/econvert_error.h"

#include <cstdint>
#include <limits>

int StrToInt(const String& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");

    // Accumulated as a negative number, so that the minimum of int fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw EConvertError("'" + text + "' is not a valid integer value");
        value = value * 10 - (c - '0');
        // Checked after each digit, so value never grows past ten times the int range and 64 bits
        // suffice for text of any length.
        if (value < std::numeric_limits<std::int32_t>::min())
            throw EConvertError("'" + text + "' is not a valid integer value");
    }
    if (!negative) {
        // "2147483648" leaves the loop as -2147483648, which fits, but without a minus it is one
        // above the maximum.
        if (-value > std::numeric_limits<std::int32_t>::max())
            throw EConvertError("'" + text + "' is not a valid integer value");
        value = -value;
    }
    return static_cast<int>(value);
}

String IntToStr(int value) { return std::to_string(value); }
