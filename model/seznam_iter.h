#pragma once

#include "model/seznam.h"

// A cursor over a seznam_t. It marks the node it stands on, which keeps a position between
// user actions and stops another cursor from removing that node.
template <class T>
struct seznam_iter_t {
    using prvek_t = seznam_prvek_t<T>;

    prvek_t* aktualni = nullptr;
    seznam_t<T>* seznam;

    explicit seznam_iter_t(seznam_t<T>* s) : seznam(s) {}

    // The next element, or null at the end, after which the cursor stands before the first.
    T* posun()
    {
        if (!seznam->prvni)
            return nullptr;
        if (!aktualni) {
            aktualni = seznam->prvni;
        } else {
            --aktualni->obsazeni;
            aktualni = aktualni->dalsi;
            if (!aktualni)
                return nullptr;
        }
        ++aktualni->obsazeni;
        return aktualni->objekt;
    }

    T* objekt() const { return aktualni ? aktualni->objekt : nullptr; }

    void vynuluj()
    {
        if (aktualni)
            --aktualni->obsazeni;
        aktualni = nullptr;
    }

    // Stands on n, a node of the same list, as a walk would that had just reached it.
    void postav(prvek_t* n)
    {
        vynuluj();
        aktualni = n;
        ++aktualni->obsazeni;
    }

    // Removes the current node and returns a copy of its element, owned by the caller;
    // null, changing nothing, before the first node or when another cursor stands here.
    T* odeber()
    {
        if (!aktualni || aktualni->obsazeni != 0)
            return nullptr;
        prvek_t* n = aktualni;
        seznam_t<T>* l = seznam;
        T* kopie = n->objekt->kopie();
        if (l->prvni == l->posledni) {
            l->prvni = l->posledni = nullptr;
            aktualni = nullptr;
        } else if (n == l->prvni) {
            l->prvni = n->dalsi;
            l->prvni->predchozi = nullptr;
            aktualni = nullptr;
        } else if (n == l->posledni) {
            l->posledni = n->predchozi;
            l->posledni->dalsi = nullptr;
            aktualni = n->predchozi;
            ++aktualni->obsazeni;
        } else {
            n->dalsi->predchozi = n->predchozi;
            n->predchozi->dalsi = n->dalsi;
            aktualni = n->predchozi;
            ++aktualni->obsazeni;
        }
        ++l->zmeny;
        delete n;
        return kopie;
    }
};
