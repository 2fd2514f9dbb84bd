/*
 * Turns a polygon, drawn once by QPainter on a scratch image, into moves that can be copied at any
 * offset and in any colours. Record draws in two marker colours, finds the box of opaque pixels,
 * cuts each row into chunks and single pixels, then indexes them by row. Positions in the
 * picture's memory stay zero until SetStride fills them in, and runs for repeated copies are
 * prepared only after that. Text takes another path: its pixels become a bit mask, which can be
 * cut again without an image and needs no stride of its own.
 */
#include "graphics/engine/stamp.h"

#include "base/check.h"
#include "paint/brush.h"
#include "paint/pen.h"
#include "paint/qt_drawing.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <atomic>
#include <new>

namespace {

bool widerStores()
{
#if defined(__GNUC__) && defined(__x86_64__)
    // Fills the data that __builtin_cpu_supports reads; called here because this function runs
    // during static initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const bool kWiderStores = widerStores();
// Initialised after kWiderStores, which must stay above it. Relaxed access is enough, as no other
// data is published through this flag.
std::atomic<bool> recordWide{kWiderStores};

// The colours a stamp is recorded in, told apart afterwards; any two opaque ones would do.
constexpr TColor kPenMark = clBlack;
constexpr TColor kBrushMark = clWhite;

// QPainter's pixels for the polygon, its corners relative to the image, on a transparent image.
QImage drawn(bool pen, bool brush, const QPolygon& polygon, int w, int h, bool extended)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and alpha 0 is what later tells an undrawn pixel from a
    // drawn one.
    image.fill(Qt::transparent);
    TPen qpen;
    qpen.Color = kPenMark;
    qpen.Style = pen ? psSolid : psClear;
    TBrush qbrush;
    qbrush.Color = kBrushMark;
    qbrush.Style = brush ? bsSolid : bsClear;
    {
        // The painter must end with this block, before setPixel writes to the image below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawShape(p, qpen, qbrush, [&] { p.drawPolygon(polygon); });
    }
    // QPainter leaves out a corner or two of the outline; every corner of it is drawn. Corners
    // that all coincide make no polygon, and QPainter draws nothing for them.
    if (pen && extended)
        for (const QPoint& corner : polygon)
            if (image.rect().contains(corner))
                image.setPixel(corner, ColorToRgb(kPenMark));
    return image;
}

TStamp::Ink inkOf(QRgb pixel)
{
    // With antialiasing off, a drawn pixel is exactly one marker or the other; a blended colour
    // could not be assigned to an ink.
    TESSARK_CHECK(pixel == ColorToRgb(kPenMark) || pixel == ColorToRgb(kBrushMark));
    return pixel == ColorToRgb(kPenMark) ? TStamp::kPen : TStamp::kBrush;
}

} // namespace

TStamp TStamp::Record(bool pen, bool brush, const TPoint* points, int count, std::int64_t minX, std::int64_t minY,
                      std::int64_t maxX, std::int64_t maxY, const QRect* window)
{
    // The corner box is set before the early returns, so a stamp without pixels still has it.
    TStamp stamp;
    stamp.corner_left = std::int32_t(minX - points[0].x);
    stamp.corner_top = std::int32_t(minY - points[0].y);
    stamp.corner_right = std::int32_t(maxX + 1 - points[0].x);
    stamp.corner_bottom = std::int32_t(maxY + 1 - points[0].y);
    // The part of the picture drawn on; where the window cuts it, its edge is the picture's.
    std::int64_t left = minX - kMargin, top = minY - kMargin, right = maxX + 1 + kMargin, bottom = maxY + 1 + kMargin;
    if (window) {
        left = std::max<std::int64_t>(left, window->left());
        top = std::max<std::int64_t>(top, window->top());
        right = std::min<std::int64_t>(right, std::int64_t(window->left()) + window->width());
        bottom = std::min<std::int64_t>(bottom, std::int64_t(window->top()) + window->height());
    }
    // The window misses the shape: the stamp stays empty, which TStampEngine::place takes as
    // drawn.
    if (right <= left || bottom <= top)
        return stamp;
    const int w = int(right - left), h = int(bottom - top);
    // With a window, corners may lie outside the image, even at negative positions; QPainter then
    // does the clipping.
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, int(points[i].x - left), int(points[i].y - top));
    const QImage image = drawn(pen, brush, polygon, w, h, maxX > minX || maxY > minY);

    // The box of the pixels drawn, in the image.
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
    }
    // Still at its starting values, w and 0, when no pixel was drawn.
    if (x1 <= x0)
        return stamp;
    // From image pixels to positions relative to the first corner.
    const std::int32_t ox = std::int32_t(left - points[0].x), oy = std::int32_t(top - points[0].y);
    stamp.left = x0 + ox;
    stamp.right = x1 + ox;
    stamp.top = y0 + oy;
    stamp.bottom = y1 + oy;
    // Rows go in from top to bottom, the order indexRows relies on, and top and bottom must be set
    // before it runs.
    for (int y = y0; y < y1; ++y)
        stamp.addRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), x0, x1, ox, y + oy);
    stamp.indexRows();
    return stamp;
}

TStamp TStamp::MaskOf(const QImage& image, std::int32_t ox, std::int32_t oy)
{
    TStamp stamp;
    const int w = image.width(), h = image.height();
    int first = h, last = -1, leftmost = w, rightmost = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) != 0) {
                first = std::min(first, y);
                last = y;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    }
    if (last < 0)
        return stamp;
    stamp.left = ox + leftmost;
    stamp.top = oy + first;
    stamp.right = ox + rightmost + 1;
    stamp.bottom = oy + last + 1;
    // Columns 3 to 67 give 64 / 64 + 1 = 2 words, column 67 being bit 0 of the second.
    stamp.mask_words = (rightmost - leftmost) / 64 + 1;
    stamp.mask.assign(std::size_t(last - first + 1) * std::size_t(stamp.mask_words), 0);
    for (int y = first; y <= last; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint64_t* words = stamp.mask.data() + std::size_t(y - first) * std::size_t(stamp.mask_words);
        for (int x = leftmost; x <= rightmost; ++x)
            if (qAlpha(row[x]) != 0)
                words[(x - leftmost) / 64] |= std::uint64_t(1) << ((x - leftmost) % 64);
    }
    return stamp;
}

// Cut from the bits themselves: a label is cut at every redraw where it crosses an edge.
TStamp TStamp::CutMask(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const
{
    // Clamped to the stamp's own box, so that set() below never reads outside the mask.
    const std::int32_t x0 = std::int32_t(std::max<std::int64_t>(l, left));
    const std::int32_t x1 = std::int32_t(std::min<std::int64_t>(r, right));
    const std::int32_t y0 = std::int32_t(std::max<std::int64_t>(t, top));
    const std::int32_t y1 = std::int32_t(std::min<std::int64_t>(b, bottom));
    TStamp cut;
    auto set = [this](std::int32_t x, std::int32_t y) {
        return mask[std::size_t(y - top) * std::size_t(mask_words) + std::size_t((x - left) / 64)] >> ((x - left) % 64)
            & 1;
    };
    std::int32_t first = y1, last = y0 - 1, leftmost = x1, rightmost = x0 - 1;
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x)
            if (set(x, y)) {
                first = std::min(first, y);
                last = y;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    if (last < first)
        return cut;
    // The box shrinks to the pixels left, but still counts from the same first corner, so the cut
    // is placed where the whole stamp would be. Its words start anew at leftmost, hence the bits
    // are repacked.
    cut.left = leftmost;
    cut.top = first;
    cut.right = rightmost + 1;
    cut.bottom = last + 1;
    cut.mask_words = (rightmost - leftmost) / 64 + 1;
    cut.mask.assign(std::size_t(last - first + 1) * std::size_t(cut.mask_words), 0);
    for (std::int32_t y = first; y <= last; ++y) {
        std::uint64_t* words = cut.mask.data() + std::size_t(y - first) * std::size_t(cut.mask_words);
        for (std::int32_t x = leftmost; x <= rightmost; ++x)
            if (set(x, y))
                words[(x - leftmost) / 64] |= std::uint64_t(1) << ((x - leftmost) % 64);
    }
    return cut;
}

bool TStamp::Wide() { return recordWide.load(std::memory_order_relaxed); }

bool TStamp::SetWide(bool on)
{
    if (on && !kWiderStores)
        return false;
    recordWide.store(on, std::memory_order_relaxed);
    return true;
}

void TStamp::addRow(const QRgb* row, std::int32_t from, std::int32_t to, std::int32_t ox, std::int32_t dy)
{
    const bool wideRuns = Wide();
    for (std::int32_t x = from; x < to;) {
        if (qAlpha(row[x]) == 0) {
            ++x;
            continue;
        }
        std::int32_t end = x + 1;
        while (end < to && qAlpha(row[end]) != 0)
            ++end;
        // A chunk here would write past the run, over pixels the shape does not own.
        if (end - x < kChunk) {
            for (; x < end; ++x)
                pixels.push_back(Pixel{0, x + ox, dy, inkOf(row[x])});
            continue;
        }
        // Even when recording wide, a run of four to seven pixels takes ordinary chunks.
        const int n = wideRuns && end - x >= kWide ? kWide : kChunk;
        for (std::int32_t c = x; c < end; c += n) {
            // A run of ten from column 5 gives chunks at 5, 9 and 11: the last is moved back from
            // 13 to end at 14. Columns 11 and 12 are written twice, in the same ink, since each
            // chunk reads its inks from the row.
            const std::int32_t start = std::min(c, end - n);
            Chunk chunk{0, start + ox, dy, 0};
            for (int i = 0; i < n; ++i)
                if (inkOf(row[start + i]) == kPen)
                    chunk.pen |= std::uint8_t(1u << i);
            (n == kWide ? wide : chunks).push_back(chunk);
        }
        x = end;
    }
}

namespace {

// Moves come row by row, so each row's first is counted and summed up.
template <class Step>
void indexOf(std::vector<Step>& steps, std::vector<std::uint32_t>& rows, std::int32_t top, std::int32_t bottom)
{
    // One entry more than there are rows, so row r always ends at rows[r + 1]. With top -1, bottom
    // 2 and moves in rows -1, -1 and 1, the counts 0, 2, 0, 1 sum to 0, 2, 2, 3; the equal pair is
    // the empty row 0. Without moves the table is all zeros, and every row reads as empty.
    rows.assign(std::size_t(bottom - top) + 1, 0);
    for (const Step& step : steps)
        ++rows[std::size_t(step.dy - top) + 1];
    for (std::size_t r = 1; r < rows.size(); ++r)
        rows[r] += rows[r - 1];
    steps.shrink_to_fit();
}

} // namespace

void TStamp::indexRows()
{
    indexOf(chunks, chunk_row, top, bottom);
    indexOf(wide, wide_row, top, bottom);
    indexOf(pixels, pixel_row, top, bottom);
}

void TStamp::PrepareRuns(std::int32_t step, int rows) const
{
    // A kept stamp, such as a text's, may be copied by other canvases at the same time.
    if (Masked() || Empty())
        return;
    for (TStampRuns& r : runs_) {
        // Step 0 marks a free slot; slots fill in order, so a match is met before a free one.
        if (r.step == step)
            return;
        if (r.step != 0)
            continue;
        try {
            r = TStampRuns::Of(*this, step, rows);
        } catch (const std::bad_alloc&) {
            // The step is kept with empty runs, so later calls return early instead of trying the
            // allocation again until SetStride clears the slot.
            r = TStampRuns{};
            r.step = step;
        }
        return;
    }
}

void TStamp::SetStride(qsizetype to)
{
    pitch = to;
    // Runs belong to the old row length, and clearing them also frees both slots for new steps.
    for (TStampRuns& r : runs_)
        r = TStampRuns{};
    // Widened before multiplying. Rows above the first corner give negative positions: dy -2 and
    // dx 5 at stride 1000 make -1995.
    for (Chunk& chunk : chunks)
        chunk.pos = qsizetype(chunk.dy) * to + chunk.dx;
    for (Chunk& chunk : wide)
        chunk.pos = qsizetype(chunk.dy) * to + chunk.dx;
    for (Pixel& pixel : pixels)
        pixel.pos = qsizetype(pixel.dy) * to + pixel.dx;
}
