/*
 * Opens map windows and checks their size, drawing, captions, menu entries and closing. open()
 * gives the new window, whose Image holds the bitmap and whose mapa holds the map, while commands
 * go through the main form and act on the active window. A closed window is deleted only when its
 * deferred delete event is handled, so the closing tests send those events before they look.
 */
#include "tests/shell_test.h"

#include "forms/scroll_bar.h"
#include "tests/caption_checks.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>
#include <climits>

namespace {

using ChildFormTest = ShellTest;

TEST_F(ChildFormTest, WindowAndBitmapTakeTheMapsPixelSize)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        QSize size;
    };
    // At height 30 the sizes are 24 * columns + 24 wide and 30 * rows + 45 high. Height 31 gives
    // the same as 30: 3 rows of 4 columns make 24 * 4 + 24 = 120 by 30 * 3 + 45 = 135. Height 0
    // still opens a window, with an empty picture and no message.
    const Case cases[] = {
        {"10", "10", "30", {264, 345}},
        {"3", "4", "31", {120, 135}},
        {"1", "1", "30", {48, 75}},
        {"10", "10", "0", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(child->Image->size(), c.size);
        EXPECT_EQ(child->contentsRect().height(), c.size.height());
        // Narrow pictures get a wider frame, whose caption bar shows (tested below).
        EXPECT_GE(child->contentsRect().width(), c.size.width());
        EXPECT_EQ(QSize(child->Image->GetBitmap()->GetWidth(), child->Image->GetBitmap()->GetHeight()), c.size);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChildFormTest, MapIsDrawnGreyOutlinesOnWhite)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    TCanvas* c = child->Image->GetBitmap()->GetCanvas();
    // The first hex is centred at (24, 30), 30 high: its top edge runs along y = 15.
    EXPECT_EQ(c->GetPixel(24, 15), clGray);
    EXPECT_EQ(c->GetPixel(24, 30), clWhite);
    EXPECT_EQ(child->Image->cursor().shape(), Qt::CrossCursor);
    // Closing the window must also delete it; the tests of Close1 below depend on this.
    EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(ChildFormTest, CaptionsCountTheOpenWindowsAndEveryOpeningAddsAMenuEntry)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), "Mapa 1");
    EXPECT_EQ(second->windowTitle(), "Mapa 2");

    MainForm->ClientArea->setActiveSubWindow(first);
    // A QPointer turns null when its object is deleted, so it can be tested after the window is
    // gone.
    QPointer<TChildForm> closed = first;
    MainForm->Close1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_EQ(MainForm->MDIChildCount(), 1);

    TChildForm* third = open();
    ASSERT_TRUE(third);
    // The number is the count of windows open now, not a running number: one was left after the
    // closing, so the new one is again 2.
    EXPECT_EQ(third->windowTitle(), "Mapa 2");
    // Closing takes no entry away, so three openings leave three entries for the two open windows,
    // two of them alike.
    EXPECT_EQ(window_entries(), (std::vector<QString>{"Mapa 1", "Mapa 2", "Mapa 2"}));
    EXPECT_EQ(MainForm->ActiveMDIChild(), third);
}

TEST_F(ChildFormTest, CommandsWithoutAMapWindowDoNothing)
{
    // New1 is cancelled, so it opens no window and the commands after it find none.
    mapa_answer = [] { return mrCancel; };
    MainForm->New1->trigger();
    bool asked = false;
    // The assignment is also the result, so a dialog that did appear would count as accepted.
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog&) { return asked = true; };
    MainForm->SaveAs1->trigger();
    MainForm->Close1->trigger();
    MainForm->Redraw1Click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(MainForm->MDIChildCount(), 0);
    EXPECT_TRUE(window_entries().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChildFormTest, EveryWindowHasItsOwnMap)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    // The tool is chosen once on the main form and serves whichever window is pressed, so only the
    // pressed window tells the maps apart.
    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(second->Image, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(second->mapa->mista.prvni_objekt());
    EXPECT_FALSE(first->mapa->mista.prvni_objekt());
}

TEST_F(ChildFormTest, ZavriClosesTheActiveWindowWhicheverItIs)
{
    TChildForm* windows[] = {open(), open(), open()};
    ASSERT_TRUE(windows[0] && windows[1] && windows[2]);
    // The middle one: neither the oldest nor the newest.
    MainForm->ClientArea->setActiveSubWindow(windows[1]);
    // All three are watched, to show that the active window went and the others stayed.
    const QPointer<TChildForm> oldest = windows[0], active = windows[1], newest = windows[2];
    MainForm->Close1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(active);
    EXPECT_TRUE(oldest);
    EXPECT_TRUE(newest);
    EXPECT_EQ(MainForm->MDIChildCount(), 2);
}

} // namespace
