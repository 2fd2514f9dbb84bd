/*
 * Drives the main form through its menu actions, handlers, keys and mouse clicks, and checks what
 * becomes of the map windows: size, drawing, captions, placing, closing and activation. The
 * fixture's open() supplies the windows, while answers to dialogs are set beforehand and texts
 * shown to the user are compared with messages. Closing a window merely posts its deletion, so
 * tests that look at the result first send the DeferredDelete events.
 */
#include "forms/scroll_bar.h"
#include "test_support/caption_checks.h"
#include "test_support/shell_test.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>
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
    // The sizes fit 48 pixels plus 24 for each further column, by 75 plus 30 for each further row:
    // 10 by 10 gives 48 + 9 * 24 = 264 and 75 + 9 * 30 = 345. Hex 31 follows the same steps as 30,
    // so 3 rows of 4 columns give 120 by 135. Hex 0 leaves an empty bitmap, yet the window must
    // still open.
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
    // Close1Click merely closes the window; this attribute turns that into deletion, on which the
    // tests with QPointer below rely.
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
    QPointer<TChildForm> closed = first;
    MainForm->Close1->trigger();
    // The closed window lives on until its posted deletion is delivered; no event loop runs here,
    // so that is done by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_EQ(MainForm->MDIChildCount(), 1);

    TChildForm* third = open();
    ASSERT_TRUE(third);
    // The number is the count of open windows including the new one, not a serial number: one left
    // plus this one gives 2 again.
    EXPECT_EQ(third->windowTitle(), "Mapa 2");
    // New1Click adds an entry at each opening and Close1Click removes none, so two open windows
    // leave three entries.
    EXPECT_EQ(window_entries(), (std::vector<QString>{"Mapa 1", "Mapa 2", "Mapa 2"}));
    EXPECT_EQ(MainForm->ActiveMDIChild(), third);
}

TEST_F(ChildFormTest, CommandsWithoutAMapWindowDoNothing)
{
    mapa_answer = [] { return mrCancel; };
    MainForm->New1->trigger();
    bool asked = false;
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog&) { return asked = true; };
    MainForm->SaveAs1->trigger();
    MainForm->Close1->trigger();
    MainForm->Redraw1Click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(MainForm->MDIChildCount(), 0);
    EXPECT_TRUE(window_entries().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChildFormTest, ARedrawShowsTheWaitCursorUntilItEnds)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    TBitmap* bitmap = child->Image->GetBitmap();
    bitmap->Image();
    TCanvas* canvas = bitmap->GetCanvas();
    // The handler in place is kept and called from the replacement, so that a change still has its
    // usual effect while it is observed.
    const auto shown = canvas->OnChange;
    std::vector<bool> waiting;
    canvas->OnChange = [&](const TRect& r) {
        const QCursor* c = QGuiApplication::overrideCursor();
        waiting.push_back(c && c->shape() == Qt::WaitCursor);
        if (shown)
            shown(r);
    };
    MainForm->Redraw1Click();
    // Put back before an assertion can leave the test, since the replacement refers to local
    // variables that end with it.
    canvas->OnChange = shown;
    // Without a recorded change the comparison below would be 0 == 0 and prove nothing.
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), true), std::ptrdiff_t(waiting.size()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChildFormTest, EveryWindowHasItsOwnMap)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    // Both the tool and the answer are set before the click, which has run its course by the time
    // mouseClick() returns.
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
    const QPointer<TChildForm> oldest = windows[0], active = windows[1], newest = windows[2];
    MainForm->Close1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(active);
    EXPECT_TRUE(oldest);
    EXPECT_TRUE(newest);
    EXPECT_EQ(MainForm->MDIChildCount(), 2);
}

// Where the window system places them: each one caption bar below and right of the last, so
// that none covers another's caption, whatever their size, and back at the top-left corner once
// the area is used up; every caption stays in view.
TEST_F(ChildFormTest, NewWindowsOpenEachBelowAndRightOfTheLastWithTheirCaptionsInView)
{
    struct Case {
        const char* map;
        const char* rows;
        const char* columns;
        const char* hex;
        int windows;
    };
    const Case cases[] = {
        {"empty", "10", "10", "1", 20},
        {"as the dialog gives it", "10", "10", "30", 3},
        {"wider than the area", "2", "40", "30", 20},
        {"taller than the area", "40", "2", "30", 20},
        {"larger every way", "40", "40", "30", 3},
    };
    const QRect area(QPoint(0, 0), MainForm->ClientArea->viewport()->size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        std::vector<TChildForm*> opened;
        for (int i = 0; i < c.windows; ++i)
            opened.push_back(open(c.rows, c.columns, c.hex));
        ASSERT_EQ(MainForm->MDIChildCount(), c.windows);
        const int caption = opened[0]->contentsMargins().top();
        int back = 0;
        for (int i = 0; i < c.windows; ++i) {
            const CaptionBar bar = CaptionBarOf(opened[i]);
            const QPoint text = opened[i]->pos() + bar.label.topLeft();
            EXPECT_TRUE(area.contains(QRect(text, QSize(bar.text_width, caption - bar.label.top())))) << i;
            // The first window, and one that starts over at the corner, is not compared with the
            // window before it; back counts the restarts but not the first window.
            if (i == 0 || opened[i]->pos() == QPoint(0, 0)) {
                back += i > 0;
                continue;
            }
            EXPECT_GT(opened[i]->x(), opened[i - 1]->x()) << i;
            // A full caption bar lower, so the window before keeps its caption uncovered; to the
            // right any step will do.
            EXPECT_GE(opened[i]->y(), opened[i - 1]->y() + caption) << i;
        }
        // Only a long row of windows uses up the area.
        EXPECT_LE(back, c.windows / 5);
        // The next case counts its windows from zero, so these must be gone before it opens its
        // own.
        for (TChildForm* w : opened)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Windows of every size, opened one after another: no two at one place while the area has room.
TEST_F(ChildFormTest, WindowsOfDifferentSizesNeverOpenAtOnePlace)
{
    const char* const heights[] = {"1", "1", "1", "30", "30", "1", "30"};
    std::vector<QPoint> places;
    for (const char* hex : heights) {
        TChildForm* w = open("10", "10", hex);
        ASSERT_TRUE(w);
        EXPECT_EQ(std::count(places.begin(), places.end(), w->pos()), 0) << places.size();
        places.push_back(w->pos());
    }
}

// The keys of the platform's frame: Ctrl+Tab and Ctrl+F6 go to the next map window in the order
// they were opened, Ctrl+Shift+Tab back.
TEST_F(ChildFormTest, CtrlTabAndCtrlF6GoToTheNextMapWindowAndCtrlShiftTabBack)
{
    // A braced list is evaluated from left to right, so the indices follow the order of opening,
    // which the steps below refer to.
    TChildForm* windows[] = {open(), open(), open()};
    ASSERT_TRUE(windows[0] && windows[1] && windows[2]);
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int active;
    };
    // From window 2, the newest, the first step wraps round to 0; the next two go on to 1 and 2,
    // and the last two back to 1 and 0. Shift+Tab is sent as Key_Backtab, the key Qt usually
    // reports for it.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_F6, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    ASSERT_EQ(MainForm->ActiveMDIChild(), windows[2]);
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(MainForm->ActiveMDIChild(), windows[step.active])
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
}

// The user learns it before typing a name in vain.
TEST_F(ChildFormTest, SavingAnEmptyMapSaysSoBeforeTheDialogOpens)
{
    ASSERT_TRUE(open("10", "10", "1"));
    bool asked = false;
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog&) { return asked = true; };
    MainForm->SaveAs1->trigger();
    EXPECT_FALSE(asked);
    const Message said{"Mapa je prazdna (0 x 0 bodu), jeji obrazek nelze ulozit.", "Upozorneni"};
    EXPECT_EQ(messages, std::vector<Message>{said});
}

} // namespace
