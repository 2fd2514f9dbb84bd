/*
 * Converts between int and decimal text, with an EConvertError quoting the whole text for input
 * that is not a number in range.
 */
#include "base/text.h"

#include "base/econvert_error.h"

#include <cstdint>
#include <limits>

namespace {

[[noreturn]] void not_an_integer(const String& text) { throw EConvertError("'" + text + "' neni platne cele cislo"); }

} // namespace

int StrToInt(const String& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches both the empty text and a sign with nothing after it.
    if (i == text.size())
        not_an_integer(text);

    // Accumulated as a negative number, so that the minimum of int fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            not_an_integer(text);
        value = value * 10 - (c - '0');
        if (value < std::numeric_limits<std::int32_t>::min())
            not_an_integer(text);
    }
    if (!negative) {
        // Unsigned 2147483648 gets through the loop as -2147483648, the minimum, but has no
        // positive int, so it is turned away here.
        if (-value > std::numeric_limits<std::int32_t>::max())
            not_an_integer(text);
        value = -value;
    }
    return static_cast<int>(value);
}

String IntToStr(int value) { return std::to_string(value); }
