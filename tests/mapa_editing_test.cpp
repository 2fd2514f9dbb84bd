/*
 * Edits a small hex map through the same calls the tools make, with every modal dialog and message
 * box answered by the fixture, and checks the lists, the selection and the pixels that result. A
 * press goes to mapa->vyber_objekt, which selects a place, reopens a selected one for editing, or
 * offers the hexes under the point. The edit tests look at single pixels to tell a partial redraw
 * from a full one. A random run at the end mixes all the tools and checks the same rules after
 * each step.
 */
#include "model/mapa.h"

#include "edit_dialogs.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "graphics/bitmap.h"
#include "graphics/econvert_error.h"
#include "forms/image.h"
#include "forms/radio_group.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A 3 x 3 map of hexes 40 high (44 wide) drawn on a real bitmap. Cells in list order run down
// the columns: cell 0 at (33, 40), cell 3 at (66, 60), cell 4 at (66, 100).
class MapaEditing : public EditDialogs {
protected:
    void SetUp() override
    {
        nova_mapa();
        // Logs each modal form and answers it at once. The place dialog is confirmed with its
        // defaults unless misto_answer is set. Hex dialogs use up hex_answers in order; an empty
        // list cancels them all, and at() throws when more dialogs open than there are answers.
        TForm::ModalAnswer = [this](TForm& f) {
            shown.push_back(&f);
            if (&f == MistoDlg)
                return misto_answer ? misto_answer(*MistoDlg) : mrOk;
            return hex_answers.empty() ? mrCancel : hex_answers.at(hex_shown++)(*HexDlg);
        };
        TApplication::MessageBoxAnswer = [this](const String& text, const String& caption) {
            messages.push_back({text, caption});
            return IDOK;
        };
    }

    // Starts over with an empty map on the same bitmap, and the full draw paints over what the
    // last case left there. Tests that loop over cases call it first; it leaves the logs and the
    // prepared answers alone, so those are reset separately.
    void nova_mapa()
    {
        bitmap.SetWidth(132);
        bitmap.SetHeight(180);
        mapa = std::make_unique<mapa_t>(bitmap.GetCanvas(), 3, 3, &vzor);
        mapa->kresli(mapa->platno);
    }

    // Puts a place on the map without any dialog and draws just that place. The size arguments run
    // vyska before sirka, and both the brush and the pen get barva. The returned pointer lets
    // tests check identity, not merely equal values.
    misto_t* pridej(int x, int y, int vyska, int sirka, TColor barva = clBlue)
    {
        auto* m = new misto_t(TPoint(x, y), vyska, sirka, mesto, barva, barva, "", 0, bez_popisku);
        mapa->mista.pridej(m);
        m->kresli(mapa->platno);
        return m;
    }

    // Copies the object pointers in list order, which is the order of insertion, so a comparison
    // with an expected vector checks both membership and order.
    std::vector<misto_t*> mista() const
    {
        std::vector<misto_t*> out;
        for (auto* n = mapa->mista.prvni; n; n = n->dalsi)
            out.push_back(n->objekt);
        return out;
    }

    // The walk does not look for the end of the list, so index must stay within the nine cells, 0
    // to 8.
    hex_t* hex(int index) const
    {
        auto* n = mapa->hexy.prvni;
        while (index-- > 0)
            n = n->dalsi;
        return n->objekt;
    }

    int count_shown(const TForm* dialog) const
    {
        return static_cast<int>(std::count(shown.begin(), shown.end(), dialog));
    }

    // Black pixels along the top and left edges of a town's box, near the top-left corner,
    // where the town figure itself never reaches: only the dotted frame draws there.
    int frame_pixels(const misto_t& m)
    {
        TCanvas* c = mapa->platno;
        int n = 0;
        // For a 20 x 20 place at (66, 100) this takes x from 56 to 59, as 66 - 20 / 3 is 60, and
        // the next loop takes y from 91 to 99. It starts one row lower so that the corner is not
        // counted twice. The count tells what is on the bitmap, not what is selected.
        for (int x = m.levy_okraj(); x < m.stred.x - m.sirka / 3; ++x)
            n += c->GetPixel(x, m.horni_okraj()) == clBlack;
        for (int y = m.horni_okraj() + 1; y < m.stred.y; ++y)
            n += c->GetPixel(m.levy_okraj(), y) == clBlack;
        return n;
    }

    static std::function<int(THexDlg&)> hex_ok(TColor barva)
    {
        // The colour is captured by value, because the answer is stored and runs long after this
        // call has returned.
        return [barva](THexDlg& d) {
            d.ColorDlg.Color = barva;
            return mrOk;
        };
    }

    // The map draws on this bitmap's canvas and is given the address of vzor. Members are
    // destroyed in reverse order, so both must stay declared above mapa to outlive it.
    TBitmap bitmap;
    hex_t vzor{0, 0, 40};
    std::unique_ptr<mapa_t> mapa;
    std::vector<TForm*> shown;
    std::function<int(TMistoDlg&)> misto_answer;
    std::vector<std::function<int(THexDlg&)>> hex_answers;
    int hex_shown = 0;
    std::vector<std::pair<String, String>> messages;
};

TEST_F(MapaEditing, APressOnAnEdgeOfABoxNeitherSelectsNorOpensThePlaceDialog)
{
    // Box of the place at (66, 100), 20 x 20: edges at x 56 and 76, y 90 and 110.
    misto_t* m = pridej(66, 100, 20, 20);
    // The first four points lie on one edge each, the last two on corners. A hit therefore needs a
    // point strictly inside the box: 57 to 75 across and 91 to 109 down.
    const TPoint edges[] = {{56, 100}, {76, 100}, {66, 90}, {66, 110}, {56, 90}, {76, 110}};
    for (const TPoint p : edges) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        shown.clear();
        mapa->vyber_objekt(p.x, p.y);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);

        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        // With the place selected, a press on its edge counts as a press elsewhere: the selection
        // goes, and the place is neither edited nor lost.
        mapa->vyber_objekt(p.x, p.y);
        EXPECT_EQ(count_shown(MistoDlg), 0);
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    }
}

TEST_F(MapaEditing, WhereTwoPlacesOverlapTheOlderOneIsSelectedAndHighlighted)
{
    misto_t* starsi = pridej(60, 100, 20, 20);
    misto_t* novejsi = pridej(70, 100, 20, 20);
    ASSERT_EQ(frame_pixels(*starsi), 0);

    // The boxes span x 50 to 70 and 60 to 80, so 65 is inside both and the place earlier in the
    // list wins.
    mapa->vyber_objekt(65, 100);

    EXPECT_EQ(mapa->vybrane_misto.objekt(), starsi);
    EXPECT_GT(frame_pixels(*starsi), 0);
    // No dialog of either kind opened, so a press that hits a place does not go on to the hexes
    // beneath it.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mista(), (std::vector<misto_t*>{starsi, novejsi}));
}

TEST_F(MapaEditing, EditingWithTheDefaultsReplacesThePlaceByABlackTownAtThePressedPoint)
{
    misto_t* vybrane = pridej(66, 100, 30, 30, clRed);
    misto_t* jine = pridej(33, 120, 16, 16);
    mapa->vyber_objekt(66, 100);
    ASSERT_EQ(mapa->vybrane_misto.objekt(), vybrane);

    // The point is inside the 30 x 30 box of the selected place, so this second press edits it.
    // The replacement is centred on the pressed point, not on the old centre.
    mapa->vyber_objekt(70, 104);

    EXPECT_EQ(count_shown(MistoDlg), 1);
    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    // The edited place leaves the list and its successor is added at the end, so the untouched
    // place moves up to the front.
    EXPECT_EQ(vysledek[0], jine);
    const misto_t& nove = *vysledek[1];
    EXPECT_EQ(nove.stred, TPoint(70, 104));
    EXPECT_EQ(nove.vyska, 20);
    EXPECT_EQ(nove.sirka, 20);
    EXPECT_EQ(nove.pocet_bodu, 8); // a town
    EXPECT_EQ(nove.stetec->Color, clBlack);
    EXPECT_EQ(nove.pero->Color, clBlack);
    EXPECT_EQ(nove.popisek, "");
    EXPECT_EQ(nove.mezera, 0);
    EXPECT_EQ(nove.poloha_popisku, bez_popisku);
    // The same press then selects the new place.
    EXPECT_EQ(mapa->vybrane_misto.objekt(), vysledek[1]);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(70, 110), clBlack);
}

TEST_F(MapaEditing, TheNewPlaceTakesEveryValueOfTheDialog)
{
    misto_answer = [](TMistoDlg& d) {
        d.VyskaEdit->setText("24");
        // A negative size is a valid integer and reaches the place with its sign kept.
        d.SirkaEdit->setText("-30");
        d.ObrazekLB->setCurrentRow(1);
        d.ColorDlg.Color = clLime;
        d.PopisekCheckBox->setChecked(true);
        d.PopisekEdit->setText("Brno");
        d.MezeraEdit->setText("7");
        d.PopisekRG->SetItemIndex(3);
        return mrOk;
    };
    mapa->vloz_misto(40, 50);

    ASSERT_EQ(mista().size(), 1u);
    const misto_t& m = *mista()[0];
    EXPECT_EQ(m.stred, TPoint(40, 50));
    EXPECT_EQ(m.vyska, 24);
    EXPECT_EQ(m.sirka, -30);
    EXPECT_EQ(m.pocet_bodu, 16); // a tower
    EXPECT_EQ(m.stetec->Color, clLime);
    EXPECT_EQ(m.pero->Color, clLime);
    EXPECT_EQ(m.popisek, "Brno");
    EXPECT_EQ(m.mezera, 7);
    EXPECT_EQ(m.poloha_popisku, pod);
}

TEST_F(MapaEditing, LabelFieldsAreIgnoredWhileTheBoxIsUnticked)
{
    misto_answer = [](TMistoDlg& d) {
        // The fields are filled while the box is ticked and the box is cleared last. The text that
        // is no number shows that the gap is not even converted when there is no label.
        d.PopisekCheckBox->setChecked(true);
        d.PopisekEdit->setText("Brno");
        d.MezeraEdit->setText("not a number");
        d.PopisekCheckBox->setChecked(false);
        return mrOk;
    };
    mapa->vloz_misto(40, 50);

    ASSERT_EQ(mista().size(), 1u);
    EXPECT_EQ(mista()[0]->popisek, "");
    EXPECT_EQ(mista()[0]->mezera, 0);
    EXPECT_EQ(mista()[0]->poloha_popisku, bez_popisku);
}

struct BadNumberCase {
    bool popisek;
    const char* mezera;
    const char* sirka;
    const char* vyska;
    const char* reported; // the field reported: the first bad one in reading order
};

TEST_F(MapaEditing, ANumberThatIsNotAnIntegerIsReportedAndLosesNoPlace)
{
    // Conversion goes gap, width, height, and the gap takes part only with popisek set. So gap/w/h
    // reports 'gap', while an unticked case with abc and 20 reports 'abc'. The last value is made
    // of digits alone but does not fit a 32-bit int.
    const BadNumberCase cases[] = {
        {false, "5", "abc", "20", "'abc'"},
        {false, "5", "20", "", "''"},
        {false, "5", "2.5", "x", "'2.5'"},
        {true, "gap", "w", "h", "'gap'"},
        {true, "5", "", "h", "''"},
        {true, "-", "20", "20", "'-'"},
        {false, "5", "20", "99999999999", "'99999999999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mezera) + "/" + c.sirka + "/" + c.vyska);
        nova_mapa();
        misto_answer = [&c](TMistoDlg& d) {
            d.PopisekCheckBox->setChecked(c.popisek);
            d.MezeraEdit->setText(c.mezera);
            d.SirkaEdit->setText(c.sirka);
            d.VyskaEdit->setText(c.vyska);
            return mrOk;
        };
        misto_t* m = pridej(66, 100, 20, 20, clRed);
        mapa->vyber_objekt(66, 100);
        ASSERT_EQ(mapa->vybrane_misto.objekt(), m);
        ASSERT_GT(frame_pixels(*m), 0);

        // The exception leaves vyber_objekt only after the map is back in order: the old place is
        // still listed, the selection is cleared and its frame is painted over.
        EXPECT_THROW(mapa->vyber_objekt(66, 100), EConvertError);
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
        EXPECT_EQ(frame_pixels(*m), 0) << "the map is redrawn";
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clRed);

        // Through the standard report, as an event handler would run it.
        messages.clear();
        // Guarded turns the exception into one message box, whose text must quote the offending
        // input and whose caption is the application title.
        Guarded([&] { mapa->vloz_misto(33, 40); });
        EXPECT_EQ(mista(), std::vector<misto_t*>{m});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].first.find(c.reported), String::npos) << messages[0].first;
        EXPECT_EQ(messages[0].second, "Tessark");
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), clWhite);
    }
}

TEST_F(MapaEditing, CancelInThePlaceDialogKeepsThePlaceAndSelectsItAgain)
{
    misto_t* m = pridej(66, 100, 20, 20);
    mapa->vyber_objekt(66, 100);
    misto_answer = [](TMistoDlg&) { return mrCancel; };

    // Cancelling must put back the very same object, not a copy, and select it again with its
    // frame drawn, although the press was off its centre.
    mapa->vyber_objekt(68, 98);

    EXPECT_EQ(count_shown(MistoDlg), 1);
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
    EXPECT_GT(frame_pixels(*m), 0);
}

// One press and its outcome: the answers in the order the dialogs open, the colours the two cells
// end with, and how many dialogs were shown.
struct HexAnswerCase {
    const char* name;
    std::vector<std::function<int(THexDlg&)>> answers;
    TColor cell0, cell3;
    int shown;
};

TEST_F(MapaEditing, APressOnHexesOffersEachHitHexUntilOneIsConfirmed)
{
    // (49, 50) lies within cell 0 and cell 3 and no other.
    const HexAnswerCase cases[] = {
        {"confirmed at once", {hex_ok(clRed)}, clRed, clWhite, 1},
        {"cancelled, then confirmed", {[](THexDlg&) { return mrCancel; }, hex_ok(clRed)}, clWhite, clRed, 2},
        {"both cancelled", {}, clWhite, clWhite, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova_mapa();
        shown.clear();
        hex_shown = 0;
        hex_answers = c.answers;

        mapa->vyber_objekt(49, 50);

        EXPECT_EQ(count_shown(HexDlg), c.shown);
        EXPECT_EQ(hex(0)->stetec->Color, c.cell0);
        EXPECT_EQ(hex(3)->stetec->Color, c.cell3);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 40), c.cell0);
        EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 60), c.cell3);
        // Whatever the answers, the hex cursor ends on no node and each node's obsazeni is back at
        // -1, so the next press starts from a clean state.
        EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi)
            EXPECT_EQ(n->obsazeni, -1);
    }
}

TEST_F(MapaEditing, ARecolouredHexIsOfferedAgainByTheNextPressOnIt)
{
    // Both presses land on cell 4. The second dialog can open only if the first press released the
    // cell after recolouring it.
    hex_answers = {hex_ok(clRed), hex_ok(clBlue)};
    mapa->vyber_objekt(66, 100);
    mapa->vyber_objekt(66, 100);

    EXPECT_EQ(count_shown(HexDlg), 2);
    EXPECT_EQ(hex(4)->stetec->Color, clBlue);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 100), clBlue);
}

TEST_F(MapaEditing, APressOnNoPlaceAndNoHexChangesNothing)
{
    // The point is inside the picture but in a corner that no hex reaches, so there is nothing to
    // offer.
    mapa->vyber_objekt(2, 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mapa->hex_kurzor.aktualni, nullptr);
}

TEST_F(MapaEditing, InsertingDrawsOnlyTheNewPlaceAndKeepsTheSelection)
{
    misto_t* vybrane = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);
    ASSERT_GT(frame_pixels(*vybrane), 0);

    // Insertion adds at the end and does not touch the selection. The frame of the selected place
    // must survive on the bitmap, as the new place is drawn alone.
    mapa->vloz_misto(33, 40);

    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    EXPECT_EQ(vysledek[0], vybrane);
    EXPECT_EQ(vysledek[1]->stred, TPoint(33, 40));
    EXPECT_EQ(mapa->vybrane_misto.objekt(), vybrane);
    EXPECT_GT(frame_pixels(*vybrane), 0) << "no full redraw";
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clBlack);
}

TEST_F(MapaEditing, InsertingCancelledAddsNothing)
{
    misto_answer = [](TMistoDlg&) { return mrCancel; };
    mapa->vloz_misto(33, 40);
    EXPECT_TRUE(mista().empty());
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(33, 46), clWhite);
}

TEST_F(MapaEditing, DeletingRemovesTheSelectedPlaceAndRedraws)
{
    misto_t* prvni = pridej(33, 120, 16, 16);
    pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    mapa->vymaz_objekt();

    EXPECT_EQ(mista(), std::vector<misto_t*>{prvni});
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(66, 106), clWhite);
}

TEST_F(MapaEditing, DeletingWithoutASelectionWarnsAndLeavesTheFrameUntilTheNextFullRedraw)
{
    misto_t* m = pridej(66, 100, 20, 20, clRed);
    mapa->vyber_objekt(66, 100);

    // Clearing the selection changes only the state and repaints nothing, so the frame outlives
    // it. The failed delete below leaves it too; the full draw at the end removes it.
    mapa->zrus_vyber();
    EXPECT_EQ(mapa->vybrane_misto.objekt(), nullptr);
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->vymaz_objekt();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Neni vybran objekt k smazani");
    EXPECT_EQ(messages[0].second, "Upozorneni");
    EXPECT_EQ(mista(), std::vector<misto_t*>{m});
    EXPECT_GT(frame_pixels(*m), 0);

    mapa->kresli(mapa->platno);
    EXPECT_EQ(frame_pixels(*m), 0);
}

// The edit runs after the map has been rebuilt, and its lambda reaches the fixture by reference,
// so it acts on the fresh map and not on the one present when the table was made.
struct PartialEditCase {
    const char* name;
    std::function<void()> edit;
    TPoint shows;  // a pixel the edit must have changed
    TColor colour; // to this colour
};

// A mark under the far cell 8 at (99, 120), where any full redraw paints white, shows whether an
// edit near cell 0 redrew more than its neighbourhood.
TEST_F(MapaEditing, AnEditRedrawsOnlyAroundWhatItChanged)
{
    const PartialEditCase cases[] = {
        {"recolour", [&] {
             hex_answers = {hex_ok(clRed)};
             mapa->vyber_objekt(33, 40);
         }, {33, 40}, clRed},
        {"delete", [&] {
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             mapa->vymaz_objekt();
         }, {33, 46}, clWhite},
        {"replace", [&] {
             // The old box spans x 23 to 43 and the new one 20 to 40. The pixel at (36, 46) is
             // inside both, so black there shows the default new place over the ground of the blue
             // one.
             pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             mapa->vyber_objekt(30, 40);
         }, {36, 46}, clBlack},
        {"cancelled edit", [&] {
             misto_t* m = pridej(33, 40, 20, 20, clBlue);
             mapa->vyber_objekt(33, 40);
             misto_answer = [](TMistoDlg&) { return mrCancel; };
             mapa->vyber_objekt(33, 40);
             EXPECT_EQ(mapa->vybrane_misto.objekt(), m);
         }, {33, 46}, clBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nova_mapa();
        hex_shown = 0;
        misto_answer = nullptr;
        TCanvas* canvas = mapa->platno;
        canvas->Brush->Color = clLime;
        canvas->Brush->Style = bsSolid;
        // Right and bottom are exclusive, so the mark covers x 98 to 99 and y 119 to 120. It goes
        // on after the full draw in nova_mapa, which would have painted over it.
        canvas->FillRect(TRect(98, 119, 100, 121));

        c.edit();

        EXPECT_EQ(canvas->GetPixel(c.shows.x, c.shows.y), c.colour);
        EXPECT_EQ(canvas->GetPixel(99, 120), clLime);
        // This is the counter-check: the mark does vanish in a full redraw, so its survival above
        // really means that the edit was partial.
        mapa->zrus_vyber();
        mapa->kresli(canvas);
        EXPECT_EQ(canvas->GetPixel(99, 120), clWhite) << "a full redraw paints over the mark";
    }
}

// Collects the parts of a widget that it is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRect painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Boxes of successive paint events are merged until the test resets the field. Returning
        // false lets the widget go on and paint as usual.
        if (event->type() == QEvent::Paint)
            painted = painted.united(static_cast<QPaintEvent*>(event)->region().boundingRect());
        return false;
    }
};

QRect changedPixels(const QImage& before, const QImage& after)
{
    // Both images must have the same size. The result is the smallest box around the differing
    // pixels and stays a null rectangle when there are none, since uniting with a null rectangle
    // gives the other one.
    QRect out;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                out = out.united(QRect(x, y, 1, 1));
    return out;
}

// TRect excludes its right and bottom edge while QRect's corner points are both included, hence
// the minus one: TRect(0, 0, 3, 3) becomes the points (0, 0) to (2, 2), three pixels wide.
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
TEST_F(MapaEditing, AnEditRepaintsOnlyTheRectangleItChanged)
{
    // The control's bitmap has the fixture's size, so the cell positions used elsewhere hold here
    // too. Only the map is replaced; pridej and hex follow it.
    TImage image;
    TBitmap* b = image.GetBitmap();
    b->SetWidth(132);
    b->SetHeight(180);
    image.resize(132, 180);
    mapa = std::make_unique<mapa_t>(b->GetCanvas(), 3, 3, &vzor);
    mapa->kresli(mapa->platno);
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    PaintSpy spy(&image);

    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<QRect()> bound; // what the edit may repaint, taken before it
    };
    misto_t* m = pridej(33, 120, 20, 20, clBlue);
    // The cases build on each other on one map: the place selected by the second is the one the
    // third deletes, so their order matters.
    const Case cases[] = {
        {"recolour", [&] {
             hex_answers = {hex_ok(clRed)};
             mapa->vyber_objekt(66, 100);
         }, [&] { return cornerBound(*hex(4)); }},
        {"select", [&] { mapa->vyber_objekt(33, 120); }, [&] { return qrect(m->rozsah(mapa->platno)); }},
        {"delete", [&] { mapa->vymaz_objekt(); }, [&] { return qrect(m->rozsah(mapa->platno)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Paints still pending are delivered first and then forgotten, so that only those caused
        // by the edit are counted.
        QCoreApplication::processEvents();
        spy.painted = QRect();
        // The bound is worked out before the edit, while the place to be deleted is still on the
        // map. copy() gives the image its own pixels, which later drawing cannot alter.
        const QRect bound = c.bound();
        const QImage before = b->Image().copy();

        c.edit();
        QCoreApplication::processEvents();

        const QRect changed = changedPixels(before, b->Image());
        // An edit that changed nothing would make the two containment checks below meaningless, so
        // it fails here.
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_TRUE(spy.painted.contains(changed)) << "painted " << spy.painted.x() << "," << spy.painted.y()
                                                   << " " << spy.painted.width() << "x" << spy.painted.height();
        EXPECT_TRUE(bound.contains(spy.painted)) << "painted " << spy.painted.x() << "," << spy.painted.y() << " "
                                                 << spy.painted.width() << "x" << spy.painted.height();
    }
}

} // namespace

namespace {

// Thousands of presses of every tool at random points, in and beyond the picture, with the
// dialogs answered at random by valid and invalid values. After every step the selection is a
// place of the map or nothing, no cursor is left on a node it does not hold, no place was lost
// or made without a confirmed dialog, and every place shows where nothing else lies over it.
TEST_F(MapaEditing, RandomPressesOfEveryToolKeepTheMapConsistent)
{
    const unsigned seed = 4711;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TColor palette[] = {clRed, clBlue, clGreen, clNavy, clPurple, clTeal, clMaroon};
    // Each entry must be refused as an integer, the one with a leading blank included, because the
    // check on messages below expects a report whenever one is used.
    const char* bad_numbers[] = {"", "abc", "1.5", " 5", "-", "99999999999"};

    // The dialog answer sets these and the step that opened the dialog reads them. They are
    // cleared before each step, so a step without a place dialog counts as neither.
    bool bad_answer = false, place_confirmed = false;
    TForm::ModalAnswer = [&](TForm& f) {
        if (&f == HexDlg) {
            HexDlg->ColorDlg.Color = palette[pick(0, 6)];
            return pick(0, 1) ? mrOk : mrCancel;
        }
        // Of the ten values, 0 and 1 cancel, 2 and 3 confirm with one bad number, and 4 to 9
        // confirm with valid input.
        const int kind = pick(0, 9);
        if (kind < 2)
            return mrCancel;
        MistoDlg->VyskaEdit->setText(QString::number(pick(4, 40)));
        MistoDlg->SirkaEdit->setText(QString::number(pick(4, 40)));
        MistoDlg->ObrazekLB->setCurrentRow(pick(0, 1));
        MistoDlg->ColorDlg.Color = palette[pick(0, 6)];
        const bool label = pick(0, 1);
        MistoDlg->PopisekCheckBox->setChecked(label);
        MistoDlg->PopisekEdit->setText(pick(0, 1) ? "Mesto" : "");
        MistoDlg->MezeraEdit->setText(QString::number(pick(-10, 10)));
        MistoDlg->PopisekRG->SetItemIndex(pick(0, 3));
        if (kind < 4) {
            QLineEdit* field[] = {MistoDlg->VyskaEdit, MistoDlg->SirkaEdit, MistoDlg->MezeraEdit};
            // The gap field is spoiled only when the label is ticked. Without a label it is not
            // converted, and the expected error would never come.
            field[pick(0, label ? 2 : 1)]->setText(bad_numbers[pick(0, 5)]);
            bad_answer = true;
        }
        place_confirmed = !bad_answer;
        return mrOk;
    };

    // A box around everything a place draws: its box and, when it has one, its label.
    auto extent = [&](const misto_t& m) {
        TCanvas* c = mapa->platno;
        std::int64_t l = m.levy_okraj(), r = m.pravy_okraj(), t = m.horni_okraj(), b = m.dolni_okraj();
        if (m.poloha_popisku != bez_popisku && !m.popisek.empty()) {
            // The label is allowed for on all four sides, whichever it is really on, so the box
            // may be too large but not too small. With a left edge of 56, a gap of 7 and a text 30
            // wide, the left bound is 56 - 7 - 30 - 1 = 18. The gap can be negative, hence abs.
            const int w = c->TextWidth(m.popisek), h = c->TextHeight(m.popisek);
            l = std::min<std::int64_t>(l, m.levy_okraj() - std::abs(m.mezera) - w);
            r = std::max<std::int64_t>(r, m.pravy_okraj() + std::abs(m.mezera) + w);
            t = std::min<std::int64_t>(t, m.horni_okraj() - std::abs(m.mezera) - h);
            b = std::max<std::int64_t>(b, m.dolni_okraj() + std::abs(m.mezera) + h);
        }
        return std::array<std::int64_t, 4>{l - 1, t - 1, r + 1, b + 1};
    };

    std::size_t expected_places = 0;
    for (int step = 0; step < 3000; ++step) {
        const int tool = pick(0, 4);
        const int x = pick(-40, bitmap.GetWidth() + 40), y = pick(-40, bitmap.GetHeight() + 40);
        // Noted before the step, because a successful delete clears the selection that decides
        // whether a warning was due.
        const bool selected = mapa->vybrane_misto.objekt() != nullptr;
        bad_answer = place_confirmed = false;
        const int before_messages = static_cast<int>(messages.size());
        Guarded([&] {
            switch (tool) {
            case 0: mapa->zrus_vyber(); break;
            case 1: mapa->vyber_objekt(x, y); break;
            case 2: mapa->vymaz_objekt(); break;
            case 3: break; // the label tool leaves the map alone
            case 4: mapa->vloz_misto(x, y); break;
            }
        });
        const bool reported = static_cast<int>(messages.size()) > before_messages;
        // A message is expected in just two cases: the dialog was confirmed with a bad number, or
        // a delete found nothing selected. A missing report fails as surely as a surplus one.
        ASSERT_EQ(reported, bad_answer || (tool == 2 && !selected)) << "step " << step;
        // Only insertion raises the count. A confirmed edit with the select tool removes one place
        // and adds one, so the total stays the same.
        if (tool == 4 && place_confirmed)
            expected_places += 1;
        if (tool == 2 && selected)
            expected_places -= 1;

        const auto all = mista();
        ASSERT_EQ(all.size(), expected_places) << "step " << step;
        const auto* sel = mapa->vybrane_misto.aktualni;
        int occupied = 0;
        for (auto* n = mapa->mista.prvni; n; n = n->dalsi) {
            // The selected node carries 0 and the others -1. Counting the matches then proves that
            // the selection's node is still in the list and not one already removed.
            ASSERT_EQ(n->obsazeni, n == sel ? 0 : -1) << "step " << step;
            occupied += n == sel;
        }
        ASSERT_EQ(occupied, sel ? 1 : 0) << "the selection is a place of the map, step " << step;
        for (auto* n = mapa->hexy.prvni; n; n = n->dalsi)
            ASSERT_EQ(n->obsazeni, -1) << "step " << step;

        std::vector<std::array<std::int64_t, 4>> extents;
        for (const misto_t* m : all)
            extents.push_back(extent(*m));
        for (std::size_t i = 0; i < all.size(); ++i) {
            const misto_t& m = *all[i];
            // The sample is the middle of the bottom edge of the place. A place may lie partly
            // outside the picture, and without a pixel to read there it is skipped.
            const int sx = m.stred.x, sy = m.dolni_okraj();
            if (sx < 0 || sy < 0 || sx >= bitmap.GetWidth() || sy >= bitmap.GetHeight())
                continue;
            bool hidden = false;
            // Any other place whose extent covers the sample, older or newer, rules it out, since
            // a partial redraw could leave either one on top. As the extents are generous, this
            // can skip a visible place but does not blame a covered one.
            for (std::size_t j = 0; j < all.size() && !hidden; ++j)
                hidden = j != i && extents[j][0] <= sx && sx <= extents[j][2] && extents[j][1] <= sy
                    && sy <= extents[j][3];
            if (!hidden) {
                ASSERT_EQ(mapa->platno->GetPixel(sx, sy), m.stetec->Color)
                    << "place " << i << " is not drawn, step " << step;
            }
        }
    }
    mapa->zrus_vyber();
}

} // namespace
