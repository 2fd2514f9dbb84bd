#include "graphics/text_metrics.h"

#include "graphics/engine/stamp.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>

namespace {

// The most pixels a text is drawn into to find its ink; a larger text is drawn by drawText alone.
constexpr std::int64_t kMaxArea = std::int64_t(1) << 22;

// Where the ink of a text drawn in black on a clear image lies, empty when there is none, and
// whether all of it is black: a font's coloured glyphs are not one ink.
QRect inkOf(const QImage& image, bool& black)
{
    const int w = image.width(), h = image.height();
    int left = w, top = h, right = -1, bottom = -1;
    black = true;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < w && row[first] == 0)
            ++first;
        if (first == w)
            continue;
        int last = w - 1;
        while (row[last] == 0)
            --last;
        for (int x = first; x <= last; ++x)
            black &= row[x] == 0 || row[x] == 0xFF000000u;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void TTextMetrics::Use(const TFont& font)
{
    // The colour does not change a glyph's shape.
    if (Keeps(font))
        return;
    used_ = true;
    name_ = font.Name;
    height_ = font.Height;
    style_ = font.Style;
    qfont_ = font.ToQFont();
    metrics_.emplace(qfont_);
    texts_.clear();
    slots_.Clear();
}

TTextMetrics::Measures& TTextMetrics::Of(const String& text, THashSlots::Hint* hint)
{
    auto same = [&](std::uint32_t i) { return texts_[i].text == text; };
    if (const std::uint32_t hinted = slots_.Hinted(hint, same); hinted != THashSlots::kNone)
        return texts_[hinted].measures;
    const std::uint64_t hash = std::hash<String>{}(text);
    if (const std::uint32_t found = slots_.Find(hash, same, hint); found != THashSlots::kNone)
        return texts_[found].measures;
    if (Full()) {
        texts_.clear();
        slots_.Clear();
    }
    const QString qtext = ToQString(text);
    Measures m;
    m.advance = metrics_->horizontalAdvance(qtext);
    m.bounds = TRect(0, 0, m.advance, metrics_->height());
    if (!text.empty())
        measureInk(qtext, m);
    texts_.push_back(Text{text, std::move(m)});
    slots_.Add(hash, std::uint32_t(texts_.size() - 1), hint);
    return texts_.back().measures;
}

// Qt's bounding boxes miss ink (marks before any letter, marks alone, a soft hyphen at the
// end), so the text is drawn with room around the box they give; ink that reaches the edge of
// that room may go further, and the room grows.
void TTextMetrics::measureInk(const QString& text, Measures& m) const
{
    const QRect hint = metrics_->boundingRect(text)
                           .translated(0, metrics_->ascent())
                           .united(QRect(0, 0, std::max(m.advance, 1), metrics_->height()));
    for (std::int64_t room = std::max(metrics_->height(), 8);; room *= 4) {
        const std::int64_t w = hint.width() + 2 * room, h = hint.height() + 2 * room;
        if (w * h > kMaxArea) {
            constexpr std::int32_t far = std::numeric_limits<std::int32_t>::max() / 2;
            m.bounds = TRect(-far, -far, far, far);
            return;
        }
        const std::int64_t left = hint.left() - room, top = hint.top() - room;
        QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        // Qt answers a failed allocation with an empty image, which would read as a text without ink.
        if (image.isNull())
            throw std::bad_alloc();
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setFont(qfont_);
            p.setPen(Qt::black);
            p.drawText(int(-left), int(-top + metrics_->ascent()), text);
        }
        bool black = true;
        const QRect ink = inkOf(image, black);
        if (ink.isEmpty()) {
            m.ink = std::make_unique<TStamp>();
            return;
        }
        if (ink.left() == 0 || ink.top() == 0 || ink.right() == w - 1 || ink.bottom() == h - 1)
            continue;
        const std::int32_t l = std::int32_t(ink.left() + left), t = std::int32_t(ink.top() + top);
        m.bounds = TRect(std::min(m.bounds.Left, l), std::min(m.bounds.Top, t),
                         std::max(m.bounds.Right, l + ink.width()), std::max(m.bounds.Bottom, t + ink.height()));
        if (black) {
            const QImage inked = image.copy(ink);
            if (inked.isNull())
                throw std::bad_alloc();
            m.ink = std::make_unique<TStamp>(
                TStamp::MaskOf(inked, std::int32_t(left + ink.left()), std::int32_t(top + ink.top())));
        }
        return;
    }
}
