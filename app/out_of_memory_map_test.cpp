#include "forms/save_picture_dialog.h"
#include "test_support/address_space.h"
#include "test_support/out_of_memory_fixture.h"
#include "threads/drawing_threads.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

bool OutOfMemoryTest::walk_a_maps_path()
{
    TChildForm* child = open_as_answered();
    if (!child)
        return false;
    child->Image->repaint();
    press(MainForm->Vez);
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(60, 60));
    press(MainForm->Sipka);
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(60, 60)); // selects
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(60, 60)); // replaces
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(60, 60)); // selects again
    press(MainForm->Vymaz); // deletes
    press(MainForm->Sipka);
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(30, 30)); // a hex: colour dialog cancelled
    MainForm->SaveAs1->trigger();
    child->Image->repaint();
    return true;
}

void OutOfMemoryTest::expect_at_most_one_report_and_nothing_lost(TChildForm* other, const QImage& other_picture,
                                                                 int& reported)
{
    // A failure the library absorbs (a vector that stays larger) needs no report. Warnings
    // may follow one: with the place never set, there is none to delete.
    const auto reports
        = std::count_if(messages.begin(), messages.end(), [](const Message& m) { return m.caption == "Tessark"; });
    ASSERT_LE(reports, seam::fired ? 1 : 0);
    reported += int(reports);
    for (const Message& m : messages)
        if (m.caption == "Tessark") {
            EXPECT_EQ(m.text, "Nedostatek pameti");
        }
    for (QMdiSubWindow* w : MainForm->ClientArea->subWindowList())
        ASSERT_TRUE(shows_its_picture(static_cast<TChildForm*>(w)));
    ASSERT_TRUE(other->Image->GetBitmap()->Image() == other_picture) << "the other map changed";
    ASSERT_TRUE(other->mapa->mista.prvni_objekt());

    // Still answering: a map opens and closes.
    TChildForm* next = open("2", "2", "20");
    ASSERT_TRUE(next);
    for (QMdiSubWindow* w : MainForm->ClientArea->subWindowList())
        if (w != other)
            w->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(MainForm->MDIChildCount(), 1);
    if (aktivni_nastroj != 0)
        press(aktivni_nastroj == 1 ? MainForm->Sipka : aktivni_nastroj == 2 ? MainForm->Vymaz : MainForm->Vez);
}

namespace {

// The whole path of a map under one failed allocation at every point: it is built, drawn,
// painted, edited and saved beside another open map. Each case ends with at most one report
// (none where the library absorbs the failure), every open window showing its whole picture, the
// other map as it was, and the program answering. The failing allocations are shared out over a
// few cases, so that they run side by side.
class OutOfMemoryMapTest : public OutOfMemoryTest {
protected:
    static constexpr int kParts = 6;
    // Fails, one walk at a time, the allocations of the given part of the path.
    void fail_every_allocation_of_part(int part);
};

void OutOfMemoryMapTest::fail_every_allocation_of_part(int part)
{
    TChildForm* other = open("4", "5", "24");
    ASSERT_TRUE(other);
    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(other->Image, Qt::LeftButton, {}, QPoint(40, 40));
    press(MainForm->Vez);
    ASSERT_TRUE(other->mapa->mista.prvni_objekt());
    const QImage other_picture = other->Image->GetBitmap()->Image().copy();
    QTemporaryDir dir;
    const String saved_name = FromQString(dir.filePath("mapa.bmp"));

    // Nothing the test itself does on the way allocates in its own code.
    const auto answer = [&] {
        mapa_answer = [] {
            MapaDlg->VyskaEdit->setText("6");
            MapaDlg->SirkaEdit->setText("7");
            MapaDlg->HexEdit->setText("20");
            return mrOk;
        };
        TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
            d.FileName = saved_name;
            return true;
        };
    };

    answer();
    {
        const seam::Disarm disarm;
        seam::arm(1'000'000'000);
        ASSERT_TRUE(walk_a_maps_path());
    }
    const long total = seam::counted;
    ASSERT_TRUE(messages.empty());
    ASSERT_GT(total, 20);
    ASSERT_TRUE(QFile::exists(dir.filePath("mapa.bmp")));
    MainForm->ActiveMDIChild()->close();
    press(MainForm->Sipka);

    // Every allocation of a short path, a spread of them on a long one; this part's range. A
    // later failure walks further, so the ranges shrink as the square root grows.
    const long step = std::max(1L, total / 1500);
    const long cases = (total - 1) / step + 1;
    const auto bound = [&](int k) { return k == kParts ? cases : long(double(cases) * std::sqrt(double(k) / kParts)); };
    int reported = 0;
    for (long i = bound(part); i < bound(part + 1); ++i) {
        const long n = 1 + i * step;
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        messages.clear();
        answer();
        {
            const seam::Disarm disarm;
            seam::arm(n);
            walk_a_maps_path();
        }
        QCoreApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(expect_at_most_one_report_and_nothing_lost(other, other_picture, reported));
    }
    // Failures where the map is built are reported; the last part may have none to report.
    if (part == 0) {
        EXPECT_GT(reported, 0);
    }
    RecordProperty("cases_reported", reported);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart1Of6)
{
    fail_every_allocation_of_part(0);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart2Of6)
{
    fail_every_allocation_of_part(1);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart3Of6)
{
    fail_every_allocation_of_part(2);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart4Of6)
{
    fail_every_allocation_of_part(3);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart5Of6)
{
    fail_every_allocation_of_part(4);
}

TEST_F(OutOfMemoryMapTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothingPart6Of6)
{
    fail_every_allocation_of_part(5);
}

// Under a real address space limit: a map that does not fit is refused, and the save dialog
// opened after the refusal still opens and paints its field and buttons.
TEST_F(OutOfMemoryMapTest, AfterAMapIsRefusedForMemoryTheSaveDialogOpensAndPaints)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's shadow memory cannot live under an address space limit";
#endif
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const rlim_t now = rlim_t(address_space());
    ASSERT_GT(now, 0u);
    // Room for one map of about 116 MB with the reserve's worth beside it, not for two.
    const rlimit limited{now + (rlim_t(200) << 20), before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    TChildForm* first = open("200", "200", "30");
    TChildForm* second = first ? open("200", "200", "30") : nullptr;
    QImage painted;
    bool typed_shown = false;
    QTimer::singleShot(500, [&] {
        if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            painted = shown->grab().toImage();
            if (auto* typed = shown->findChild<QLineEdit*>("fileNameEdit"))
                typed_shown = !typed->grab().toImage().isNull();
            shown->reject();
        }
    });
    TSavePictureDialog::ExecuteAnswer = nullptr;
    if (first)
        MainForm->SaveAs1->trigger();
    ::setrlimit(RLIMIT_AS, &before);

    ASSERT_TRUE(first);
    EXPECT_FALSE(second);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("se nevejde do pameti"), std::string::npos) << messages[0].text;
    EXPECT_FALSE(painted.isNull()) << "the save dialog did not open or paint";
    EXPECT_TRUE(typed_shown);
    EXPECT_TRUE(shows_its_picture(first));
}

} // namespace
