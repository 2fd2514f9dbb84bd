/*
 * Checks the texts StrToInt takes, the exact message for those it refuses, and the decimal output
 * of IntToStr.
 */
#include "base/text.h"

#include "base/econvert_error.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, StrToIntAcceptsOnlyASignAndDecimalDigitsInRangeAndReportsAnythingElseInCzech)
{
    const struct {
        const char* text;
        int value;
    } good[]
        = {{"0", 0}, {"007", 7}, {"-1", -1}, {"+5", 5}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
           {"-0", 0}};
    for (const auto& c : good)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;

    // Includes the first number beyond each end of the range, a second sign, blanks on either side
    // and bytes outside ASCII.
    for (const char* bad : {"", "-", "+", "abc", " 5", "5 ", "1.5", "0x10", "2147483648", "-2147483649", "99999999999",
                            "3a", "+-1", "\xc5\xa1"}) {
        try {
            StrToInt(bad);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const EConvertError& e) {
            // The report is in the program's language and names the text as it was given.
            EXPECT_EQ(e.Message, String("'") + bad + "' neni platne cele cislo");
        }
    }
}

TEST(Text, IntToStrWritesDecimal)
{
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(42), "42");
}

} // namespace
