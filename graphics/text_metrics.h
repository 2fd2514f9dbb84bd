#pragma once

#include "graphics/font.h"
#include "graphics/rect.h"
#include "graphics/text.h"

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

// The measures of texts in one font, kept for the texts asked for lately: a map's redraw asks
// for the same labels each time, and Qt lays a text out anew for every measure of it.
class TTextMetrics {
public:
    // What a text takes from its top-left corner: its advance, and its box of advance by line
    // height grown by whatever its glyphs reach beyond that box.
    struct Measures {
        int advance = 0;
        TRect bounds;
        // The text laid out once, as plain text.
        QStaticText laid;
    };

    // The font of the measures that follow; the texts kept are dropped when its face, size or
    // style differs from the last.
    void Use(const TFont& font);
    const QFont& Font() const { return qfont_; }
    // Changes whenever the font does.
    std::uint64_t Generation() const { return generation_; }
    int Height() const { return metrics_->height(); }
    int Ascent() const { return metrics_->ascent(); }
    // Valid until the next Use or Of.
    const Measures& Of(const String& text);

private:
    // Enough for the labels of a large map; beyond it the kept texts start again.
    static constexpr std::size_t kMaxTexts = 1 << 15;

    bool used_ = false;
    std::uint64_t generation_ = 0;
    String name_;
    std::int32_t height_ = 0;
    std::uint8_t style_ = 0;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
    std::unordered_map<String, Measures> texts_;
};
