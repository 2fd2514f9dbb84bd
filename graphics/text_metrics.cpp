/*
 * Measures and lays out texts in one current font, keeping each result under its text. Use must
 * come first, since it creates the metrics that the other methods read. A change of font empties
 * the store and raises the generation, so results from the old font are not returned for the new
 * one.
 */
#include "graphics/text_metrics.h"

#include <QRect>
#include <algorithm>

void TTextMetrics::Use(const TFont& font)
{
    // The colour does not change a glyph's shape.
    if (used_ && font.Name == name_ && font.Height == height_ && font.Style == style_)
        return;
    used_ = true;
    ++generation_;
    name_ = font.Name;
    height_ = font.Height;
    style_ = font.Style;
    qfont_ = font.ToQFont();
    metrics_.emplace(qfont_);
    texts_.clear();
}

const TTextMetrics::Measures& TTextMetrics::Of(const String& text)
{
    auto found = texts_.find(text);
    if (found != texts_.end())
        return found->second;
    // Clearing ends every reference Of returned earlier.
    if (texts_.size() >= kMaxTexts)
        texts_.clear();
    const QString qtext = ToQString(text);
    Measures m;
    m.advance = metrics_->horizontalAdvance(qtext);
    const int h = metrics_->height();
    m.bounds = TRect(0, 0, m.advance, h);
    if (!text.empty()) {
        // Some glyphs reach beyond their advance, or above or below the line.
        const QRect ink = metrics_->boundingRect(qtext).translated(0, metrics_->ascent());
        // QRect's right and bottom are its last pixels, while TRect's lie just outside, hence the
        // + 1 on both.
        if (!ink.isEmpty())
            m.bounds = TRect(std::min(0, ink.left()), std::min(0, ink.top()), std::max(m.advance, ink.right() + 1),
                             std::max(h, ink.bottom() + 1));
    }
    m.laid = QStaticText(qtext);
    m.laid.setTextFormat(Qt::PlainText);
    // Laid out now for the untransformed painter and this font; drawing with another would lay it
    // out again.
    m.laid.prepare(QTransform(), qfont_);
    return texts_.emplace(text, m).first->second;
}
