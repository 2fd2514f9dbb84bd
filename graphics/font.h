#pragma once

#include "base/color.h"
#include "base/text.h"

#include <QFont>

#include <cstdint>

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A text font as the forms and the canvas describe it. A negative Height is the
// character height in pixels, a positive one the cell height.
class TFont {
public:
    String Name = "MS Sans Serif";
    std::int32_t Height = -11;
    TColor Color = clBlack;
    std::uint8_t Style = 0;

    void Assign(const TFont& other) { *this = other; }
    QFont ToQFont() const;
    // Takes face, size and style from a Qt font and keeps the colour.
    void AssignQFont(const QFont& font);
    friend bool operator==(const TFont&, const TFont&) = default;
};
