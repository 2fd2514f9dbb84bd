/*
 * Finds the places that may meet a part of the picture without walking the whole list. zajisti
 * builds the grid from the list, and mista_v and uzly_v read it through sber. Around an edit of
 * the list, priprav reserves memory before an append, then pridano or odebrano carries the single
 * change over. When a change cannot be followed exactly, the index is dropped by zapomen and the
 * next zajisti builds it again.
 */
#include "model/rejstrik_mist.h"

#include "graphics/canvas.h"

#include <algorithm>

namespace {

// Enough buckets that one holds a few dozen places on the largest maps, few enough that the
// empty ones cost little next to the picture.
constexpr std::int64_t kNejvicKosu = 4096;
constexpr int kNejmensiStrana = 128;
// A place over more buckets than this is kept once, in the list asked about for every part.
constexpr std::int64_t kNejvicKosuMista = 64;

} // namespace

void rejstrik_mist_t::zajisti(const seznam_t<misto_t>& mista, TCanvas* c)
{
    // A place's box includes its label, so it depends on the font as well as on the place. A
    // change of the list, picture or font therefore makes the buckets stale.
    const TRect obraz = c->GetClipRect();
    if (platny_ && zmeny_ == mista.zmeny && obraz == obraz_ && *c->Font == pismo_)
        return;
    zapomen();

    // Built aside and taken over whole, so that running out of memory leaves it unbuilt.
    rejstrik_mist_t novy;
    novy.obraz_ = obraz;
    novy.pismo_ = *c->Font;
    const std::int64_t w = obraz.Right - obraz.Left, h = obraz.Bottom - obraz.Top;
    std::int64_t s = kNejmensiStrana;
    // The side doubles until the grid fits the limit. A 10000 by 10000 picture needs 79 * 79 =
    // 6241 buckets at side 128, which is too many, so it gets side 256 and 40 * 40 = 1600.
    while (((w + s - 1) / s) * ((h + s - 1) / s) > kNejvicKosu)
        s *= 2;
    novy.strana_ = int(s);
    novy.sloupcu_ = obraz.IsEmpty() ? 0 : int((w + s - 1) / s);
    novy.radku_ = obraz.IsEmpty() ? 0 : int((h + s - 1) / s);
    novy.kose_.resize(std::size_t(novy.sloupcu_) * std::size_t(novy.radku_));
    for (auto* n = mista.prvni; n; n = n->dalsi) {
        // The number is taken even when the place misses the picture and is not entered. Gaps do
        // no harm, because only the order of the numbers matters.
        const zaznam_t z{n->objekt, n, novy.dalsi_poradi_++};
        const rozsah_t r = novy.kose(n->objekt, c);
        if (r.prazdny())
            continue;
        // A box over 8 by 8 = 64 buckets still goes into the grid, one over 9 by 8 = 72 goes here.
        if (novy.velky(r)) {
            novy.velke_.push_back(z);
            continue;
        }
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                novy.kose_[novy.kos(x, y)].push_back(z);
    }
    novy.platny_ = true;
    novy.zmeny_ = mista.zmeny;
    *this = std::move(novy);
}

std::size_t rejstrik_mist_t::kos(int x, int y) const { return std::size_t(y) * std::size_t(sloupcu_) + std::size_t(x); }

// Parts are always within the picture, so only the box's part on it counts.
rejstrik_mist_t::rozsah_t rejstrik_mist_t::kose(const misto_t* m, TCanvas* c) const { return kose(m->rozsah(c)); }

rejstrik_mist_t::rozsah_t rejstrik_mist_t::kose(const TRect& oblast) const
{
    const TRect r = Intersection(oblast, obraz_);
    if (r.IsEmpty())
        return {};
    const std::int64_t s = strana_;
    // Clipping has made the offsets non-negative, so division rounds down. The end is found from
    // the last pixel inside: at side 128, Right = 256 gives 255 / 128 + 1 = 2, while 257 gives 3.
    return {int((r.Left - obraz_.Left) / s), int((r.Top - obraz_.Top) / s),
            int((std::int64_t(r.Right) - obraz_.Left - 1) / s + 1),
            int((std::int64_t(r.Bottom) - obraz_.Top - 1) / s + 1)};
}

bool rejstrik_mist_t::velky(const rozsah_t& r) const { return r.pocet() > kNejvicKosuMista; }

void rejstrik_mist_t::zapomen() noexcept
{
    platny_ = false;
    kose_ = {};
    velke_ = {};
}

void rejstrik_mist_t::priprav(const misto_t* m, TCanvas* c)
{
    if (!platny_ || !c)
        return;
    // Makes room for one more entry. Doubling keeps repeated appends from copying the bucket each
    // time.
    auto misto_pro_jeden = [](std::vector<zaznam_t>& v) {
        if (v.size() == v.capacity())
            v.reserve(std::max<std::size_t>(4, v.size() * 2));
    };
    const rozsah_t r = kose(m, c);
    if (r.prazdny())
        return;
    if (velky(r)) {
        misto_pro_jeden(velke_);
        return;
    }
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            misto_pro_jeden(kose_[kos(x, y)]);
}

void rejstrik_mist_t::pridano(misto_t* m, const seznam_t<misto_t>& mista, TCanvas* c) noexcept
{
    // The change is followed only if it is the one edit since the index last matched and m is the
    // list's last place.
    if (!platny_ || !c || mista.zmeny != zmeny_ + 1 || !mista.posledni || mista.posledni->objekt != m
        || !(c->GetClipRect() == obraz_) || !(*c->Font == pismo_)) {
        zapomen();
        return;
    }
    const zaznam_t z{m, mista.posledni, dalsi_poradi_++};
    zmeny_ = mista.zmeny;
    const rozsah_t r = kose(m, c);
    if (r.prazdny())
        return;
    if (velky(r)) {
        if (velke_.size() == velke_.capacity())
            zapomen();
        else
            velke_.push_back(z);
        return;
    }
    // Every bucket is checked before any is changed: a push_back that had to grow could throw
    // inside this noexcept method, and stopping midway would leave m in some buckets only.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (kose_[kos(x, y)].size() == kose_[kos(x, y)].capacity()) {
                zapomen();
                return;
            }
    // Numbers only grow, so each bucket stays in list order.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            kose_[kos(x, y)].push_back(z);
}

bool rejstrik_mist_t::vyjmi(std::vector<zaznam_t>& kos, const misto_t* m) noexcept
{
    const auto it = std::find_if(kos.begin(), kos.end(), [m](const zaznam_t& z) { return z.misto == m; });
    if (it == kos.end())
        return false;
    // Erasing shifts the later entries down, so the bucket stays in list order.
    kos.erase(it);
    return true;
}

void rejstrik_mist_t::odebrano(const misto_t* m, const misto_t& stejne, const seznam_t<misto_t>& mista,
                               TCanvas* c) noexcept
{
    if (!platny_ || !c || mista.zmeny != zmeny_ + 1 || !(c->GetClipRect() == obraz_) || !(*c->Font == pismo_)) {
        zapomen();
        return;
    }
    zmeny_ = mista.zmeny;
    // The buckets are worked out from the copy, because m itself must not be read.
    const rozsah_t r = kose(&stejne, c);
    if (r.prazdny())
        return;
    bool vsude = true;
    if (velky(r)) {
        vsude = vyjmi(velke_, m);
    } else {
        // vyjmi stands before && so that it runs for every bucket, even after one miss.
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                vsude = vyjmi(kose_[kos(x, y)], m) && vsude;
    }
    // A miss means the copy's box does not match the buckets m was entered in, so a pointer to m
    // could remain elsewhere.
    if (!vsude)
        zapomen();
}

std::vector<rejstrik_mist_t::zaznam_t> rejstrik_mist_t::sber(const TRect& oblast) const
{
    // The large places come along whatever the part is, so the result may hold places that do not
    // meet it. prekresleni_t tests each box again.
    std::vector<zaznam_t> sber(velke_);
    const rozsah_t r = kose(oblast);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const auto& k = kose_[kos(x, y)];
            sber.insert(sber.end(), k.begin(), k.end());
        }
    // A place over several buckets was gathered once from each. Sorting by number brings its
    // entries together for unique and restores list order, in which prekresleni_t draws the
    // places.
    std::sort(sber.begin(), sber.end(), [](const zaznam_t& a, const zaznam_t& b) { return a.poradi < b.poradi; });
    auto stejne = [](const zaznam_t& a, const zaznam_t& b) { return a.poradi == b.poradi; };
    sber.erase(std::unique(sber.begin(), sber.end(), stejne), sber.end());
    return sber;
}

void rejstrik_mist_t::mista_v(const TRect& oblast, std::vector<misto_t*>& out) const
{
    // out is added to, not cleared, so a caller reusing it for another part empties it first.
    for (const zaznam_t& z : sber(oblast))
        out.push_back(z.misto);
}

void rejstrik_mist_t::uzly_v(const TRect& oblast, std::vector<seznam_prvek_t<misto_t>*>& out) const
{
    for (const zaznam_t& z : sber(oblast))
        out.push_back(z.uzel);
}
