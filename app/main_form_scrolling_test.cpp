/*
 * Checks that the parts of a map window lying outside the main window's area can be scrolled into
 * view, and that cascading and tiling rearrange the windows while their bitmaps keep their size.
 * What is in view is decided by mapping points of a window into the area's viewport. Scroll bars
 * appear during event processing, so events are processed after opening a map and before scrolling
 * is measured. Loops over map sizes close their maps, so that each case starts from an empty area.
 */
#include "dialogs/hex_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/scroll_bar.h"
#include "test_support/caption_checks.h"
#include "test_support/shell_test.h"

#include <QEnterEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

namespace {

using MainFormScrollingTest = ShellTest;

// Closing leaves the windows waiting for their posted deletion; sending those events removes them
// now, so that the next case does not find them in the area.
void close_all_maps()
{
    MainForm->ClientArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// At the main window's own size even the default map reaches past the area.
TEST_F(MainFormScrollingTest, MapLargerThanTheAreaScrollsToItsCaptionItsButtonsAndItsLastPixel)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
    };
    const Case cases[] = {{"10", "10", "30"}, {"999", "999", "8"}};
    QMdiArea* area = MainForm->ClientArea;
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        // The scroll bars come and go once the area has seen its new range.
        QCoreApplication::processEvents();
        // Scrolling moves the map windows inside the viewport, so mapping a point into viewport
        // coordinates tells whether it can be seen at the current scroll position.
        const auto in_view = [&](const QWidget* w, QPoint p) {
            return area->viewport()->rect().contains(w->mapTo(area->viewport(), p));
        };
        const auto scroll = [&](bool right, bool bottom) {
            across->setValue(right ? across->maximum() : across->minimum());
            down->setValue(bottom ? down->maximum() : down->minimum());
        };
        TBitmap* bitmap = child->Image->GetBitmap();
        const QPoint last_pixel(bitmap->GetWidth() - 1, bitmap->GetHeight() - 1);
        const QPoint frame_end(child->width() - 1, child->height() - 1);

        EXPECT_TRUE(in_view(child, {0, 0})) << "a new window opens with its caption in view";
        // Shows that scrolling is needed at all; were the last pixel in view from the start,
        // finding it there after scrolling would prove nothing.
        EXPECT_FALSE(in_view(child->Image, last_pixel));
        EXPECT_TRUE(down->isVisible());
        scroll(true, true);
        EXPECT_TRUE(in_view(child->Image, last_pixel));
        EXPECT_TRUE(in_view(child, frame_end));
        scroll(true, false);
        EXPECT_TRUE(in_view(child, {child->width() - 1, 0})) << "the caption's buttons";
        scroll(false, false);
        EXPECT_TRUE(in_view(child, {0, 0}));
        close_all_maps();
    }
}

// What the style makes of a scroll bar as it stands: where its trough, groove and handle are.
QRect scroll_bar_part(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.subControls = QStyle::SC_All;
    o.orientation = bar->orientation();
    // initFrom() sets the state afresh and knows nothing of a slider's orientation, so this flag
    // has to be added after it.
    if (o.orientation == Qt::Horizontal)
        o.state |= QStyle::State_Horizontal;
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, part, bar);
}

// Whatever the map's size, a notch moves three lines of 20 pixels, a click in the trough one
// visible page, and the handle stands for the part in view.
TEST_F(MainFormScrollingTest, WheelScrollsAFewLinesTroughClickAPageAndTheHandleShowsThePartInView)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
    };
    const Case cases[] = {{"999", "999", "8"}, {"20", "30", "30"}};
    QMdiArea* area = MainForm->ClientArea;
    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    const int notch = QApplication::wheelScrollLines() * TScrollBar::Line;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        QCoreApplication::processEvents();
        // Measured after the events are processed: scroll bars that have appeared take their share
        // of the viewport, and this size is the page expected below.
        const QSize view = area->viewport()->size();
        ASSERT_TRUE(across->isVisible() && down->isVisible());
        EXPECT_LT(notch, view.height()) << "no row is passed over unseen";

        struct Turn {
            Qt::KeyboardModifiers modifiers;
            QScrollBar* moves;
            QScrollBar* stays;
        };
        for (const Turn& t : {Turn{Qt::NoModifier, down, across}, Turn{Qt::ShiftModifier, across, down}}) {
            SCOPED_TRACE(t.modifiers == Qt::NoModifier ? "wheel" : "Shift+wheel");
            across->setValue(0);
            down->setValue(0);
            const QPointF at(20, 20);
            for (int turned = 1; turned <= 2; ++turned) {
                // An angle delta of 120 is one notch, negative when turned towards the user, which
                // raises the bar's value. The delta is vertical in both cases; Shift alone
                // redirects it to the other bar.
                QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, t.modifiers,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(area->viewport(), &wheel);
                EXPECT_EQ(t.moves->value(), turned * notch);
                EXPECT_EQ(t.stays->value(), 0);
            }
        }

        for (QScrollBar* bar : {across, down}) {
            const bool horizontal = bar == across;
            SCOPED_TRACE(horizontal ? "across" : "down");
            const int page = horizontal ? view.width() : view.height();
            EXPECT_EQ(bar->pageStep(), page);
            EXPECT_EQ(bar->singleStep(), TScrollBar::Line);
            bar->setValue(0);
            QTest::mouseClick(bar, Qt::LeftButton, {}, scroll_bar_part(bar, QStyle::SC_ScrollBarAddPage).center());
            EXPECT_EQ(bar->value(), std::min(page, bar->maximum()));

            const auto length = [&](QRect r) { return horizontal ? r.width() : r.height(); };
            // The whole length is the range plus one page, because the value is the position of
            // the view's near edge. With a range of 600 and a page of 400 the share is 400 / 1000
            // = 0.4, so a groove of 300 pixels has a handle of 120.
            const double shown = double(page) / (bar->maximum() - bar->minimum() + page);
            const int groove = length(scroll_bar_part(bar, QStyle::SC_ScrollBarGroove));
            const int least = bar->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, bar);
            // On a very large map the share of the groove can fall below the style's least handle
            // length, which then applies; two pixels are allowed for rounding.
            EXPECT_NEAR(length(scroll_bar_part(bar, QStyle::SC_ScrollBarSlider)),
                        std::max<double>(groove * shown, least), 2);
        }
        close_all_maps();
    }
}

// Four maps; whichever is active, cascading leaves every caption in view and that one active.
TEST_F(MainFormScrollingTest, CascadeLeavesEveryCaptionInViewAndTheActiveWindowActive)
{
    std::vector<TChildForm*> maps;
    for (int i = 0; i < 4; ++i)
        maps.push_back(open("3", "4", "31"));
    ASSERT_EQ(std::count(maps.begin(), maps.end(), nullptr), 0);
    QMdiArea* area = MainForm->ClientArea;
    for (TChildForm* active : maps) {
        SCOPED_TRACE(active->windowTitle().toStdString() + " active");
        area->setActiveSubWindow(active);
        MainForm->Cascade1->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), active);
        for (TChildForm* w : maps) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            const CaptionBar bar = CaptionBarOf(w);
            const int middle = bar.label.center().y();
            // Three points along the middle of the caption bar stand for the whole: the icon's
            // centre and both ends of the text.
            for (int x : {bar.icon.center().x(), bar.label.left() + 1, bar.label.left() + bar.text_width - 1}) {
                const QPoint at = w->mapTo(area->viewport(), QPoint(x, middle));
                QWidget* seen = area->viewport()->childAt(at);
                // childAt() gives the topmost widget there, which may be the window itself or
                // something inside it. Null, where no widget lies, fails both tests.
                EXPECT_TRUE(seen == w || w->isAncestorOf(seen)) << "covered at " << x;
            }
        }
    }
}

TEST_F(MainFormScrollingTest, CascadeMovesMapWindowsAtTheirBitmapsSizeAndTileKeepsTheBitmaps)
{
    TChildForm* first = open();
    TChildForm* second = open("3", "4", "31");
    ASSERT_TRUE(first && second);
    const auto client = [](TChildForm* w) { return w->contentsRect().size(); };
    const auto bitmap
        = [](TChildForm* w) { return QSize(w->Image->GetBitmap()->GetWidth(), w->Image->GetBitmap()->GetHeight()); };

    MainForm->Tile1->trigger();
    // Tiling must really have changed the size, or cascading would have nothing to give back.
    EXPECT_NE(client(first), bitmap(first));
    EXPECT_EQ(bitmap(first), QSize(264, 345));
    EXPECT_EQ(bitmap(second), QSize(120, 135));

    // Also from a maximized window, which cascading restores.
    second->showMaximized();
    // The second window is the active one here, so it is laid out last and the first gets the
    // corner.
    MainForm->Cascade1->trigger();
    for (TChildForm* w : {first, second}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_FALSE(w->isMaximized());
        // Its own size again: the picture's, as wide as its caption bar needs at least.
        EXPECT_EQ(w->size(), w->sizeHint());
        EXPECT_EQ(client(w).height(), bitmap(w).height());
        EXPECT_GE(client(w).width(), bitmap(w).width());
        EXPECT_EQ(w->Image->size(), bitmap(w));
    }
    // One caption below and right of the other, both in view.
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_GT(second->y(), first->y());
    EXPECT_GT(second->x(), first->x());
    // The step down is at most one caption bar: with the first at y = 0 and a bar of 25 pixels,
    // the second may lie at 1 to 25.
    EXPECT_LT(second->y(), first->y() + first->contentsMargins().top() + 1);
}

} // namespace
