#include "model/hex.h"

#include "base/corner_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

hex_t::hex_t(int x, int y, int v) : stred(x, y)
{
    spocti_vrcholy(x, y, v);
    vyska = vrcholy[4].y - vrcholy[0].y;
    sirka = vrcholy[2].x - vrcholy[5].x;
    vychozi_kresleni();
}

// Height and width come from the prototype unchanged; only the corners are computed again,
// so an odd prototype height can leave sirka one side length off the corners.
hex_t::hex_t(int x, int y, const hex_t& vzor) : stred(x, y), vyska(vzor.vyska), sirka(vzor.sirka)
{
    spocti_vrcholy(x, y, vyska);
    vychozi_kresleni();
}

hex_t::hex_t(const hex_t& jiny)
    : stred(jiny.stred), vyska(jiny.vyska), sirka(jiny.sirka), pero(new TPen), stetec(nullptr)
{
    for (int i = 0; i < 6; ++i)
        vrcholy[i] = jiny.vrcholy[i];
    try {
        stetec = new TBrush;
    } catch (...) {
        delete pero;
        throw;
    }
    pero->Assign(*jiny.pero);
    stetec->Assign(*jiny.stetec);
}

hex_t::~hex_t()
{
    delete pero;
    delete stetec;
}

hex_t* hex_t::kopie() const { return new hex_t(*this); }

void hex_t::spocti_vrcholy(int x, int y, int v)
{
    const int d = static_cast<int>(v / std::sqrt(3.0) * 0.5);
    const int p = v / 2;
    vrcholy[0] = TPoint(x - d, y - p);
    vrcholy[1] = TPoint(x + d, y - p);
    vrcholy[2] = TPoint(x + 2 * d, y);
    vrcholy[3] = TPoint(x + d, y + p);
    vrcholy[4] = TPoint(x - d, y + p);
    vrcholy[5] = TPoint(x - 2 * d, y);
}

void hex_t::vychozi_kresleni()
{
    pero = new TPen;
    try {
        stetec = new TBrush;
    } catch (...) {
        delete pero;
        throw;
    }
    pero->Color = clGray;
    pero->Mode = pmCopy;
    pero->Style = psSolid;
    stetec->Color = clWhite;
    stetec->Style = bsSolid;
}

void hex_t::kresli(TCanvas* platno)
{
    platno->Pen->Assign(*pero);
    platno->Brush->Assign(*stetec);
    platno->Polygon(vrcholy, 5);
}

int hex_t::obsahuje(int x, int y) const
{
    // A point more than r away along either axis is at least r + 1 away in all, which the
    // distance below also rejects; a search of a large map meets a million such cells.
    const std::int64_t r = vyska / 2;
    const std::int64_t ax = std::abs(std::int64_t(stred.x) - x), ay = std::abs(std::int64_t(stred.y) - y);
    if (ax > r || ay > r)
        return 0;
    const double dx = double(stred.x) - x;
    const double dy = double(stred.y) - y;
    const auto D = static_cast<std::int64_t>(std::sqrt(std::pow(dx, 2.0) + std::pow(dy, 2.0)));
    return vyska / 2 >= D ? 1 : 0;
}

TRect hex_t::rozsah() const
{
    const TCornerBox box = TCornerBox::Of(vrcholy, 6);
    return SaturatedRect(box.left - 1, box.top - 1, box.right + 2, box.bottom + 2);
}
