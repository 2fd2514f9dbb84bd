#include "graphics/font.h"

#include <cstdlib>

QFont TFont::ToQFont() const
{
    QFont font;
    // The face named by old forms is rarely installed. It falls back on a sans serif with good
    // hinting instructions, which the install script brings: without antialiasing, only fully
    // hinted glyphs stay apart at small sizes ("rn" would read as "m").
    font.setFamilies({ToQString(Name), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(Height == 0 ? 11 : std::abs(Height));
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

void TFont::AssignQFont(const QFont& font)
{
    Name = FromQString(font.family());
    if (font.pixelSize() > 0)
        Height = -font.pixelSize();
    else
        Height = -static_cast<std::int32_t>(font.pointSizeF() * 96.0 / 72.0);
    Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0)
        | (font.strikeOut() ? fsStrikeOut : 0);
}
