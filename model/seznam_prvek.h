#pragma once

#include "memory/pooled.h"

#include <cstddef>
#include <cstdint>

// A node of the object list: it owns its element and counts the cursors standing on it,
// minus one, so that -1 means no cursor.
template <class T>
struct seznam_prvek_t : TPooled<seznam_prvek_t<T>> {
    seznam_prvek_t* dalsi = nullptr;
    seznam_prvek_t* predchozi = nullptr;
    T* objekt;
    std::int32_t obsazeni = -1;

    explicit seznam_prvek_t(T* o) : objekt(o) {}
    explicit seznam_prvek_t(const seznam_prvek_t& jiny) : TPooled<seznam_prvek_t<T>>(), objekt(jiny.objekt->kopie()) {}
    seznam_prvek_t& operator=(const seznam_prvek_t&) = delete;
    ~seznam_prvek_t() { delete objekt; }
};
