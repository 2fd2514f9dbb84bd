#pragma once

#include "base/hash_slots.h"
#include "base/rect.h"
#include "base/text.h"
#include "graphics/font.h"

#include <QFont>
#include <QFontMetrics>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

class TStamp;

// The measures of texts in one font, kept for the texts asked for lately: a map's redraw asks
// for the same labels each time, and Qt lays a text out anew for every measure of it. A text's
// pixels are those QPainter::drawText sets for it, found once by drawing it alone.
class TTextMetrics {
public:
    struct Measures {
        int advance = 0;
        // The box of advance by line height from the top-left corner, grown to hold the ink.
        TRect bounds;
        // The pixels drawText sets in the pen's ink, relative to the top-left corner; their
        // box is the stamp's. Without it (coloured glyphs, or too large a text, whose bounds
        // are then the whole range of coordinates) only drawText itself draws the text.
        std::unique_ptr<TStamp> ink;
    };

    // The font of the measures that follow; the texts kept are dropped when its face, size or
    // style differs from the last.
    void Use(const TFont& font);
    // Whether Use(font) keeps the texts measured.
    bool Keeps(const TFont& font) const
    {
        return used_ && font.Name == name_ && font.Height == height_ && font.Style == style_;
    }
    // Whether the next new text drops those kept.
    bool Full() const { return texts_.size() >= kMaxTexts; }
    const QFont& Font() const { return qfont_; }
    int Height() const { return metrics_->height(); }
    int Ascent() const { return metrics_->ascent(); }
    // Valid until the next Use or Of. A hint, when given, says where the text was found the
    // last time, and where it is found now.
    Measures& Of(const String& text, THashSlots::Hint* hint = nullptr);

private:
    // Enough for the labels of a large map; beyond it the kept texts start again.
    static constexpr std::size_t kMaxTexts = 1 << 15;

    void measureInk(const QString& text, Measures& m) const;

    bool used_ = false;
    String name_;
    std::int32_t height_ = 0;
    std::uint8_t style_ = 0;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
    struct Text {
        String text;
        Measures measures;
    };
    // They stay where they are: waiting copies of their stamps point into them.
    std::deque<Text> texts_;
    THashSlots slots_;
};
