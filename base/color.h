#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

// A colour as the drawing code stores it: 0x00BBGGRR, red in the lowest byte.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// What GetPixel answers outside the picture.
inline constexpr TColor clNone = 0x1FFFFFFF;

// Qt keeps red in the high byte (0xAARRGGBB), so both directions swap red and blue.
inline constexpr QRgb ColorToRgb(TColor c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline constexpr TColor RgbToColor(QRgb rgb) { return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16); }

inline QColor ColorToQColor(TColor c) { return QColor::fromRgb(ColorToRgb(c)); }
inline TColor QColorToColor(const QColor& c) { return RgbToColor(c.rgb()); }
