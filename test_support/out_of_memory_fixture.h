#pragma once

#include "test_support/shell_test.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <atomic>

// The allocation and thread seams, defined once in out_of_memory_test.cpp.
namespace seam {

extern long counted;
extern bool fired;

void arm(long n, bool keep_failing = false);
void disarm();

// Disarms however the armed part ends, so that the test's own reporting has memory.
struct Disarm {
    ~Disarm() { disarm(); }
};

} // namespace seam

namespace thread_seam {
extern std::atomic<bool> refuse;
} // namespace thread_seam

// The shell with the allocation seam disarmed at every report and after every test.
class OutOfMemoryTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The report is where the program stops for the user; what the test records is not
        // the program's memory.
        TApplication::MessageBoxAnswer = [this](const String& text, const String& caption) {
            seam::disarm();
            messages.push_back({text, caption});
            return IDOK;
        };
    }
    void TearDown() override
    {
        seam::disarm();
        ShellTest::TearDown();
    }

    // A map built, drawn, painted, edited with every tool and saved, as answered before; whether
    // it opened.
    static bool walk_a_maps_path();
    // After one failed allocation: a report at most, every window showing its whole picture, the
    // other map as it was, and the program still answering; leaves only the other map open.
    void expect_at_most_one_report_and_nothing_lost(TChildForm* other, const QImage& other_picture, int& reported);

    // What the window shows equals its bitmap, which is the map's whole picture.
    static ::testing::AssertionResult shows_its_picture(TChildForm* child)
    {
        TBitmap* bitmap = child->Image->GetBitmap();
        if (!child->mapa)
            return ::testing::AssertionFailure() << "a window without its map";
        if (bitmap->GetWidth() != child->mapa->sirka_v_pixelech()
            || bitmap->GetHeight() != child->mapa->vyska_v_pixelech() || bitmap->GetWidth() == 0)
            return ::testing::AssertionFailure()
                << "a bitmap of " << bitmap->GetWidth() << " x " << bitmap->GetHeight();
        const QImage shown = child->Image->grab(QRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight())).toImage();
        const seam::Disarm disarm;
        const QImage drawn = bitmap->Image().convertToFormat(shown.format());
        if (shown != drawn)
            return ::testing::AssertionFailure() << "the window does not show its picture";
        return ::testing::AssertionSuccess();
    }
};
