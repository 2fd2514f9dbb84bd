#pragma once

#include "graphics/brush.h"
#include "graphics/check.h"
#include "graphics/engine/band_painter.h"
#include "graphics/engine/blank_bands.h"
#include "graphics/engine/stamp.h"
#include "graphics/huge_array.h"
#include "graphics/pen.h"
#include "graphics/point.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>
#include <memory>
#include <unordered_map>
#include <vector>

// Draws small solid polygons from stamps: which pixels QPainter sets for one shape, recorded
// once and copied in the colours of every later polygon of that shape; one across an edge of
// the picture has a stamp of what QPainter draws of it there. Copies wait in a queue whose room
// is taken when the picture is set, like copies straight below each other as one run; a full
// queue is copied out, band by band of rows. A blank picture reads white: what the stamps leave
// of a band turns white as they are copied into it, the rest of the picture when the waiting
// copies are finished.
class TStampEngine {
public:
    TStampEngine();
    TStampEngine(const TStampEngine&) = delete;
    TStampEngine& operator=(const TStampEngine&) = delete;

    // The picture drawn into; blank when all its pixels are zero and are to read white.
    void SetTarget(QImage* image, bool blank);
    // False when the polygon is not for stamps (a pen mode, style or width that reads or
    // patterns, too many corners, too large a shape): the caller draws it, after Finish.
    // Otherwise it is drawn, or waits to be.
    bool Draw(const TPen& pen, const TBrush& brush, const TPoint* points, int count);
    // The stamp and colours of the last Draw, with its first corner at (x, y); false when that
    // Draw found no stamp, when anything was finished since, or when this one is not for stamps
    // either.
    bool DrawAgain(std::int64_t x, std::int64_t y);
    // DrawAgain in the colours of this pen and brush, whose styles, modes and widths are those
    // of the last Draw.
    bool DrawRecoloured(const TPen& pen, const TBrush& brush, std::int64_t x, std::int64_t y);
    // DrawAgain where the stamp goes straight below the last one at its run's step, all inside
    // the picture: the run grows by one. False, with nothing done, in any other case.
    bool Lengthen(std::int64_t x, std::int64_t y)
    {
        if (!again_ || count_ == 0)
            return false;
        TStampCopy& last = pending_[count_ - 1];
        if (last.stamp != again_ || last.count < 2 || last.x != x || y != run_next_ || y + again_->bottom > height_)
            return false;
        return grow(last, y, last.step, int((y + again_->bottom - 1) >> kBandShift));
    }
    // Draw of the polygon copies times, each copy step rows below the one before, copy k in the
    // colours pens[k] and brushes[k] and otherwise in pen and brush; how many of the first
    // copies were drawn, 0 when not even the first was.
    int DrawColumn(const TPen& pen, const TBrush& brush, const TPoint* points, int count, int copies, int step,
                   const TColor* pens, const TColor* brushes);
    // The stamp of the last Draw while DrawAgain may use it, else null.
    const TStamp* Last() const { return again_; }
    // Copies every waiting stamp and makes the rest of a blank picture white.
    void Finish();
    // Finish, then forget the picture's pixels: the bitmap may hand the picture out, and a
    // shared picture moves its pixels when next written.
    void Release();

private:
    // The most corners and the widest or tallest shape drawn from a stamp.
    static constexpr int kMaxCorners = 32;
    static constexpr std::int64_t kMaxSide = 256;
    // The most stamps kept, and the shapes looked at before the table.
    static constexpr std::size_t kMaxStamps = 4096;
    static constexpr int kRecent = 4;
    // A band is kBand rows; the band lists cover at most kMaxBands of them at once.
    static constexpr int kBandShift = 5;
    static constexpr int kBand = 1 << kBandShift;
    static constexpr int kMaxBands = 4096;
    // The most copies waiting at once.
    static constexpr std::size_t kQueue = std::size_t(1) << 17;
    // Room in the band lists for a map's columns and the places on them, band by band.
    static constexpr std::size_t kEntriesPerBand = 2400;
    // A band's copies are handed to the painter this many at a time.
    static constexpr std::size_t kPieces = 8192;
    // Pictures of this many bands or more are copied by several threads, when a copying lists
    // this many band entries: a few copies are done before the threads would start.
    static constexpr std::size_t kParallelBands = 8;
    static constexpr std::size_t kParallelEntries = 4096;

    // One of the last few shapes, compared with a polygon's corners before any key is made.
    struct Recent {
        bool pen = false, brush = false;
        int count = 0;
        std::int32_t corners[2 * (kMaxCorners - 1)] = {};
        const TStamp* stamp = nullptr;
    };
    // What one thread copies a band with: the parts of the band's copies that meet it, as
    // handed to its painter. Lane 0 is the drawing thread's.
    struct Lane {
        THugeArray<TStampCopy> pieces;
        TBandPainter painter;
    };

    void setInks(const TPen& pen, const TBrush& brush);
    TInks inks(const TPen& pen, const TBrush& brush, TColor penColour, TColor brushColour) const;
    bool lengthenBy(const TPen& pen, const TBrush& brush, std::int64_t y, int copies, int step, const TColor* pens,
                    const TColor* brushes);
    const TStamp* recent(bool pen, bool brush, const TPoint* points, int count);
    const TStamp* record(bool pen, bool brush, const TPoint* points, int count, bool cut);
    void remember(bool pen, bool brush, const TPoint* points, int count, const TStamp* stamp);
    bool place(const TStamp& stamp, std::int64_t x, std::int64_t y);
    // One more stamp at y, step rows below the one before, ending in band b1, in the inks of
    // this Draw; false when the band lists or the inks have no room for it.
    bool grow(TStampCopy& last, std::int64_t y, std::int64_t step, int b1)
    {
        TESSARK_CHECK(y == last.y + std::int64_t(last.count) * step);
        TESSARK_CHECK(last.ink + std::uint32_t(last.ink_step ? last.count : 1) == inked_);
        const std::size_t spans = std::size_t(b1 - run_band_);
        if (ordered_ + spans > order_.size() || std::size_t(b1 - band_lo_) >= next_.size())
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
    void bandsOf(const TStampCopy& copy, int& b0, int& b1) const;
    void execute(bool final);
    void countBands(int bands);
    void listBands(int bands);
    void paintBands(int bands);
    void paintBand(std::uint32_t* base, int b, Lane& lane);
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
    // Band b's copies are order_[first_[b] .. first_[b + 1] - 1], indices into pending_;
    // next_[b] is where the next one goes while they are listed.
    THugeArray<std::uint32_t> order_;
    std::vector<std::uint32_t> first_, next_;
    // Of a blank picture: the columns band b's copies reach, reach_lo_[b] .. reach_hi_[b] - 1.
    std::vector<std::int32_t> reach_lo_, reach_hi_;
    // The lanes of the threads that copy bands, lane 0 the drawing thread's.
    std::vector<std::unique_ptr<Lane>> lanes_;
    TBlankBands blank_;

    // The last shapes drawn, recent_[last_] the latest; the next new one replaces
    // recent_[next_recent_].
    Recent recent_[kRecent];
    int recent_count_ = 0;
    int last_ = 0;
    int next_recent_ = 0;
    // The stamp and the inks of the last Draw, while DrawAgain may use them.
    const TStamp* again_ = nullptr;
    TInks ink_{{0, 0}};
    // Every stamp recorded, by its shape; a stamp stays where it is until the table is cleared.
    std::unordered_map<std::u32string, TStamp> stamps_;
};
