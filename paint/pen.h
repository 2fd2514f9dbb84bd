#pragma once

#include "base/color.h"
#include "memory/pooled.h"

#include <cstddef>
#include <cstdint>

enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The outline settings of a drawing: a plain value, cheap enough for every hex to own one.
class TPen : public TPooled<TPen> {
public:
    TColor Color = clBlack;
    std::int32_t Width = 1;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;

    void Assign(const TPen& other) { *this = other; }
    friend bool operator==(const TPen&, const TPen&) = default;
};
