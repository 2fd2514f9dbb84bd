/*
 * Saves the picture of a map through the main window's menu and checks the file, the messages and
 * the state left behind when saving is cancelled or fails. A callback stands in for the save
 * dialog: it sets the file name, and its result tells whether the user accepted. It has to be set
 * before the menu action runs. The last test goes to the limit on picture size, where both the
 * opening of the window and the fields of the file header are at stake.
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

using ChildFormSavingTest = ShellTest;

TEST_F(ChildFormSavingTest, SavedPictureIsTheWholeMapAndGetsTheDefaultExtension)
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
    // The size of the bitmap, 10 * 24 + 24 by 10 * 30 + 45, and not that of the window, whose
    // frame must not be in the file.
    ASSERT_EQ(saved.size(), QSize(264, 345));
    // A grey pixel and a white one show that the drawing was saved, not just a blank picture of
    // the right size.
    EXPECT_EQ(saved.pixel(24, 15), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(saved.pixel(24, 30), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(ChildFormSavingTest, CancelledOrFailedSaveLeavesMapAndFilesAlone)
{
    QTemporaryDir dir;
    TChildForm* child = open();
    ASSERT_TRUE(child);

    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        // A name is given even though the dialog is cancelled, so the empty folder shows that the
        // result decides and not the name.
        d.FileName = FromQString(dir.filePath("mapa"));
        return false;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The folder chybi is never created, so writing the file has to fail.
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

TEST_F(ChildFormSavingTest, WarningsAndReportsShowTheNormalCursorAndFailuresLeaveNoWaitCursor)
{
    std::vector<bool> waiting_at_message;
    // Replaces the fixture's own handler, so it has to record the messages itself for the count
    // below.
    TApplication::MessageBoxAnswer = [&](const String& text, const String& caption) {
        messages.push_back({text, caption});
        // An override cursor present at this moment would be the wait cursor showing behind the
        // message.
        waiting_at_message.push_back(QGuiApplication::overrideCursor() != nullptr);
        return IDOK;
    };
    EXPECT_FALSE(open("0", "10", "30")); // refused
    EXPECT_FALSE(open("10", "abc", "30")); // not converted
    TChildForm* child = open();
    ASSERT_TRUE(child);
    TSavePictureDialog::ExecuteAnswer = [](TSavePictureDialog& d) {
        d.FileName = "/nonexistent-folder/mapa.bmp";
        return true;
    };
    MainForm->SaveAs1->trigger(); // fails
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(waiting_at_message, std::vector<bool>(3, false));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The largest picture allowed is 2^28 pixels. Of the maps the dialog can describe, 842 x 883 hexes
// of height 21 come nearest below it (16 pixels short) and 825 x 258 of height 39 nearest above.
TEST_F(ChildFormSavingTest, MapJustUnderTheSizeBoundOpensAndSavesAndOneJustOverIsRefused)
{
    EXPECT_FALSE(open("825", "258", "39"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Upozorneni");
    messages.clear();

    TChildForm* child = open("842", "883", "21");
    ASSERT_TRUE(child);
    TBitmap* bmp = child->Image->GetBitmap();
    // 883 columns and 842 rows give 15912 x 16870 = 268435440 pixels, and the bound is 268435456.
    ASSERT_EQ(std::int64_t(bmp->GetWidth()) * bmp->GetHeight(), nejvic_bodu_mapy - 16);

    QTemporaryDir dir;
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("velka.bmp"));
        return true;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(messages.empty());
    QFile f(dir.filePath("velka.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 26 bytes reach just past the height, which takes four bytes from offset 22. The file size is
    // at offset 2 and the width at 18.
    const QByteArray head = f.read(26);
    ASSERT_EQ(head.left(2), QByteArray("BM"));
    const auto le32 = [&](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    // At three bytes a pixel the picture takes 805306320 bytes, which still fits the signed 32-bit
    // number read here.
    EXPECT_EQ(le32(2), f.size());
    EXPECT_EQ(le32(18), 15912);
    // A BMP stores a negative height when its rows run from top to bottom, so only the magnitude
    // is compared.
    EXPECT_EQ(std::abs(le32(22)), 16870);
    child->close();
}

} // namespace
