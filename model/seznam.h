#pragma once

#include "model/seznam_prvek.h"

#include <cstdint>

// A doubly linked list that owns its elements; it is walked and shrunk only through cursors
// (seznam_iter_t). The element type supplies a virtual destructor and a virtual kopie().
template <class T>
class seznam_t {
public:
    using prvek_t = seznam_prvek_t<T>;

    prvek_t* prvni = nullptr;
    prvek_t* posledni = nullptr;
    // Grows with every node added or removed, so that whatever mirrors the list can tell it changed.
    std::uint64_t zmeny = 0;

    seznam_t() = default;
    seznam_t(const seznam_t& jiny)
    {
        try {
            for (const prvek_t* p = jiny.prvni; p; p = p->dalsi)
                pripoj(new prvek_t(*p));
        } catch (...) {
            zrus();
            throw;
        }
    }
    seznam_t& operator=(const seznam_t&) = delete;

    virtual seznam_t* kopie() const { return new seznam_t(*this); }

    virtual ~seznam_t() { zrus(); }

    void pridej(T* objekt) { pripoj(new prvek_t(objekt)); }

    T* prvni_objekt() const { return prvni ? prvni->objekt : nullptr; }

private:
    void zrus()
    {
        while (prvni) {
            prvek_t* n = prvni;
            prvni = n->dalsi;
            delete n;
            ++zmeny;
        }
        posledni = nullptr;
    }

    void pripoj(prvek_t* n)
    {
        if (!prvni) {
            prvni = posledni = n;
        } else {
            posledni->dalsi = n;
            n->predchozi = posledni;
            posledni = n;
        }
        ++zmeny;
    }
};
