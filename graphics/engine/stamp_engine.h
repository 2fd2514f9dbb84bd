#pragma once

#include "graphics/engine/band_painter.h"
#include "graphics/engine/blank_bands.h"
#include "graphics/brush.h"
#include "graphics/huge_array.h"
#include "graphics/pen.h"
#include "graphics/point.h"
#include "graphics/engine/stamp.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Draws small solid polygons from stamps: the pixels QPainter sets for one shape and pair of
// colours, recorded once and copied for every later polygon of that combination; one across an
// edge of the picture has a stamp of what QPainter draws of it there. Copies wait in a queue
// whose room is taken when the picture is set, like stamps straight below each other as one
// run; a full queue is copied out, band by band of rows. A blank picture reads white: what the
// stamps leave of a band turns white as they are copied into it, the rest of the picture when
// the waiting stamps are finished.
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
    // The stamp of the last Draw, with its first corner at (x, y); false when that Draw found no
    // stamp, when anything was finished since, or when this one is not for stamps either.
    bool DrawAgain(std::int64_t x, std::int64_t y);
    // DrawAgain where the stamp goes straight below the last one at its run's step, all inside
    // the picture: the run grows by one. False, with nothing done, in any other case.
    bool Lengthen(std::int64_t x, std::int64_t y)
    {
        if (!again_ || count_ == 0)
            return false;
        Op& last = pending_[count_ - 1];
        if (last.stamp != again_ || last.count < 2 || last.x != x || y != run_next_ || y + again_->bottom > height_)
            return false;
        return grow(last, y, last.step, int((y + again_->bottom - 1) >> kBandShift));
    }
    // Copies every waiting stamp and makes the rest of a blank picture white.
    void Finish();
    // Finish, then forget the picture's pixels: the bitmap may hand the picture out, and a
    // shared picture moves its pixels when next written.
    void Release();

private:
    static constexpr int kMaxCorners = 32;
    static constexpr std::int64_t kMaxSide = 256;
    static constexpr std::size_t kMaxStamps = 4096;
    static constexpr int kRecent = 4;
    static constexpr int kBandShift = 5;
    static constexpr int kBand = 1 << kBandShift;
    static constexpr int kMaxBands = 4096;
    static constexpr std::size_t kQueue = std::size_t(1) << 17;
    // Room in the band lists for a map's columns and the places on them, band by band.
    static constexpr std::size_t kEntriesPerBand = 2400;
    // A band's stamps are handed to the painter this many at a time.
    static constexpr std::size_t kPieces = 8192;
    // Runs that reach more than this many bands below their first follow the band walk instead
    // of being listed in each band; so many of them at most, the rest are listed.
    static constexpr int kLongBands = 2;
    static constexpr std::size_t kMaxLong = std::size_t(1) << 14;

    // The last few combinations, compared with a polygon's corners before any key is made.
    struct Recent {
        std::uint32_t pen = 0, brush = 0;
        int count = 0;
        std::int32_t corners[2 * (kMaxCorners - 1)] = {};
        const TStamp* stamp = nullptr;
    };
    // A stamp waiting to be copied, with the position of its first corner, or a run of count
    // copies, each step rows below the one before.
    struct Op {
        const TStamp* stamp;
        std::int32_t x, y, step, count;
    };
    // A long run under way, with the first and last of its stamps that met the band before, and
    // what the walk needs of its op and stamp at hand.
    struct Run {
        std::uint32_t op;
        std::int32_t first, last;
        std::int32_t x, y, step, count, top, bottom, left, right;
        const TStamp* stamp;
    };

    const TStamp* record(std::uint32_t penKey, std::uint32_t brushKey, const TPen& pen, const TBrush& brush,
                         const TPoint* points, int count, bool cut);
    bool place(const TStamp& stamp, std::int64_t x, std::int64_t y);
    // One more stamp at y, step rows below the one before, ending in band b1; false when the
    // band lists have no room for it.
    bool grow(Op& last, std::int64_t y, std::int64_t step, int b1)
    {
        const std::size_t spans = std::size_t(b1 - run_band_);
        if (ordered_ + spans > order_.size() || std::size_t(b1 - band_lo_) >= next_.size())
            return false;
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

    QImage* target_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;

    THugeArray<Op> pending_;
    // Of the last op: where its run would go on, and its last band.
    std::int64_t run_next_ = 0;
    int run_band_ = 0;
    THugeArray<TBandPainter::Piece> pieces_;
    TBandPainter painter_;
    std::size_t count_ = 0;
    THugeArray<std::uint32_t> order_;
    std::size_t ordered_ = 0;
    int band_lo_ = 0, band_hi_ = -1;
    std::vector<std::uint32_t> first_, next_;
    // The long runs in order of their first band, and where each band's begin.
    THugeArray<std::uint32_t> longs_, starts_, started_;
    THugeArray<Run> active_, spare_;
    std::vector<std::int32_t> reach_lo_, reach_hi_;

    TBlankBands blank_;

    Recent recent_[kRecent];
    int recent_count_ = 0;
    int last_ = 0;
    int next_recent_ = 0;
    const TStamp* again_ = nullptr;
    std::unordered_map<std::u32string, TStamp> stamps_;
};
