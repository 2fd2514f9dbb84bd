#pragma once

#include "base/point.h"
#include "base/rect.h"
#include "graphics/canvas.h"
#include "memory/pooled.h"
#include "paint/brush.h"
#include "paint/pen.h"

#include <cstddef>
#include <cstdint>

// One flat-topped hexagonal cell: its centre, its six corners computed once in whole pixels,
// and its own outline pen and fill brush.
class hex_t : public TPooled<hex_t> {
public:
    TPoint stred;
    TPoint vrcholy[6];
    std::int32_t vyska;
    std::int32_t sirka;
    TPen* pero;
    TBrush* stetec;

    hex_t(int x, int y, int vyska);
    hex_t(int x, int y, const hex_t& vzor);
    hex_t(const hex_t& jiny);
    hex_t& operator=(const hex_t&) = delete;
    virtual ~hex_t();

    virtual hex_t* kopie() const;
    virtual void kresli(TCanvas* platno);

    // 1 when the point lies within the cell's inner circle (widened by truncation), else 0.
    int obsahuje(int x, int y) const;
    // The part of a picture that kresli may change, with a pixel to spare on every side.
    TRect rozsah() const;

private:
    void spocti_vrcholy(int x, int y, int vyska);
    void vychozi_kresleni();
};
