#include "model/mapa.h"

#include "base/division.h"
#include "graphics/bitmap.h"
#include "model/davka_hexu.h"
#include "model/dotazy.h"
#include "model/prekresleni.h"
#include "model/sloupec.h"

#include <algorithm>
#include <memory>
#include <new>

mapa_t::mapa_t(TCanvas* c, int radky, int sloupce, const hex_t* vzor)
    : platno(c), pocet_radku(radky), pocet_sloupcu(sloupce), hex_kurzor(&hexy), vybrane_misto(&mista)
{
    const int H = vzor->vyska, W = vzor->sirka;
    if (pocet_radku > 0 && pocet_sloupcu > 0) {
        const auto pocet = std::size_t(std::int64_t(pocet_radku) * pocet_sloupcu);
        rejstrik_.reserve((pocet - 1) / kKrokRejstriku + 1);
        hex_t::Reserve(pocet);
        TPen::Reserve(pocet);
        TBrush::Reserve(pocet);
        seznam_prvek_t<hex_t>::Reserve(pocet);
    }
    std::int64_t k = 0;
    for (int i = 1; i <= pocet_sloupcu; ++i) {
        for (int j = 1; j <= pocet_radku; ++j, ++k) {
            const TPoint s = stred_hexu(i, j, H, W);
            // Held until the list has its node, so that running out of memory there loses nothing.
            auto hex = std::make_unique<hex_t>(s.x, s.y, *vzor);
            hexy.pridej(hex.get());
            static_cast<void>(hex.release());
            if (k % kKrokRejstriku == 0)
                rejstrik_.push_back(hexy.posledni);
        }
    }
    zmeny_mrizky_ = hexy.zmeny;
}

TPoint mapa_t::stred_hexu(int i, int j, int H, int W)
{
    const int x = static_cast<int>(std::int64_t(i) * W * 0.75);
    const int y = static_cast<int>(std::int64_t(j) * H + (i % 2 == 0 ? H / 2 : 0));
    return TPoint(x, y);
}

// Members are destroyed in reverse order: the places (mista) go before the cells (hexy).
mapa_t::~mapa_t() = default;

void mapa_t::kresli(TCanvas* c)
{
    sloupec_t sloupec(c);
    if (!kresli_po_davkach(sloupec))
        for (auto* n = hexy.prvni; n; n = n->dalsi)
            sloupec.kresli(*n->objekt);
    sloupec.dokresli();
    seznam_iter_t<misto_t> m(&mista);
    while (misto_t* misto = m.posun())
        misto->kresli(c);
    if (c == platno)
        neplatne_.clear();
}

bool mapa_t::kresli_po_davkach(sloupec_t& sloupec)
{
    if (hexy.zmeny != zmeny_mrizky_ || pocet_radku <= 0 || pocet_sloupcu <= 0)
        return false;
    const std::size_t pocet = std::size_t(pocet_radku) * std::size_t(pocet_sloupcu);
    if (pocet < davka_hexu_t::kNejvic / 2)
        return false;
    if (!davka_)
        davka_.reset(new (std::nothrow) davka_hexu_t);
    if (!davka_)
        return false;
    static_assert(davka_hexu_t::kKus % kKrokRejstriku == 0);
    for (std::size_t od = 0; od < pocet; od += davka_hexu_t::kNejvic) {
        davka_->precti(rejstrik_, kKrokRejstriku, od, std::min(davka_hexu_t::kNejvic, pocet - od));
        davka_->kresli(sloupec);
    }
    return true;
}

void mapa_t::hexy_v(const TRect& oblast, std::vector<hex_t*>& out) const
{
    const hex_t* prvni = hexy.prvni_objekt();
    if (!prvni || oblast.IsEmpty())
        return;
    // Every cell reaches as far from its centre as the first one does.
    const TRect r = prvni->rozsah();
    const std::int64_t vlevo = std::int64_t(r.Left) - prvni->stred.x, vpravo = std::int64_t(r.Right) - prvni->stred.x;
    const std::int64_t nahore = std::int64_t(r.Top) - prvni->stred.y, dole = std::int64_t(r.Bottom) - prvni->stred.y;
    std::vector<seznam_prvek_t<hex_t>*> uzly;
    if (uzly_se_stredem_v(oblast.Left - vpravo + 1, oblast.Right - vlevo - 1, oblast.Top - dole + 1,
                          oblast.Bottom - nahore - 1, uzly)) {
        for (auto* n : uzly)
            out.push_back(n->objekt);
        return;
    }
    for (auto* n = hexy.prvni; n; n = n->dalsi)
        if (!Intersection(n->objekt->rozsah(), oblast).IsEmpty())
            out.push_back(n->objekt);
}

bool mapa_t::uzly_se_stredem_v(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1,
                               std::vector<seznam_prvek_t<hex_t>*>& out) const
{
    const hex_t* prvni = hexy.prvni_objekt();
    if (!prvni || hexy.zmeny != zmeny_mrizky_ || prvni->vyska < 0 || prvni->sirka < 0)
        return false;
    const int H = prvni->vyska, W = prvni->sirka;
    auto x = [&](std::int64_t i) { return std::int64_t(stred_hexu(int(i), 1, H, W).x); };
    // The first column whose centre lies at mez or right of it. x never falls from one column to
    // the next, so an estimate from the spacing is put right by a step or two; cells of width 0
    // all stand at x = 0.
    auto prvni_od = [&](std::int64_t mez) {
        std::int64_t i = 1;
        if (W > 0)
            i = std::clamp<std::int64_t>(std::int64_t(double(mez) / (W * 0.75)), 1, pocet_sloupcu + 1);
        while (i > 1 && x(i - 1) >= mez)
            --i;
        while (i <= pocet_sloupcu && x(i) < mez)
            ++i;
        return i;
    };
    const std::int64_t i_od = prvni_od(x0), i_do = prvni_od(x1 + 1) - 1;
    for (std::int64_t i = i_od; i <= i_do; ++i) {
        const std::int64_t posun = i % 2 == 0 ? H / 2 : 0;
        std::int64_t j_od = 1, j_do = pocet_radku;
        if (H > 0) {
            j_od = std::max<std::int64_t>(1, CeilDiv<std::int64_t>(y0 - posun, H));
            j_do = std::min<std::int64_t>(pocet_radku, FloorDiv<std::int64_t>(y1 - posun, H));
        } else if (y0 > 0 || y1 < 0) {
            continue;
        }
        if (j_od > j_do)
            continue;
        const std::int64_t k = (i - 1) * pocet_radku + (j_od - 1);
        auto* n = rejstrik_[std::size_t(k / kKrokRejstriku)];
        for (std::int64_t krok = k % kKrokRejstriku; krok > 0; --krok)
            n = n->dalsi;
        for (std::int64_t j = j_od; j <= j_do; ++j, n = n->dalsi)
            out.push_back(n);
    }
    return true;
}

void mapa_t::zneplatni(const TRect& oblast)
{
    if (oblast.IsEmpty())
        return;
    for (const TRect& r : neplatne_)
        if (Contains(r, oblast))
            return;
    std::erase_if(neplatne_, [&](const TRect& r) { return Contains(oblast, r); });
    neplatne_.push_back(oblast);
}

void mapa_t::prekresli()
{
    prekresleni_t prekresleni(*this);
    prekresleni.proved();
}

int mapa_t::vyska_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? vyska_v_pixelech(pocet_radku, *prvni) : 0;
}

int mapa_t::sirka_v_pixelech() const
{
    const hex_t* prvni = hexy.prvni_objekt();
    return prvni ? sirka_v_pixelech(pocet_sloupcu, *prvni) : 0;
}

int mapa_t::vyska_v_pixelech(int pocet_radku, const hex_t& vzor)
{
    return static_cast<int>((pocet_radku + 1.5) * vzor.vyska);
}

int mapa_t::sirka_v_pixelech(int pocet_sloupcu, const hex_t& vzor)
{
    return static_cast<int>((std::int64_t(pocet_sloupcu) + 1) * vzor.sirka * 0.75);
}

void mapa_t::zrus_vyber() { vybrane_misto.vynuluj(); }

void mapa_t::vymaz_objekt()
{
    if (!vybrane_misto.objekt()) {
        Dotazy->upozorni("Neni vybran objekt k smazani");
        return;
    }
    misto_t* vybrane = vybrane_misto.objekt();
    zneplatni(vybrane->rozsah(platno));
    prekresleni_t prekresleni(*this, vybrane);
    odeber_vybrane();
    vybrane_misto.vynuluj();
    prekresleni.proved();
}

namespace {

// Every number is converted before anything is built, so a bad field leaves the map as it was;
// the first bad field in reading order (gap, width, height) is the one reported.
std::unique_ptr<misto_t> misto_z_dialogu(int x, int y)
{
    std::uint8_t poloha = bez_popisku;
    int mezera = 0;
    String popisek;
    if (Dotazy->misto_s_popiskem()) {
        poloha = static_cast<std::uint8_t>(Dotazy->misto_strana_popisku() + 1);
        mezera = StrToInt(Dotazy->misto_mezera());
        popisek = Dotazy->misto_popisek();
    }
    const TColor barva = Dotazy->misto_barva();
    const auto typ = static_cast<std::uint8_t>(Dotazy->misto_obrazek());
    const int sirka = StrToInt(Dotazy->misto_sirka());
    const int vyska = StrToInt(Dotazy->misto_vyska());
    return std::make_unique<misto_t>(TPoint(x, y), vyska, sirka, typ, barva, barva, popisek, mezera, poloha);
}

} // namespace

void mapa_t::vyber_objekt(int x, int y)
{
    if (misto_t* vybrane = vybrane_misto.objekt())
        uprav_vybrane(vybrane, x, y);
    if (!vyber_misto(x, y))
        nabidni_hex(x, y);
}

void mapa_t::uprav_vybrane(misto_t* vybrane, int x, int y)
{
    if (vybrane->obsahuje(x, y) == 1 && Dotazy->misto_ukaz()) {
        std::unique_ptr<misto_t> nove;
        try {
            nove = misto_z_dialogu(x, y);
        } catch (...) {
            vybrane_misto.vynuluj();
            prekresli();
            throw;
        }
        zneplatni(vybrane->rozsah(platno));
        zneplatni(nove->rozsah(platno));
        prekresleni_t prekresleni(*this, vybrane, nove.get());
        // Added before the old one goes, so that running out of memory loses neither.
        pridej(std::move(nove));
        odeber_vybrane();
        vybrane_misto.vynuluj();
        prekresleni.proved();
    } else {
        vybrane_misto.vynuluj();
        prekresli();
    }
}

bool mapa_t::vyber_misto(int x, int y)
{
    seznam_prvek_t<misto_t>* misto_zde = nullptr;
    if (misto_pod(x, y, misto_zde)) {
        if (misto_zde) {
            vybrane_misto.postav(misto_zde);
            vyznac(*misto_zde->objekt);
            return true;
        }
    } else {
        // The places lie apart in memory and a press may test all of them: asking for those a
        // few steps ahead hides most of the wait for each.
        constexpr int kNapred = 16;
        auto* napred = vybrane_misto.aktualni ? vybrane_misto.aktualni->dalsi : mista.prvni;
        for (int i = 0; i < kNapred && napred; ++i, napred = napred->dalsi)
            __builtin_prefetch(napred->objekt);
        while (misto_t* misto = vybrane_misto.posun()) {
            if (napred) {
                __builtin_prefetch(napred->objekt);
                napred = napred->dalsi;
            }
            if (misto->obsahuje(x, y) == 1) {
                vyznac(*misto);
                return true;
            }
        }
    }
    return false;
}

void mapa_t::nabidni_hex(int x, int y)
{
    // Whatever ends the search, the hex cursor must not keep a cell occupied.
    struct zpet_na_zacatek {
        seznam_iter_t<hex_t>& kurzor;
        ~zpet_na_zacatek() { kurzor.vynuluj(); }
    } zpet{hex_kurzor};
    hex_kurzor.vynuluj();
    // A press hits a cell only within half its height of the centre along either axis, so the
    // grid names the few cells a walk would stop at, in the order it would meet them.
    const hex_t* prvni = hexy.prvni_objekt();
    const std::int64_t r = prvni ? prvni->vyska / 2 : 0;
    std::vector<seznam_prvek_t<hex_t>*> pod;
    if (uzly_se_stredem_v(std::int64_t(x) - r, std::int64_t(x) + r, std::int64_t(y) - r, std::int64_t(y) + r, pod)) {
        for (auto* n : pod) {
            hex_kurzor.postav(n);
            if (nabidni_barvu(*n->objekt, x, y))
                return;
        }
        return;
    }
    while (hex_t* hex = hex_kurzor.posun())
        if (nabidni_barvu(*hex, x, y))
            return;
}

bool mapa_t::misto_pod(int x, int y, seznam_prvek_t<misto_t>*& uzel)
{
    // The index holds what lies on the picture only.
    const TRect obraz = platno ? platno->GetClipRect() : TRect();
    if (x < obraz.Left || x >= obraz.Right || y < obraz.Top || y >= obraz.Bottom)
        return false;
    std::vector<seznam_prvek_t<misto_t>*> kandidati;
    try {
        rejstrik_mist_.zajisti(mista, platno);
        rejstrik_mist_.uzly_v(TRect(x, y, x + 1, y + 1), kandidati);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uzel = nullptr;
    for (auto* n : kandidati)
        if (n->objekt->obsahuje(x, y) == 1) {
            uzel = n;
            break;
        }
    return true;
}

void mapa_t::vyznac(misto_t& misto)
{
    // Drawn again over whatever lies on it, and framed: no longer as a full redraw has it.
    zneplatni(misto.rozsah(platno));
    misto.kresli_vybrany(platno);
}

bool mapa_t::nabidni_barvu(hex_t& hex, int x, int y)
{
    if (!hex.obsahuje(x, y) || !Dotazy->hex_ukaz())
        return false;
    zneplatni(hex.rozsah());
    prekresleni_t prekresleni(*this);
    hex.stetec->Color = Dotazy->hex_barva();
    prekresleni.proved();
    return true;
}

void mapa_t::vloz_misto(int x, int y)
{
    if (!Dotazy->misto_ukaz())
        return;
    misto_t* misto = pridej(misto_z_dialogu(x, y));
    misto->kresli(platno);
}

misto_t* mapa_t::pridej(std::unique_ptr<misto_t> misto)
{
    rejstrik_mist_.priprav(misto.get(), platno);
    mista.pridej(misto.get());
    misto_t* m = misto.release();
    rejstrik_mist_.pridano(m, mista, platno);
    return m;
}

void mapa_t::odeber_vybrane()
{
    const misto_t* vybrane = vybrane_misto.objekt();
    const std::unique_ptr<misto_t> kopie(vybrane_misto.odeber());
    if (kopie)
        rejstrik_mist_.odebrano(vybrane, *kopie, mista, platno);
}
