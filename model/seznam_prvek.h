#pragma once

#include "graphics/fixed_pool.h"

#include <cstddef>
#include <cstdint>

// A node of the object list: it owns its element and counts the cursors standing on it,
// minus one, so that -1 means no cursor.
template <class T>
struct seznam_prvek_t {
    seznam_prvek_t* dalsi = nullptr;
    seznam_prvek_t* predchozi = nullptr;
    T* objekt;
    std::int32_t obsazeni = -1;

    explicit seznam_prvek_t(T* o) : objekt(o) {}
    explicit seznam_prvek_t(const seznam_prvek_t& jiny) : objekt(jiny.objekt->kopie()) {}
    seznam_prvek_t& operator=(const seznam_prvek_t&) = delete;
    ~seznam_prvek_t() { delete objekt; }

    // A map's million cells each have a node, so nodes come from a pool of their exact size.
    static void* operator new(std::size_t size) { return pool().Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool().Release(p, size); }

private:
    static TFixedPool& pool()
    {
        static constinit TFixedPool pool(sizeof(seznam_prvek_t));
        return pool;
    }
};
