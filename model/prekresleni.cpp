#include "model/prekresleni.h"

#include "graphics/bitmap.h"
#include "model/mapa.h"

#include <algorithm>
#include <functional>

namespace {

// Beyond a quarter of the picture, and a few megabytes, keeping the surroundings would cost
// about as much memory as the picture itself, and drawing the whole map is not much slower.
constexpr std::int64_t kPodilZalohy = 4;
constexpr std::int64_t kVzdyZalohovano = std::int64_t(1) << 20;

// The parts of okoli outside oblast, as up to four bands: above, below, left and right.
int pasy(const TRect& okoli, const TRect& oblast, TRect out[4])
{
    int n = 0;
    auto pridej = [&](const TRect& r) {
        if (!r.IsEmpty())
            out[n++] = r;
    };
    const std::int32_t horni = std::clamp(oblast.Top, okoli.Top, okoli.Bottom);
    const std::int32_t dolni = std::clamp(oblast.Bottom, horni, okoli.Bottom);
    pridej(TRect(okoli.Left, okoli.Top, okoli.Right, horni));
    pridej(TRect(okoli.Left, dolni, okoli.Right, okoli.Bottom));
    pridej(TRect(okoli.Left, horni, std::clamp(oblast.Left, okoli.Left, okoli.Right), dolni));
    pridej(TRect(std::clamp(oblast.Right, okoli.Left, okoli.Right), horni, okoli.Right, dolni));
    return n;
}

TRect posunuty(const TRect& r, int dx, int dy) { return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

} // namespace

prekresleni_t::prekresleni_t(mapa_t& mapa, const misto_t* bez, misto_t* navic) : mapa_(mapa)
{
    TCanvas* c = mapa_.platno;
    if (!c)
        return;
    const TRect obraz = c->GetClipRect();
    sber_casti(obraz);
    if (casti_.empty())
        return;
    zarad_mista(c, obraz, bez, navic);
    priprav_zalohu(obraz);
}

void prekresleni_t::sber_casti(const TRect& obraz)
{
    for (const TRect& r : mapa_.neplatne_) {
        const TRect oblast = Intersection(r, obraz);
        if (oblast.IsEmpty())
            continue;
        cast_t& cast = casti_.emplace_back();
        cast.oblast = oblast;
        mapa_.hexy_v(oblast, cast.hexy);
        for (const hex_t* h : cast.hexy)
            cast.okoli = Union(cast.okoli, Intersection(h->rozsah(), obraz));
    }
}

void prekresleni_t::zarad_mista(TCanvas* c, const TRect& obraz, const misto_t* bez, misto_t* navic)
{
    auto zarad = [&](misto_t* m, cast_t& cast) {
        const TRect rozsah = m->rozsah(c);
        if (Intersection(rozsah, cast.oblast).IsEmpty())
            return;
        cast.mista.push_back(m);
        cast.okoli = Union(cast.okoli, Intersection(rozsah, obraz));
    };
    mapa_.rejstrik_mist_.zajisti(mapa_.mista, c);
    std::vector<misto_t*> kandidati;
    for (cast_t& cast : casti_) {
        kandidati.clear();
        mapa_.rejstrik_mist_.mista_v(cast.oblast, kandidati);
        for (misto_t* m : kandidati)
            if (m != bez)
                zarad(m, cast);
        if (navic)
            zarad(navic, cast);
    }
}

void prekresleni_t::priprav_zalohu(const TRect& obraz)
{
    std::int64_t zalohovano = 0;
    int sirka = 0, vyska = 0;
    for (const cast_t& cast : casti_) {
        TRect p[4];
        const int n = pasy(cast.okoli, cast.oblast, p);
        for (int i = 0; i < n; ++i)
            zalohovano += p[i].Area();
        if (n > 0) {
            sirka = std::max(sirka, cast.okoli.Right - cast.okoli.Left);
            vyska = std::max(vyska, cast.okoli.Bottom - cast.okoli.Top);
        }
    }
    if (zalohovano > kVzdyZalohovano && zalohovano * kPodilZalohy > obraz.Area()) {
        cela_ = true;
        casti_.clear();
        return;
    }
    if (sirka > 0 && vyska > 0) {
        std::unique_ptr<TBitmap>& zaloha = mapa_.zaloha_;
        if (!zaloha)
            zaloha = std::make_unique<TBitmap>();
        if (zaloha->GetWidth() < sirka || zaloha->GetHeight() < vyska) {
            // A failed resize leaves an empty bitmap, which the next edit grows again.
            const int w = std::max(sirka, zaloha->GetWidth()), h = std::max(vyska, zaloha->GetHeight());
            zaloha->SetWidth(w);
            zaloha->SetHeight(h);
        }
    }
}

void prekresleni_t::proved()
{
    TCanvas* c = mapa_.platno;
    if (cela_) {
        mapa_.kresli(c);
        return;
    }
    if (casti_.empty()) {
        mapa_.neplatne_.clear();
        return;
    }
    // The items of a part are drawn whole and what lies around the part is put back, so the
    // only changes the owner must hear of are the parts themselves.
    struct ticho_t {
        TCanvas* c;
        std::function<void(const TRect&)> posluchac;
        ~ticho_t() { c->OnChange = std::move(posluchac); }
    } ticho{c, std::move(c->OnChange)};
    c->OnChange = nullptr;
    try {
        for (const cast_t& cast : casti_)
            proved(cast);
    } catch (...) {
        // A part left half drawn may be wrong anywhere in its surroundings.
        for (const cast_t& cast : casti_) {
            mapa_.zneplatni(cast.okoli);
            if (ticho.posluchac)
                ticho.posluchac(cast.okoli);
        }
        throw;
    }
    mapa_.neplatne_.clear();
    if (ticho.posluchac)
        for (const cast_t& cast : casti_)
            ticho.posluchac(cast.oblast);
}

void prekresleni_t::proved(const cast_t& cast)
{
    TCanvas* c = mapa_.platno;
    TRect p[4];
    const int n = pasy(cast.okoli, cast.oblast, p);
    const int dx = -cast.okoli.Left, dy = -cast.okoli.Top;
    for (int i = 0; i < n; ++i)
        mapa_.zaloha_->GetCanvas()->CopyRect(posunuty(p[i], dx, dy), c, p[i]);
    for (hex_t* h : cast.hexy)
        h->kresli(c);
    for (misto_t* m : cast.mista)
        m->kresli(c);
    for (int i = 0; i < n; ++i)
        c->CopyRect(p[i], mapa_.zaloha_->GetCanvas(), posunuty(p[i], dx, dy));
}
