#pragma once

#include "base/text.h"
#include "graphics/font.h"
#include "paint/qt_drawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>

// Labels whose glyphs come from fallback fonts, or whose marks, hyphens and points reach where
// Qt's measures of a text do not: each must come out as QPainter::drawText draws it.
inline const char* const kLabelTexts[] = {
    "漢字",
    "Cena 5 ₿",
    "₶₷₸₹₺₻₼₽₾₿",
    "\u0301x", // a leading acute
    "\u0305",
    "\u030B",
    "Aa\u0300\u0300\u0300\u0300", // stacked graves
    "abc\u00AD", // a soft hyphen at the end
    "\u064B",
    "\u064E\u0650\u0652",
    "\u05D1\u05BC\u05B0", // bet with dagesh and sheva
    "\u05D1\u05B8",
    "\u0430\u0483", // a with titlo
    "\u0483\u0484\u0485\u0486\u0487",
    "Příliš žluťoučký kůň úpěl ďábelské ódy",
    "ĺĹ",
    "Ďábel",
    "  ", // spaces alone: no ink at all
};

// The styles of a label font, plain first.
inline const std::uint8_t kLabelStyles[] = {0, fsBold, fsItalic, fsUnderline | fsStrikeOut};

// The text drawn with a plain QPainter on white, its top-left corner at (x, y), as a label is
// meant to be drawn.
inline QImage PlainText(int w, int h, int x, int y, const String& text, const TFont& font)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QFont qfont = font.ToQFont();
    p.setFont(qfont);
    p.setPen(ColorToQColor(font.Color));
    p.drawText(x, y + QFontMetrics(qfont).ascent(), ToQString(text));
    return image;
}
