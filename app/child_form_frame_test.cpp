/*
 * Drives a map window's frame, system menu, client area and scroll bars through real widgets and
 * compares what they show with the size of the picture. A fixture helper opens each window from
 * rows, columns and hex height given as text, and a test stops at once when it yields no window.
 * Narrow and maximised windows process events before they are measured, because Qt settles layout
 * through its event loop. Where presses matter, the tool is chosen first, and an entry in the
 * map's list of places tells whether the press arrived.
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

using ChildFormFrameTest = ShellTest;

TEST_F(ChildFormFrameTest, FrameCannotBeDraggedToAnotherSizeButTileAndCascadeKeepTheBitmap)
{
    TChildForm* child = open("3", "4", "31");
    ASSERT_TRUE(child);
    const QSize size = child->size();
    // Onto the bottom-right corner of the frame, then press and drag it outwards.
    const QPoint corner(size.width() - 2, size.height() - 2);
    const QPoint dragged = corner + QPoint(40, 40);
    // A move has no button of its own and only reports those held down, so the event type decides
    // the button argument while the caller gives the held buttons.
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, child->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(child, &event);
    };
    // QMdiSubWindow works out which edge or corner is meant while the pointer moves with no button
    // down. Without this move the press would start no resize, and the size check below would pass
    // without testing anything.
    mouse(QEvent::MouseMove, corner, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(QEvent::MouseMove, dragged, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, dragged, Qt::NoButton);
    EXPECT_EQ(child->size(), size);

    MainForm->Tile1->trigger();
    // Tiling has to change the size for real, or the unchanged bitmap below would prove little.
    EXPECT_NE(child->size(), size);
    MainForm->Cascade1->trigger();
    // Hex height 31 is taken as 30, the even number below it. At 30 the picture is 24 pixels a
    // column plus 24 wide and 30 a row plus 45 high, so 4 columns give 120 and 3 rows give 135.
    EXPECT_EQ(child->Image->GetBitmap()->GetWidth(), 120);
    EXPECT_EQ(child->Image->GetBitmap()->GetHeight(), 135);
}

TEST_F(ChildFormFrameTest, SystemMenuOffersWhatAWindowOfFixedSizeHas)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    struct Entry {
        QString caption; // empty for a separator
        bool enabled;
    };
    // Restore is disabled because the window has its normal size. Size is the disabled entry that
    // trim_system_menu puts in place of Qt's own, and Stay on Top is missing because the same
    // method removes it.
    const Entry expected[] = {
        {QMdiSubWindow::tr("&Restore"), false}, {QMdiSubWindow::tr("&Move"), true},
        {QMdiSubWindow::tr("&Size"), false},    {QMdiSubWindow::tr("Mi&nimize"), true},
        {QMdiSubWindow::tr("Ma&ximize"), true}, {"", true},
        {QMdiSubWindow::tr("&Close"), true},
    };
    std::vector<const QAction*> shown;
    // An action can stay in the menu's list while hidden, so only visible ones count as offered.
    for (const QAction* a : child->systemMenu()->actions())
        if (a->isVisible())
            shown.push_back(a);
    // A different count must end the test here, since the loop indexes expected by positions in
    // shown.
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        EXPECT_EQ(shown[i]->text(), expected[i].caption);
        EXPECT_EQ(shown[i]->isSeparator(), expected[i].caption.isEmpty());
        EXPECT_EQ(shown[i]->isEnabled(), expected[i].enabled);
    }
}

// A 2 x 2 map of height 30 is 72 pixels wide, a 1 x 1 map 48, a map of hex height 1 has no
// picture at all.
TEST_F(ChildFormFrameTest, NarrowMapKeepsItsCaptionBarWithThePictureAtTheTopLeftAndPressesBesideItDoNothing)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        QSize picture;
    };
    // The last case has no picture because hex heights are rounded down to even: 1 / 2 * 2 is 0.
    const Case cases[] = {{"2", "2", "30", {72, 105}}, {"1", "1", "30", {48, 75}}, {"10", "10", "1", {0, 0}}};
    // Chosen once for all cases: the active tool is shared by all map windows, and a second press
    // on the same button would release it.
    press(MainForm->Vez);
    misto_answer = mrOk;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        QCoreApplication::processEvents();
        const CaptionBar bar = CaptionBarOf(child);
        EXPECT_LT(bar.icon.right(), bar.buttons_left);
        EXPECT_LE(bar.label.left() + bar.text_width, bar.buttons_left) << "the whole caption shows";
        EXPECT_GT(child->contentsRect().width(), c.picture.width());

        QWidget* client = child->ScrollBox->viewport();
        EXPECT_EQ(client->size(), child->contentsRect().size()) << "no scroll bars";
        EXPECT_EQ(child->Image->geometry(), QRect(QPoint(0, 0), c.picture));
        // Pressed as a person does, through the window under the pointer.
        const auto click = [&](QPoint in_client) {
            const QPoint at = MainForm->mapFromGlobal(client->mapToGlobal(in_client));
            QTest::mouseClick(MainForm->windowHandle(), Qt::LeftButton, {}, at);
        };
        // Comes before the press on the picture, while the map still has no place, so that a place
        // found afterwards could only come from this press.
        click({client->width() - 2, client->height() / 2});
        EXPECT_FALSE(child->mapa->mista.prvni_objekt()) << "beside the picture";
        EXPECT_EQ(client->childAt(client->width() - 2, client->height() / 2), nullptr);
        if (!c.picture.isEmpty()) {
            click({c.picture.width() / 2, c.picture.height() / 2});
            EXPECT_TRUE(child->mapa->mista.prvni_objekt()) << "on the picture";
        }
        EXPECT_TRUE(messages.empty());
    }
    // A picture wider than its caption needs is the client area exactly.
    TChildForm* wide = open();
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->contentsRect().size(), QSize(264, 345));
}

// The main window's area is too low for a map of 20 rows: maximised, its last row is out of view.
TEST_F(ChildFormFrameTest, MaximisedMapShowsScrollBarsOfItsOwnAndScrollsToItsLastRow)
{
    TChildForm* child = open("20", "10", "30");
    ASSERT_TRUE(child);
    QScrollArea* box = child->ScrollBox;
    QScrollBar* down = box->verticalScrollBar();
    child->showMaximized();
    QCoreApplication::processEvents();
    const int height = child->Image->GetBitmap()->GetHeight();
    ASSERT_LT(box->viewport()->height(), height);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << "the whole width fits";
    // 20 rows give 20 * 30 + 45 = 645 pixels, so this point has y = 640.
    const QPoint last_row(150, height - 5);
    const auto in_view
        = [&](QPoint p) { return box->viewport()->rect().contains(child->Image->mapTo(box->viewport(), p)); };
    EXPECT_FALSE(in_view(last_row));

    // The wheel steps as over the main window's area.
    QWheelEvent notch(QPointF(20, 20), box->viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &notch);
    // An angle of -120 is one wheel notch downwards, and the bar starts at 0, so its value is
    // exactly one notch's worth of lines.
    EXPECT_EQ(down->value(), QApplication::wheelScrollLines() * TScrollBar::Line);
    EXPECT_EQ(down->pageStep(), box->viewport()->height());

    down->setValue(down->maximum());
    ASSERT_TRUE(in_view(last_row));
    press(MainForm->Vez);
    misto_answer = mrOk;
    // The point is in the picture's own coordinates, so the place must get y = 640 however far the
    // box is scrolled.
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, last_row);
    ASSERT_TRUE(child->mapa->mista.prvni_objekt());
    EXPECT_EQ(child->mapa->mista.prvni_objekt()->stred.y, last_row.y());

    child->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(down->isVisible()) << "at its own size the whole picture shows";
}

} // namespace
