#pragma once

#include "graphics/color.h"
#include "graphics/fixed_pool.h"

#include <cstddef>
#include <cstdint>

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

// The fill settings of a drawing: a plain value like the pen.
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;

    void Assign(const TBrush& other) { *this = other; }
    friend bool operator==(const TBrush&, const TBrush&) = default;

    // Every cell owns one on the heap, so they come from a pool of their exact size.
    static void* operator new(std::size_t size) { return pool().Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool().Release(p, size); }

private:
    static TFixedPool& pool()
    {
        static constinit TFixedPool pool(sizeof(TBrush));
        return pool;
    }
};
