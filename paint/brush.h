#pragma once

#include "base/color.h"
#include "memory/pooled.h"

#include <cstddef>
#include <cstdint>

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

// The fill settings of a drawing: a plain value like the pen.
class TBrush : public TPooled<TBrush> {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;

    void Assign(const TBrush& other) { *this = other; }
    friend bool operator==(const TBrush&, const TBrush&) = default;
};
