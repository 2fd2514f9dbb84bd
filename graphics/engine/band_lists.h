#pragma once

#include "graphics/engine/band_painter.h"
#include "graphics/engine/blank_bands.h"
#include "graphics/engine/stamp.h"
#include "memory/huge_array.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

// The waiting copies of stamps listed band by band of rows and copied out band by band, each
// band's in drawing order: that gives every pixel the same last writer as copying them one by
// one, while a band's rows stay in the cache. A big copying is shared among threads by band.
class TBandLists {
public:
    // A band is kRows rows. A copying sweeps a band from left to right, and the processor
    // fetches ahead the rows it writes only when they are few: the same stores into a picture
    // of 6000 x 8008 took 45 ms in bands of 32 rows, 19 ms of 16 and 15.5 ms of 8 (memset 12.8).
    static constexpr int kShift = 3;
    static constexpr int kRows = 1 << kShift;

    // Room for that many copies and band entries over at most that many bands at once, in a
    // picture of that many pixels a row and rows; taken now.
    void SetSize(std::size_t copies, std::size_t entries, std::size_t bands, qsizetype stride, int height);
    std::size_t Entries() const { return order_.size(); }
    std::size_t Bands() const { return next_.size(); }
    // Copies count copies, which meet bands lo .. hi and take entries band entries, in their
    // inks into the picture at bits; of a blank picture, what they leave of their reach in a
    // band turns white.
    void Copy(std::uint32_t* bits, const TStampCopy* copies, std::size_t count, const TInks* inks, int lo, int hi,
              std::size_t entries, TBlankBands& blank);

private:
    // What one thread copies a band with.
    struct Lane {
        TBandPainter painter;
    };

    // The bands a copy meets, lo_ counted as 0.
    struct Span {
        std::int32_t b0, b1;
    };

    void ahead(std::size_t i) const;
    void spans();
    // The first band, lo_ counted as 0, of one of that many equal shares of the bands.
    int firstBand(int piece, int pieces) const { return bands_ * piece / pieces; }
    void count(int piece, int pieces);
    void list(int piece, int pieces);
    void paint(int b, Lane& lane);

    // The copying under way: its copies and inks, its bands lo_ .. lo_ + bands_ - 1, the
    // picture and whether it is blank.
    const TStampCopy* copies_ = nullptr;
    std::size_t count_ = 0;
    const TInks* inks_ = nullptr;
    int lo_ = 0, bands_ = 0;
    std::uint32_t* bits_ = nullptr;
    TBlankBands* blank_ = nullptr;

    // Of each waiting copy, in drawing order.
    THugeArray<Span> spans_;
    // Band b's copies are order_[first_[b] .. first_[b + 1] - 1], indices into the copies;
    // next_[b] is where the next one goes while they are listed.
    THugeArray<std::uint32_t> order_;
    std::vector<std::uint32_t> first_, next_;
    // Of a blank picture: the columns band b's copies reach, reach_lo_[b] .. reach_hi_[b] - 1.
    std::vector<std::int32_t> reach_lo_, reach_hi_;
    // The lanes of the threads that copy bands, lane 0 the drawing thread's.
    std::vector<std::unique_ptr<Lane>> lanes_;
};
