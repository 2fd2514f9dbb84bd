#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

class TStamp;

// What a band of rows takes from a run of copies of one stamp, step rows apart, as one list of
// stores for each row a copy's first corner can lie on above the band's top: the copies that
// meet the band, each with the stores of its rows inside it, in drawing order, and without the
// stores that a later copy of the list overwrites whole. A band inside a long run then costs
// one look-up instead of a cutting of each copy it meets.
class TStampRuns {
public:
    // Four pixels from a copy's first corner (pos, in the picture's memory), lane i all ones
    // when pixel i takes the pen: a store is then an and and an exclusive or of the inks.
    struct alignas(16) Store {
        std::uint32_t pen[4];
        std::int32_t pos;
    };
    // Eight pixels from a copy's first corner, bit i of pen set when pixel i takes the pen.
    struct Wide {
        std::int32_t pos;
        std::uint32_t pen;
    };
    // One pixel of a run shorter than a store, in ink ink.
    struct Dot {
        std::int32_t pos;
        std::int32_t ink;
    };
    // The stores, wide stores and dots of the copy copy places after the one whose first
    // corner lies above the band's top, with the colours of that copy.
    struct Part {
        std::int32_t copy;
        std::uint32_t store0, store1, wide0, wide1, dot0, dot1;
    };
    // For a band's top phase rows below a copy's first corner: parts part0 .. part1 - 1, which
    // are of the copies first .. last places after it.
    struct Phase {
        std::int32_t first, last;
        std::uint32_t part0, part1;
    };

    // The step of the runs; 0 when none is built. Built but empty when the step does not pay.
    std::int32_t step = 0;
    // log2 of the step when it is a power of two, otherwise -1.
    int shift = -1;
    std::vector<Store> stores;
    std::vector<Wide> wides;
    std::vector<Dot> dots;
    std::vector<Part> parts;
    std::vector<Phase> phases;

    bool Usable() const { return !phases.empty(); }
    // The runs of that step for bands of that many rows; empty when a position does not fit in
    // the picture's memory, or the lists would be too long to pay.
    static TStampRuns Of(const TStamp& stamp, std::int32_t step, int rows);
};
