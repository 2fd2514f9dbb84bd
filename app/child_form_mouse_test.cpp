/*
 * Presses the mouse on the picture of an open map and checks what the active tool makes of it, at
 * which point, and whether the result reaches the screen. Tool buttons set a tool number shared by
 * all map windows, and the window's press handler picks the action by it. Pressing the button of
 * the active tool releases it, so the order of button presses matters. The answer for the place
 * dialog has to be set before a press that opens it.
 */
#include "forms/scroll_bar.h"
#include "test_support/caption_checks.h"
#include "test_support/shell_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>

#include <climits>

namespace {

using ChildFormMouseTest = ShellTest;

// A place of the place dialog's defaults (20 x 20) set at (100, 100) and pressed on again.
TEST_F(ChildFormMouseTest, LeftPressActsWithTheActiveTool)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    const auto click = [&](Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(child->Image, button, {}, QPoint(100, 100));
    };

    press(MainForm->Vez);
    misto_answer = mrOk;
    // The dialog would be accepted now, so an empty list afterwards shows that these buttons are
    // turned away before the tool is looked at.
    click(Qt::RightButton);
    click(Qt::MiddleButton);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    click();
    ASSERT_TRUE(mapa.mista.prvni_objekt());

    press(MainForm->Sipka);
    click();
    EXPECT_EQ(mapa.vybrane_misto.objekt(), mapa.mista.prvni_objekt());
    // This second press releases the button, and a press on the map with tool 0 drops the
    // selection.
    press(MainForm->Sipka);
    click(); // no tool again
    EXPECT_FALSE(mapa.vybrane_misto.objekt());

    press(MainForm->Popisek);
    click();
    click(Qt::RightButton);
    // One message for two clicks: the right button must not bring up a second one.
    EXPECT_EQ(messages, (std::vector<Message>{{"V teto verzi bohuzel nefunguje", "Upozorneni"}}));
    messages.clear();

    // The delete tool deletes the selected place when it goes down, and presses do nothing.
    press(MainForm->Sipka);
    click();
    press(MainForm->Vymaz);
    EXPECT_EQ(aktivni_nastroj, 2);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    // Tool 2 has no case in the press handler, so the press falls through to its default and does
    // nothing.
    click();
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    // The first press releases the button and the second puts it down again, now with nothing
    // selected, which gives exactly one warning.
    press(MainForm->Vymaz);
    press(MainForm->Vymaz);
    EXPECT_EQ(messages, (std::vector<Message>{{"Neni vybran objekt k smazani", "Upozorneni"}}));
}

// Off the diagonal, so that a press whose x and y were swapped would miss.
TEST_F(ChildFormMouseTest, PressReachesTheMapAtItsOwnPoint)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    const auto click = [&](int x, int y) { QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(x, y)); };

    press(MainForm->Vez);
    misto_answer = mrOk;
    click(150, 60);
    ASSERT_TRUE(mapa.mista.prvni_objekt());
    EXPECT_EQ(mapa.mista.prvni_objekt()->stred.x, 150);
    EXPECT_EQ(mapa.mista.prvni_objekt()->stred.y, 60);

    press(MainForm->Sipka);
    // The mirror image of (150, 60). It would hit the place if the coordinates were swapped on the
    // way.
    click(60, 150);
    EXPECT_FALSE(mapa.vybrane_misto.objekt());
    click(150, 60);
    EXPECT_EQ(mapa.vybrane_misto.objekt(), mapa.mista.prvni_objekt());
    mapa.zrus_vyber();
}

// What the screen shows of the window, not what painting it afresh would give.
TEST_F(ChildFormMouseTest, EditShowsOnTheScreenAtOnce)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    MainForm->ClientArea->setActiveSubWindow(child);
    QCoreApplication::processEvents();
    const QPoint at(150, 60);
    const auto on_screen = [&] {
        QCoreApplication::processEvents();
        const QPoint global = child->Image->mapToGlobal(at);
        return MainForm->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0);
    };
    const auto in_bitmap = [&] {
        // A TColor holds red in its lowest byte and blue in its third, the reverse of QRgb, so the
        // bytes are taken apart before the two are compared.
        const TColor c = child->Image->GetBitmap()->GetCanvas()->GetPixel(at.x(), at.y());
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    const QRgb before = in_bitmap();
    ASSERT_EQ(on_screen(), before);

    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, at);
    // The place must change this very pixel, or the comparison with the screen would also hold for
    // a stale display.
    ASSERT_NE(in_bitmap(), before);
    EXPECT_EQ(on_screen(), in_bitmap());
}

} // namespace
