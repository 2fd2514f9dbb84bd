#pragma once

#include "graphics/engine/stamp.h"
#include "graphics/font.h"
#include "graphics/rect.h"
#include "graphics/text.h"

#include <QFont>
#include <QFontMetrics>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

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
        // box is the stamp's. Without it (too large a text) only drawText itself draws it,
        // and bounds hold the whole range of coordinates.
        bool kept = false;
        TStamp ink;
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
    // Valid until the next Use or Of.
    Measures& Of(const String& text);

private:
    // Enough for the labels of a large map; beyond it the kept texts start again.
    static constexpr std::size_t kMaxTexts = 1 << 15;

    struct Text {
        String text;
        Measures measures;
    };

    void measureInk(const QString& text, Measures& m) const;
    Measures& measure(const String& text);

    bool used_ = false;
    String name_;
    std::int32_t height_ = 0;
    std::uint8_t style_ = 0;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
    // The texts in the order first asked for, which stay where they are, and where each is. A
    // redraw asks for them in the same order every time, so the one after the last asked for
    // is tried first: it lies next in memory, where a look-up would miss the cache.
    std::deque<Text> texts_;
    std::unordered_map<std::string_view, std::size_t> index_;
    std::size_t last_ = 0;
};
