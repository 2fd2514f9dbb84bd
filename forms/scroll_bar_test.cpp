#include "forms/scroll_bar.h"

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// An area of 200 x 100 over a picture of 1000 x 5000 pixels, or of one that fits.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(200, 100);
        area.setWidget(new QWidget);
        TScrollBar::Install(&area);
        area.show();
    }

    void picture(QSize size)
    {
        area.widget()->resize(size);
        QCoreApplication::processEvents();
    }

    // One notch down, with the modifiers given; whether the area took it.
    bool notch(Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(10, 10);
        QWheelEvent wheel(at, area.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &wheel);
        return wheel.isAccepted();
    }

    QScrollArea area;
};

TEST_F(ScrollBarTest, StepsAreALineAndThePageInViewWhateverTheAreaSets)
{
    picture({1000, 5000});
    QScrollBar* down = area.verticalScrollBar();
    EXPECT_EQ(down->singleStep(), TScrollBar::Line);
    EXPECT_EQ(down->pageStep(), area.viewport()->height());
    // What a scroll area sets on every change of its contents.
    down->setSingleStep(250);
    down->setPageStep(5000);
    EXPECT_EQ(down->singleStep(), TScrollBar::Line);
    EXPECT_EQ(down->pageStep(), area.viewport()->height());

    area.resize(300, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(down->pageStep(), area.viewport()->height());
    EXPECT_EQ(area.horizontalScrollBar()->pageStep(), area.viewport()->width());
}

TEST_F(ScrollBarTest, ShiftTurnsTheWheelSidewaysAndABarThatCannotMoveLeavesIt)
{
    struct Case {
        QSize picture;
        Qt::KeyboardModifiers modifiers;
        bool taken;
        int across;
        int down;
    };
    const int lines = QApplication::wheelScrollLines() * TScrollBar::Line;
    const Case cases[] = {
        {{1000, 5000}, Qt::NoModifier, true, 0, lines},
        {{1000, 5000}, Qt::ShiftModifier, true, lines, 0},
        // Nothing to scroll: the window under the area gets the wheel.
        {{100, 50}, Qt::NoModifier, false, 0, 0},
        {{100, 50}, Qt::ShiftModifier, false, 0, 0},
        // Only downwards to go: Shift does not scroll down by a page instead.
        {{100, 5000}, Qt::ShiftModifier, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width()) + " x " + std::to_string(c.picture.height())
                     + (c.modifiers == Qt::NoModifier ? " wheel" : " Shift+wheel"));
        picture(c.picture);
        area.horizontalScrollBar()->setValue(0);
        area.verticalScrollBar()->setValue(0);
        EXPECT_EQ(notch(c.modifiers), c.taken);
        EXPECT_EQ(area.horizontalScrollBar()->value(), c.across);
        EXPECT_EQ(area.verticalScrollBar()->value(), c.down);
    }
}

} // namespace
