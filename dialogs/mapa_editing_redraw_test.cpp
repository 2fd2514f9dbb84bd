/*
 * Checks how much of the map each edit draws again. The tests add places with pridej, press on the
 * map through vyber_objekt or call vloz_misto and vymaz_objekt, and then sample pixels. What an
 * edit must not touch is made visible by a leftover selection frame or by a lime mark that a full
 * redraw would paint over. The last test puts the map on a shown TImage and compares the changed
 * pixels with the area the widget is asked to paint.
 */
#include "base/econvert_error.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/image.h"
#include "forms/radio_group.h"
#include "graphics/bitmap.h"
#include "test_support/edit_dialogs.h"
#include "test_support/mapa_editing_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using MapaEditingRedraw = MapaEditing;

TEST_F(MapaEditingRedraw, InsertingDrawsOnlyTheNewPlaceAndKeepsTheSelection)
{
    misto_t* vybrane = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);
    // Without a frame at the start, the later check that it survived would prove nothing.
    ASSERT_GT(frame_pixels(*vybrane), 0);

    mapa->vloz_misto(33, 40);

    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    EXPECT_EQ(vysledek[0], vybrane);
    EXPECT_EQ(vysledek[1]->stred, TPoint(33, 40));
    EXPECT_EQ(mapa->vybrane_misto.objekt(), vybrane);
    EXPECT_GT(frame_pixels(*vybrane), 0) << "no full redraw";
    // The new place takes the dialog's defaults, black and 20 x 20, so its box spans y 30 to 50
    // and covers this pixel.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clBlack);
}

TEST_F(MapaEditingRedraw, InsertingCancelledAddsNothing)
{
    misto_answer = [](TMistoDlg&) { return mrCancel; };
    mapa->vloz_misto(33, 40);
    EXPECT_TRUE(mista().empty());
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clWhite);
}

TEST_F(MapaEditingRedraw, DeletingRemovesTheSelectedPlaceAndRedraws)
{
    misto_t* prvni = pridej(33, 120, 16, 16);
    pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    mapa->vymaz_objekt();

    EXPECT_EQ(mista(), std::vector<misto_t*>{prvni});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_TRUE(messages.empty());
    // The pixel lay inside the deleted red box, y 90 to 110, and must show the white of the cell
    // beneath again.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clWhite);
}

TEST_F(MapaEditingRedraw, DeletingWithoutASelectionWarnsAndLeavesTheFrameUntilTheNextFullRedraw)
{
    misto_t* m = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    // Dropping the selection forgets the object but draws nothing, so the frame stays on the
    // bitmap.
    mapa->zrus_vyber();
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->vymaz_objekt();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Neni vybran objekt k smazani");
    EXPECT_EQ(messages[0].second, "Upozorneni");
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    // The refused delete draws nothing either; only the full kresli below removes the old frame.
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->kresli(mapa->platno);
    EXPECT_EQ(frame_pixels(*m), 0);
}

struct PartialEditCase {
    const char* name;
    std::function<void()> edit;
    TPoint shows; // a pixel the edit must have changed
    TColor colour; // to this colour
};

// A mark under the far cell 8 at (99, 120), where any full redraw paints white, shows whether an
// edit near cell 0 redrew more than its neighbourhood.
TEST_F(MapaEditingRedraw, AnEditRedrawsOnlyAroundWhatItChanged)
{
    const PartialEditCase cases[] = {
        {"recolour",
         [&] {
             hex_answers = {hex_ok(clRed)};
             mapa->vyber_objekt(33, 40);
         },
         {33, 40},
         clRed},
        {"delete",
         [&] {
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             mapa->vymaz_objekt();
         },
         {33, 46},
         clWhite},
        {"replace",
         [&] {
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             // The second press falls inside the selected place and opens the place dialog, which
             // confirms its defaults here. The new black place is centred at (30, 40) and reaches
             // from x 20 to 40, so it covers the sampled (36, 46).
             mapa->vyber_objekt(30, 40);
         },
         {36, 46},
         clBlack},
        {"cancelled edit",
         [&] {
             misto_t* m = pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             misto_answer = [](TMistoDlg&) { return mrCancel; };
             // Pressing the selected place opens the dialog; after Cancel the blue place must be
             // drawn and selected as before.
             mapa->vyber_objekt(33, 40);
             EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
         },
         {33, 46},
         clBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh map, so the red cell of the first one cannot pass for the result
        // of another.
        nova_mapa();
        hex_shown = 0;
        misto_answer = nullptr;
        TCanvas* canvas = mapa->platno;
        canvas->Brush->Color = clLime;
        canvas->Brush->Style = bsSolid;
        // Right and bottom are exclusive, so this fills x 98 to 99 and y 119 to 120, with the
        // sampled (99, 120) as its last pixel.
        canvas->FillRect(TRect(98, 119, 100, 121));

        c.edit();

        EXPECT_EQ(canvas->GetPixel(c.shows.x, c.shows.y), c.colour);
        EXPECT_EQ(canvas->GetPixel(99, 120), clLime);
        mapa->zrus_vyber();
        mapa->kresli(canvas);
        EXPECT_EQ(canvas->GetPixel(99, 120), clWhite) << "a full redraw paints over the mark";
    }
}

// Collects the parts of a widget that it is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    // The bounding box of all paint events since the last reset. Two separate areas also take in
    // the gap between them.
    QRect painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = painted.united(static_cast<QPaintEvent*>(event)->region().boundingRect());
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

// Returns the smallest rectangle around the differing pixels, or an empty one if the images match.
// Differences at (2, 3) and (5, 4) give x 2, y 3, width 4, height 2. The first image must be at
// least as large as the second.
QRect changedPixels(const QImage& before, const QImage& after)
{
    QRect out;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                out = out.united(QRect(x, y, 1, 1));
    return out;
}

// TRect excludes its right and bottom, while a QRect built from two points includes both, hence
// the - 1. TRect(98, 119, 100, 121) becomes 2 x 2 pixels.
QRect qrect(const TRect& r) { return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)); }

// What drawing a hex may reach, from its corners alone: the box of its corners and a pixel
// around it.
QRect cornerBound(const hex_t& h)
{
    QRect box;
    for (const TPoint& v : h.vrcholy)
        box = box.united(QRect(v.x, v.y, 1, 1));
    return box.adjusted(-1, -1, 1, 1);
}

// The same map on the bitmap of a shown image control: an edit repaints at least every pixel it
// changed and nothing beyond what it marked as changed.
TEST_F(MapaEditingRedraw, AnEditRepaintsOnlyTheRectangleItChanged)
{
    TImage image;
    TBitmap* b = image.GetBitmap();
    b->SetWidth(132);
    b->SetHeight(180);
    image.resize(132, 180);
    // This map replaces the fixture's and draws on the control's own bitmap, so an edit leads to
    // paint events.
    mapa = std::make_unique<mapa_t>(b->GetCanvas(), 3, 3, &vzor);
    mapa->kresli(mapa->platno);
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    PaintSpy spy(&image);

    struct Case {
        const char* name;
        std::function<void()> edit;
        // Has to be taken first because the delete case removes the place whose extent it reads.
        std::function<QRect()> bound; // what the edit may repaint, taken before it
    };
    // The cases build on each other: the delete removes the place that the select case has just
    // selected.
    misto_t* m = pridej(33, 120, 20, 20, clBlue);
    const Case cases[] = {
        {"recolour",
         [&] {
             hex_answers = {hex_ok(clRed)};
             mapa->vyber_objekt(66, 100);
         },
         [&] { return cornerBound(*hex(4)); }},
        {"select", [&] { mapa->vyber_objekt(33, 120); }, [&] { return qrect(m->rozsah(mapa->platno)); }},
        {"delete", [&] { mapa->vymaz_objekt(); }, [&] { return qrect(m->rozsah(mapa->platno)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Let paints still pending from the setup or the previous case arrive before the spy is
        // reset, or they would count as this edit's.
        QCoreApplication::processEvents();
        spy.painted = QRect();
        const QRect bound = c.bound();
        // A copy with pixels of its own, which drawing on the bitmap cannot alter.
        const QImage before = b->Image().copy();

        c.edit();
        // Repaints arrive through the event loop, so the spy knows nothing until it has run.
        QCoreApplication::processEvents();

        const QRect changed = changedPixels(before, b->Image());
        // An edit that changed nothing would make the two bounds below meaningless.
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_TRUE(spy.painted.contains(changed)) << "painted " << spy.painted.x() << "," << spy.painted.y() << " "
                                                   << spy.painted.width() << "x" << spy.painted.height();
        EXPECT_TRUE(bound.contains(spy.painted)) << "painted " << spy.painted.x() << "," << spy.painted.y() << " "
                                                 << spy.painted.width() << "x" << spy.painted.height();
    }
}

} // namespace
