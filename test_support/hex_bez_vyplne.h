#pragma once

#include "graphics/canvas.h"
#include "model/hex.h"

// A cell kind of its own: it draws itself however it likes, here as its outline only.
struct hex_bez_vyplne : hex_t {
    using hex_t::hex_t;
    void kresli(TCanvas* platno) override
    {
        platno->Pen->Assign(*pero);
        platno->Brush->Style = bsClear;
        platno->Polygon(vrcholy, 5);
    }
};
