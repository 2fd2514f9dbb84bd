#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "model/hex.h"
#include "model/mapa.h"
#include "test_support/label_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The boxes a canvas tells its owner of, and whether they hold every pixel that differs
// between two pictures.
struct Told {
    std::vector<TRect> boxes;

    void Listen(TCanvas* c)
    {
        c->OnChange = [this](const TRect& r) { boxes.push_back(r); };
    }
    // The first pixel changed from before to after that no box holds, or (-1, -1).
    TPoint Untold(const QImage& before, const QImage& after) const
    {
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)
                    && std::none_of(boxes.begin(), boxes.end(), [&](const TRect& r) {
                           return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                       }))
                    return TPoint(x, y);
        return TPoint(-1, -1);
    }
};

std::string where(const TPoint& p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

// The box of every pixel drawText sets for the text, relative to its top-left corner, grown to
// hold the box of its advance by line height.
TRect plainBounds(const String& text, const TFont& font)
{
    const QFontMetrics metrics(font.ToQFont());
    const int advance = metrics.horizontalAdvance(ToQString(text)), h = metrics.height();
    const int pad = 4 * h;
    const QImage plain = PlainText(advance + 2 * pad, h + 2 * pad, pad, pad, text, font);
    TRect b(0, 0, advance, h);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != QColor(Qt::white).rgb()) {
                b.Left = std::min(b.Left, x - pad);
                b.Top = std::min(b.Top, y - pad);
                b.Right = std::max(b.Right, x - pad + 1);
                b.Bottom = std::max(b.Bottom, y - pad + 1);
            }
    return b;
}

TEST(CanvasLabel, LabelsAcrossEveryEdgeComeOutAsDrawTextDrawsThemAndEveryChangeIsTold)
{
    TBitmap bmp;
    bmp.SetWidth(40);
    bmp.SetHeight(40);
    TCanvas* c = bmp.GetCanvas();
    Told told;
    told.Listen(c);
    const QImage white = PlainText(40, 40, 0, 0, "", *c->Font);
    for (std::uint8_t style : kLabelStyles)
        for (const char* text : kLabelTexts) {
            SCOPED_TRACE(std::string(text) + " style " + std::to_string(style));
            c->Font->Style = style;
            c->Font->Color = style ? clNavy : clBlack;
            EXPECT_EQ(c->TextBounds(text), plainBounds(text, *c->Font));
            const TRect b = c->TextBounds(text);
            // From the ink just inside each edge to the ink just beyond it.
            std::vector<TPoint> at{{12, 12}};
            for (int d = -1; d <= std::max(b.Right - b.Left, b.Bottom - b.Top) + 1; ++d) {
                at.push_back({-b.Right + d, 10});
                at.push_back({40 - b.Left - d, 10});
                at.push_back({3, -b.Bottom + d});
                at.push_back({3, 40 - b.Top - d});
            }
            for (const TPoint& p : at) {
                SCOPED_TRACE(where(p));
                c->Brush->Style = bsSolid;
                c->Brush->Color = clWhite;
                c->FillRect(c->GetClipRect());
                ASSERT_TRUE(bmp.Image() == white);
                told.boxes.clear();
                c->Brush->Style = bsClear;
                c->TextOut(p.x, p.y, text);
                const QImage& drawn = bmp.Image();
                ASSERT_TRUE(drawn == PlainText(40, 40, p.x, p.y, text, *c->Font));
                ASSERT_EQ(where(told.Untold(white, drawn)), "-1, -1");
            }
        }
}

// Texts drawn otherwise than from a kept mask, and a font changed while copies of the last
// font's texts still wait: each comes out as drawText draws it over what was drawn before.
TEST(CanvasLabel, BoxedHugeAndRefontedTextsComeOutAsDrawTextDrawsThem)
{
    TBitmap bmp;
    bmp.SetWidth(60);
    bmp.SetHeight(60);
    TCanvas* c = bmp.GetCanvas();
    QImage expected = PlainText(60, 60, 0, 0, "", *c->Font);
    auto plain = [&](int x, int y, const String& text, bool boxed) {
        QPainter p(&expected);
        const QFont qfont = c->Font->ToQFont();
        const QFontMetrics metrics(qfont);
        if (boxed)
            p.fillRect(QRect(x, y, metrics.horizontalAdvance(ToQString(text)), metrics.height()),
                       ColorToQColor(c->Brush->Color));
        p.setFont(qfont);
        p.setPen(ColorToQColor(c->Font->Color));
        p.drawText(x, y + metrics.ascent(), ToQString(text));
    };
    c->Brush->Style = bsSolid;
    c->Brush->Color = clYellow;
    c->TextOut(3, 50, "Boxed \u0301x");
    plain(3, 50, "Boxed \u0301x", true);
    c->Brush->Style = bsClear;
    c->TextOut(5, 5, "Aa\u0300\u0300");
    plain(5, 5, "Aa\u0300\u0300", false);
    c->Font->Height = -25;
    c->Font->Color = clRed;
    c->TextOut(2, 20, "Wj");
    plain(2, 20, "Wj", false);
    c->Font->Height = -3000;
    c->TextOut(-180, -1000, "W");
    plain(-180, -1000, "W", false);
    EXPECT_TRUE(bmp.Image() == expected);
}

// A 1 x 1 map of height 30, as a map window holds it.
struct SmallMap {
    TBitmap bmp;
    hex_t vzor{0, 0, 30};
    mapa_t mapa{bmp.GetCanvas(), 1, 1, &vzor};

    SmallMap()
    {
        bmp.SetHeight(mapa.vyska_v_pixelech());
        bmp.SetWidth(mapa.sirka_v_pixelech());
        mapa.kresli(mapa.platno);
    }
    // The picture after a full redraw over it.
    QImage Redrawn()
    {
        mapa.kresli(mapa.platno);
        return bmp.Image();
    }
    misto_t* Add(TPoint stred, const char* text, std::uint8_t side, int gap)
    {
        auto* m = new misto_t(stred, 10, 10, mesto, clBlack, clBlack, text, gap, side);
        mapa.mista.pridej(m);
        m->kresli(mapa.platno);
        return m;
    }
};

// A place whose label crosses each edge of the picture, or lies just beyond it: its range holds
// every pixel it draws, and once it is selected and deleted the picture is what a full redraw
// leaves, every change told.
TEST(CanvasLabel, DeletingALabelledPlaceAtAnyEdgeLeavesWhatAFullRedrawLeaves)
{
    const QImage bare = SmallMap().bmp.Image();
    const TPoint middle(bare.width() / 2, bare.height() / 2);
    for (const char* text : kLabelTexts)
        for (std::uint8_t side : {vlevo, vpravo, nad, pod}) {
            const bool across = side == vlevo || side == vpravo;
            const int reach = (across ? bare.width() : bare.height()) / 2 + 1;
            for (int gap = 0; gap <= reach; gap += 2) {
                SCOPED_TRACE(std::string(text) + " side " + std::to_string(side) + " gap " + std::to_string(gap));
                SmallMap map;
                misto_t* m = map.Add(middle, text, side, gap);
                const QImage drawn = map.bmp.Image();
                const TRect r = m->rozsah(map.mapa.platno);
                const TPoint outside = Told{{r}}.Untold(bare, drawn);
                ASSERT_EQ(where(outside), "-1, -1") << "outside the place's range";
                map.mapa.vyber_objekt(middle.x, middle.y);
                ASSERT_EQ(map.mapa.vybrane_misto.objekt(), m);
                const QImage selected = map.bmp.Image();
                Told told;
                told.Listen(map.mapa.platno);
                map.mapa.vymaz_objekt();
                const QImage after = map.bmp.Image();
                ASSERT_EQ(where(told.Untold(selected, after)), "-1, -1");
                ASSERT_EQ(where(Told{}.Untold(map.Redrawn(), after)), "-1, -1");
            }
        }
}

// Cases met before: ink of a leading mark reaching into the picture was skipped, and ink of
// stacked marks above the line stayed behind when their place was deleted.
TEST(CanvasLabel, MarksBeyondALabelsMeasuredBoxAreDrawnAndErased)
{
    {
        SmallMap map;
        map.Add({33, 30}, "\u0301x", vpravo, 10);
        const QImage& drawn = map.bmp.Image();
        for (const TPoint p : {TPoint{45, 26}, TPoint{44, 27}})
            EXPECT_EQ(QColor(drawn.pixel(p.x, p.y)).name(), "#000000") << where(p);
    }
    {
        SmallMap map;
        const char* text = "Aa\u0300\u0300\u0300\u0300";
        map.Add({14, 40}, text, vpravo, 0);
        map.mapa.vyber_objekt(14, 40);
        map.mapa.vymaz_objekt();
        const QImage after = map.bmp.Image();
        for (const TPoint p : {TPoint{29, 31}, TPoint{30, 32}})
            EXPECT_EQ(QColor(after.pixel(p.x, p.y)).name(), "#ffffff") << where(p);
        EXPECT_TRUE(after == map.Redrawn());
    }
}

} // namespace
