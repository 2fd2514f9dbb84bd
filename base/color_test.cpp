/*
 * Converts a colour whose three channels all differ, so that any mix-up shows, then checks pure
 * red and blue against Qt's own constants.
 */
#include "base/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, ConversionToQtSwapsRedAndBlue)
{
    const TColor c = 0x00123456; // blue 0x12, green 0x34, red 0x56
    const QColor q = ColorToQColor(c);
    EXPECT_EQ(q.red(), 0x56);
    EXPECT_EQ(q.green(), 0x34);
    EXPECT_EQ(q.blue(), 0x12);
    EXPECT_EQ(QColorToColor(q), c);
    EXPECT_EQ(ColorToQColor(clRed), QColor(Qt::red));
    EXPECT_EQ(QColorToColor(QColor(Qt::blue)), clBlue);
    EXPECT_EQ(clGray, 0x808080u);
}

} // namespace
