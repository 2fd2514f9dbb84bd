#pragma once

#include "base/check.h"
#include "base/hash_slots.h"
#include "base/point.h"
#include "graphics/engine/band_lists.h"
#include "graphics/engine/blank_bands.h"
#include "graphics/engine/stamp.h"
#include "memory/huge_array.h"
#include "paint/brush.h"
#include "paint/pen.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

// Draws small solid polygons from stamps: which pixels QPainter sets for one shape, recorded
// once and copied in the colours of every later polygon of that shape; one across an edge of
// the picture has a stamp of what QPainter draws of it there. Copies wait in a queue whose room
// is taken when the picture is set, like copies straight below each other as one run; a full
// queue is copied out, band by band of rows, by several threads when it is big. A blank
// picture reads white: what the stamps leave of a band turns white as they are copied into it,
// the rest of the picture when the waiting copies are finished (docs/drawing.md).
class TStampEngine {
public:
    TStampEngine();
    TStampEngine(const TStampEngine&) = delete;
    TStampEngine& operator=(const TStampEngine&) = delete;

    // The picture drawn into; blank when all its pixels are zero and are to read white.
    void SetTarget(QImage* image, bool blank);
    // False when the polygon is not for stamps (a pen mode, style or width that reads or
    // patterns, too many corners, too large a shape): the caller draws it, after Finish.
    // Otherwise it is drawn, or waits to be. A hint, when given, says where its stamp was found
    // the last time, and where it is found now.
    bool Draw(const TPen& pen, const TBrush& brush, const TPoint* points, int count, THashSlots::Hint* hint = nullptr);
    // Draw of the polygon copies times, each copy step rows below the one before, copy k in the
    // colours pens[k] and brushes[k] and otherwise in pen and brush; how many of the first
    // copies were drawn, 0 when not even the first was.
    int DrawColumn(const TPen& pen, const TBrush& brush, const TPoint* points, int count, int copies, int step,
                   const TColor* pens, const TColor* brushes);
    // A masked stamp the caller keeps, such as a text's, copied in these inks at (x, y); it must
    // stay until the next Finish. Across an edge of the picture it is cut to it when cut is true;
    // false otherwise: the caller draws it, after Finish.
    bool DrawKept(const TStamp& stamp, std::int64_t x, std::int64_t y, const TInks& inks, bool cut);
    // Copies every waiting stamp and makes the rest of a blank picture white.
    void Finish();
    // Finish, then forget the picture's pixels: the bitmap may hand the picture out, and a
    // shared picture moves its pixels when next written.
    void Release();

private:
    // The most corners and the widest or tallest shape drawn from a stamp.
    static constexpr int kMaxCorners = 32;
    // A shape's key: what shows, each corner from the first, and where a cut meets the edges.
    static constexpr int kMaxKey = 1 + 2 * (kMaxCorners - 1) + 5;
    static constexpr std::int64_t kMaxSide = 256;
    // The most stamps kept, and the shapes looked at before the table. A map's places come in
    // thousands of sizes, each a stamp, and a redraw that clears the table records them again.
    static constexpr std::size_t kMaxStamps = std::size_t(1) << 15;
    static constexpr int kRecent = 4;
    // A band is kBand rows; the band lists cover at most kMaxBands of them at once.
    static constexpr int kBandShift = TBandLists::kShift;
    static constexpr int kBand = TBandLists::kRows;
    static constexpr int kMaxBands = 4096;
    // The most copies waiting at once.
    static constexpr std::size_t kQueue = std::size_t(1) << 17;
    // Room in the band lists for a map's columns and the places on them, band by band.
    static constexpr std::size_t kEntriesPerBand = 2400;

    // One of the last few shapes, compared with a polygon's corners before any key is made.
    struct Recent {
        bool pen = false, brush = false;
        int count = 0;
        std::int32_t corners[2 * (kMaxCorners - 1)] = {};
        const TStamp* stamp = nullptr;
    };

    void setInks(const TPen& pen, const TBrush& brush);
    TInks inks(const TPen& pen, const TBrush& brush, TColor penColour, TColor brushColour) const;
    bool inkCopies(const TPen& pen, const TBrush& brush, TStampCopy& last, int copies, const TColor* pens,
                   const TColor* brushes);
    bool inksOf(const TPen& pen, const TBrush& brush, const TColor* pens, const TColor* brushes, int n, TInks* out,
                const TInks& like) const;
    bool lengthenBy(const TPen& pen, const TBrush& brush, std::int64_t x, std::int64_t y, int copies, int step,
                    const TColor* pens, const TColor* brushes);
    const TStamp* recent(bool pen, bool brush, const TPoint* points, int count);
    const TStamp* record(bool pen, bool brush, const TPoint* points, int count, bool cut,
                         THashSlots::Hint* hint = nullptr);
    void remember(bool pen, bool brush, const TPoint* points, int count, const TStamp* stamp);
    bool place(const TStamp& stamp, std::int64_t x, std::int64_t y);
    // One more stamp at y, step rows below the one before, ending in band b1, in the inks of
    // this Draw; false when the band lists or the inks have no room for it.
    bool grow(TStampCopy& last, std::int64_t y, std::int64_t step, int b1)
    {
        TESSARK_CHECK(y == last.y + std::int64_t(last.count) * step);
        TESSARK_CHECK(last.ink + std::uint32_t(last.ink_step ? last.count : 1) == inked_);
        const std::size_t spans = std::size_t(b1 - run_band_);
        if (ordered_ + spans > lists_.Entries() || std::size_t(b1 - band_lo_) >= lists_.Bands())
            return false;
        if (last.ink_step != 0 || !(inks_[last.ink] == ink_)) {
            // Copies in other colours: from now on every copy has its own inks.
            const std::size_t more = last.ink_step ? 1 : std::size_t(last.count);
            if (inked_ + more > inks_.size())
                return false;
            if (last.ink_step == 0)
                std::fill_n(inks_.data() + inked_, last.count - 1, inks_[last.ink]);
            inked_ += more;
            inks_[inked_ - 1] = ink_;
            last.ink_step = 1;
        }
        last.step = std::int32_t(step);
        ++last.count;
        run_next_ = y + step;
        run_band_ = b1;
        band_hi_ = std::max(band_hi_, b1);
        ordered_ += spans;
        return true;
    }
    void execute(bool final);
    std::uint32_t* bits();

    // The picture, its pixels once asked for, and its size.
    QImage* target_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;

    // The waiting copies in drawing order, count_ of them, and their inks, inked_ of them: the
    // last copy's are the last.
    THugeArray<TStampCopy> pending_;
    std::size_t count_ = 0;
    THugeArray<TInks> inks_;
    std::size_t inked_ = 0;
    // Of the last copy: the row where its run would go on (from two stamps on), and its last band.
    std::int64_t run_next_ = 0;
    int run_band_ = 0;
    // The bands the waiting copies meet, and how many band list entries they take.
    int band_lo_ = 0, band_hi_ = -1;
    std::size_t ordered_ = 0;
    // The waiting copies' band lists, by which they are copied out.
    TBandLists lists_;
    TBlankBands blank_;

    // The last shapes drawn, recent_[last_] the latest; the next new one replaces
    // recent_[next_recent_].
    Recent recent_[kRecent];
    int recent_count_ = 0;
    int last_ = 0;
    int next_recent_ = 0;
    // The stamp and the inks of the last Draw, while the rest of its column may use them.
    const TStamp* again_ = nullptr;
    TInks ink_{{0, 0}};
    // Every stamp recorded, its shape's key keys_[key_at ..] of key_size words; a stamp stays
    // where it is until the table is cleared.
    struct Kept {
        std::uint32_t key_at, key_size;
        TStamp stamp;
    };
    std::deque<Kept> stamps_;
    std::vector<std::uint32_t> keys_;
    THashSlots slots_;
    // Kept stamps cut to the picture, until the next Finish.
    std::deque<TStamp> cuts_;
};
