#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The bands of rows of a blank picture, whose pixels start zero and are to read white, and
// which of their columns are final. Once a band's stamps are in, what is still zero among the
// new columns they reach was never drawn (docs/drawing.md) and turns white while those rows are
// fresh. The final columns of a band stay one run, widened to take these and any gap between.
class TBlankBands {
public:
    // A picture of that many pixels a row and rows, in bands of rows rows; none when blank is false.
    void Start(bool blank, qsizetype stride, int width, int height, int rows);
    bool Blank() const { return blank_; }
    // After a band's stamps are in: columns from .. to - 1 were reached.
    void Whiten(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to);
    // Makes the rest of every band white; the picture is no longer blank.
    void Finish(std::uint32_t* bits);

private:
    void fill(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to) const;
    void unzero(std::uint32_t* bits, int band, std::int32_t from, std::int32_t to) const;

    // Whether the picture is still blank somewhere.
    bool blank_ = false;
    // The picture's pixels a row, its size and the rows of a band.
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0, rows_ = 1;
    // Band b's final columns are lo_[b] .. hi_[b] - 1; none when they meet.
    std::vector<std::int32_t> lo_, hi_;
};
