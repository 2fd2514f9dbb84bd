#include "shell_test.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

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
        EXPECT_EQ(child->contentsRect().size(), c.size);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_EQ(MainForm->MDIChildCount(), 1);

    TChildForm* third = open();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->windowTitle(), "Mapa 2");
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

TEST_F(ChildFormTest, RefusedOrUnreadableFieldsOpenNoWindow)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        Message message;
    };
    const Case cases[] = {
        {"0", "10", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"10", "-1", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"999", "999", "30",
         {"Mapa 24000 x 30015 bodu je prilis velka, smi mit nejvys 268435456 bodu.", "Upozorneni"}},
        // Columns are converted before rows.
        {"y", "x", "30", {"'x' is not a valid integer value", "Tessark"}},
        {"", "10", "30", {"'' is not a valid integer value", "Tessark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        messages.clear();
        EXPECT_FALSE(open(c.rows, c.columns, c.hex));
        EXPECT_EQ(messages, std::vector<Message>{c.message});
        EXPECT_EQ(MainForm->MDIChildCount(), 0);
        EXPECT_TRUE(window_entries().empty());
    }
}

TEST_F(ChildFormTest, SavedPictureIsTheWholeMapAndGetsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(open());
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("mapa"));
        return true;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(messages.empty());
    const QImage saved(dir.filePath("mapa.bmp"), "BMP");
    ASSERT_EQ(saved.size(), QSize(264, 345));
    EXPECT_EQ(saved.pixel(24, 15), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(saved.pixel(24, 30), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(ChildFormTest, CancelledOrFailedSaveLeavesMapAndFilesAlone)
{
    QTemporaryDir dir;
    TChildForm* child = open();
    ASSERT_TRUE(child);

    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("mapa"));
        return false;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString missing = dir.filePath("chybi/mapa.bmp");
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(missing);
        return true;
    };
    MainForm->SaveAs1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Tessark");
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(MainForm->ActiveMDIChild(), child);
    EXPECT_EQ(child->Image->GetBitmap()->GetCanvas()->GetPixel(24, 15), clGray);
}

TEST_F(ChildFormTest, FrameCannotBeDraggedToAnotherSizeButTileAndCascadeKeepTheBitmap)
{
    TChildForm* child = open("3", "4", "31");
    ASSERT_TRUE(child);
    const QSize size = child->size();
    // Onto the bottom-right corner of the frame, then press and drag it outwards.
    const QPoint corner(size.width() - 2, size.height() - 2);
    const QPoint dragged = corner + QPoint(40, 40);
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, child->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(child, &event);
    };
    mouse(QEvent::MouseMove, corner, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(QEvent::MouseMove, dragged, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, dragged, Qt::NoButton);
    EXPECT_EQ(child->size(), size);

    MainForm->Tile1->trigger();
    EXPECT_NE(child->size(), size);
    MainForm->Cascade1->trigger();
    EXPECT_EQ(child->Image->GetBitmap()->GetWidth(), 120);
    EXPECT_EQ(child->Image->GetBitmap()->GetHeight(), 135);
}

// A place of the place dialog's defaults (20 x 20) set at (100, 100) and pressed on again.
TEST_F(ChildFormTest, LeftPressActsWithTheActiveTool)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    const auto click = [&](Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(child->Image, button, {}, QPoint(100, 100));
    };

    press(MainForm->Vez);
    misto_answer = mrOk;
    click(Qt::RightButton);
    click(Qt::MiddleButton);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    click();
    ASSERT_TRUE(mapa.mista.prvni_objekt());

    press(MainForm->Sipka);
    click();
    EXPECT_EQ(mapa.vybrane_misto.objekt(), mapa.mista.prvni_objekt());
    press(MainForm->Sipka);
    click(); // no tool again
    EXPECT_FALSE(mapa.vybrane_misto.objekt());

    press(MainForm->Popisek);
    click();
    click(Qt::RightButton);
    EXPECT_EQ(messages, (std::vector<Message>{{"V teto verzi bohuzel nefunguje", "Upozorneni"}}));
    messages.clear();

    // The delete tool deletes the selected place when it goes down, and presses do nothing.
    press(MainForm->Sipka);
    click();
    press(MainForm->Vymaz);
    EXPECT_EQ(aktivni_nastroj, 2);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    click();
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    press(MainForm->Vymaz);
    press(MainForm->Vymaz);
    EXPECT_EQ(messages, (std::vector<Message>{{"Neni vybran objekt k smazani", "Upozorneni"}}));
}

TEST_F(ChildFormTest, EveryWindowHasItsOwnMap)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(second->Image, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(second->mapa->mista.prvni_objekt());
    EXPECT_FALSE(first->mapa->mista.prvni_objekt());
}

} // namespace
