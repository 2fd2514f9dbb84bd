/*
 * Runs the map's editing operations against the real place and hex colour dialogs, with nobody at
 * the screen. Static hooks on the form and application classes return an answer where a dialog or
 * box would wait for a user, and the fixture notes what was shown. Each test presses a point,
 * inserts or deletes through the map, then checks the model, the pixels or the recorded messages.
 * The last test also listens to a shown image control's paint events, to compare what an edit
 * repainted with what it changed.
 */
#include "dialogs/dotazy_dialogu.h"

#include "dialogs/hex_dlg.h"
#include "dialogs/misto_dlg.h"
#include "forms/application.h"
#include "forms/color_dialog.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/radio_group.h"
#include "test_support/mapa_editing_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The map's questions answered by the real place and hex colour dialogs and the program's
// warning box; whatever a test answered for them is forgotten after it.
class DotazyDialogu : public MapaEditing {
protected:
    static void SetUpTestSuite()
    {
        // Made once and kept: no test deletes the dialogs, so the controls a test fills in belong
        // to objects the next test uses too.
        if (!MistoDlg)
            MistoDlg = new TMistoDlg;
        if (!HexDlg)
            HexDlg = new THexDlg;
    }

    void SetUp() override
    {
        MapaEditing::SetUp();
        TDotazyDialogu::Nastav();
        // Whatever form is not MistoDlg is answered as the hex dialog. With no hex answers given
        // it is cancelled; with some given, one showing too many makes at() throw instead of
        // repeating an answer.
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

    void TearDown() override
    {
        // The hooks are static and capture this fixture, so they must be cleared before it is
        // destroyed.
        TForm::ModalAnswer = nullptr;
        TApplication::MessageBoxAnswer = nullptr;
        TColorDialog::ExecuteAnswer = nullptr;
    }

    int count_shown(const TForm* dialog) const
    {
        return static_cast<int>(std::count(shown.begin(), shown.end(), dialog));
    }

    static std::function<int(THexDlg&)> hex_ok(TColor barva)
    {
        // The colour is captured by value because the answer runs long after hex_ok has returned.
        return [barva](THexDlg& d) {
            d.ColorDlg.Color = barva;
            return mrOk;
        };
    }

    std::vector<TForm*> shown;
    std::function<int(TMistoDlg&)> misto_answer;
    std::vector<std::function<int(THexDlg&)>> hex_answers;
    // Index of the next entry of hex_answers. Assigning a new list does not rewind it, so a test
    // that has already used answers must reset it as well.
    int hex_shown = 0;
    std::vector<std::pair<String, String>> messages;
};

TEST_F(DotazyDialogu, EditingWithTheDefaultsReplacesThePlaceByABlackTownAtThePressedPoint)
{
    misto_t* vybrane = pridej(66, 100, 30, 30, clRed);
    misto_t* jine = pridej(33, 120, 16, 16);
    mapa->vyber_objekt(66, 100);
    ASSERT_EQ(mapa->vybrane_misto.objekt(), vybrane);

    // Four pixels off the centre both ways but still inside the 30 by 30 place, so the press edits
    // the selected place and the new centre can be told from the old one.
    mapa->vyber_objekt(70, 104);

    EXPECT_EQ(count_shown(MistoDlg), 1);
    const auto vysledek = mista();
    ASSERT_EQ(vysledek.size(), 2u);
    // The replacement goes to the end of the list, so the untouched place moves up to index 0.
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

TEST_F(DotazyDialogu, TheNewPlaceTakesEveryValueOfTheDialog)
{
    misto_answer = [](TMistoDlg& d) {
        d.VyskaEdit->setText("24");
        // Height and width differ, so swapping them would show, and the minus sign must reach the
        // model unchanged.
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

TEST_F(DotazyDialogu, ACancelledHexDialogLeavesTheHexAndOffersTheNextOneHit)
{
    // (49, 50) lies within cell 0 and cell 3 and no other.
    hex_answers = {[](THexDlg&) { return mrCancel; }, hex_ok(clRed)};

    mapa->vyber_objekt(49, 50);

    EXPECT_EQ(count_shown(HexDlg), 2);
    EXPECT_EQ(hex(0)->stetec->Color, clWhite);
    EXPECT_EQ(hex(3)->stetec->Color, clRed);
}

TEST_F(DotazyDialogu, TheMapsWarningIsShownInABoxTitledUpozorneni)
{
    mapa->vymaz_objekt();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Neni vybran objekt k smazani");
    EXPECT_EQ(messages[0].second, "Upozorneni");
}

// Collects the parts of a widget that it is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    QRect painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // One edit may cause several paint events; their boxes are joined until the test resets
        // the field.
        if (event->type() == QEvent::Paint)
            painted = painted.united(static_cast<QPaintEvent*>(event)->region().boundingRect());
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
};

QRect changedPixels(const QImage& before, const QImage& after)
{
    // Starts null, and united() ignores a null rectangle, so equal images give an empty result.
    // Changes at (2,3) and (5,4) give the box x 2 to 5, y 3 to 4, unchanged pixels included. Both
    // images must have the same size.
    QRect out;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                out = out.united(QRect(x, y, 1, 1));
    return out;
}

// TRect excludes its right and bottom edges, while QRect built from two points includes the
// second: Left 10, Right 20 becomes columns 10 to 19.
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
TEST_F(DotazyDialogu, AnEditRepaintsOnlyTheRectangleItChanged)
{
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
    // The order matters: the delete needs the place that the case before it selected.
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
        // Delivers paints still pending from the exposure or the previous case, so that they are
        // not counted for this edit.
        QCoreApplication::processEvents();
        spy.painted = QRect();
        // Once the delete has run, m is no longer a place of the map, so its extent has to be read
        // first.
        const QRect bound = c.bound();
        const QImage before = b->Image().copy();

        c.edit();
        // Repaints are queued, so the spy sees them only after the events are processed.
        QCoreApplication::processEvents();

        const QRect changed = changedPixels(before, b->Image());
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_TRUE(spy.painted.contains(changed)) << "painted " << spy.painted.x() << "," << spy.painted.y() << " "
                                                   << spy.painted.width() << "x" << spy.painted.height();
        EXPECT_TRUE(bound.contains(spy.painted)) << "painted " << spy.painted.x() << "," << spy.painted.y() << " "
                                                 << spy.painted.width() << "x" << spy.painted.height();
    }
}

} // namespace
