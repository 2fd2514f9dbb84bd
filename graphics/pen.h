#pragma once

#include "graphics/color.h"
#include "graphics/fixed_pool.h"

#include <cstddef>
#include <cstdint>

enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The outline settings of a drawing: a plain value, cheap enough for every hex to own one.
class TPen {
public:
    TColor Color = clBlack;
    std::int32_t Width = 1;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;

    void Assign(const TPen& other) { *this = other; }
    friend bool operator==(const TPen&, const TPen&) = default;

    // Every cell owns one on the heap, so they come from a pool of their exact size.
    static void* operator new(std::size_t size) { return pool().Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool().Release(p, size); }

private:
    static TFixedPool& pool()
    {
        static constinit TFixedPool pool(sizeof(TPen));
        return pool;
    }
};
