#include "forms/save_picture_dialog.h"
#include "test_support/out_of_memory_fixture.h"
#include "test_support/within_seconds.h"
#include "threads/drawing_threads.h"
#include "threads/parallel_for.h"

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
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// With no thread to be had, big fills, conversions and a big map's window, scroll bars and all,
// are still drawn: every thread Qt's drawing hands work to exists from start-up.
using OutOfMemoryThreadsTest = OutOfMemoryTest;

TEST_F(OutOfMemoryThreadsTest, DrawingNeverWaitsForAThreadThatCannotBeCreated)
{
    QImage big(3000, 2000, QImage::Format_ARGB32);
    big.fill(Qt::white);
    within_seconds(60, [&] {
        thread_seam::refuse = true;
        for (int i = 0; i < 3; ++i) {
            QPainter painter(&big);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(10 * i, 100, 200, 128));
            painter.drawEllipse(QRect(0, 0, 3000, 2000));
            painter.end();
            EXPECT_EQ(big.convertToFormat(QImage::Format_RGB888).size(), big.size());
            EXPECT_EQ(big.scaled(1500, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).size(),
                      QSize(1500, 1000));
        }
        TChildForm* child = open("100", "150", "30");
        EXPECT_TRUE(child);
        if (child) {
            MainForm->showMaximized();
            child->Image->repaint();
            for (QScrollBar* bar : MainForm->ClientArea->findChildren<QScrollBar*>())
                bar->repaint();
            EXPECT_TRUE(shows_its_picture(child));
        }
        thread_seam::refuse = false;
    });
    EXPECT_EQ(QThreadPool::globalInstance()->expiryTimeout(), -1);
}

// Where not even the first thread can be made, starting the pool says so instead of waiting.
TEST(DrawingThreads, StartingWithoutThreadsIsRefusedInTime)
{
    // The pool waits for its lost thread for ever, so it is never destroyed.
    static QThreadPool* const starved = new QThreadPool;
    thread_seam::refuse = true;
    const auto start = std::chrono::steady_clock::now();
    const bool started = TDrawingThreads::Start(*starved, 300);
    thread_seam::refuse = false;
    EXPECT_FALSE(started);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    QThreadPool fresh;
    EXPECT_TRUE(TDrawingThreads::Start(fresh));
}

// With no memory to be had, the caller of a parallel job does every piece itself and nothing is
// thrown: a redraw never stops halfway.
TEST_F(OutOfMemoryThreadsTest, WithoutMemoryTheCallerOfAParallelJobDoesEveryPiece)
{
    std::vector<std::atomic<int>> done(300);
    std::atomic<unsigned> lanes = 0;
    {
        const seam::Disarm disarm;
        seam::arm(1, true);
        TParallelFor::Run(300, 4, [&](int band, int lane) {
            done[std::size_t(band)].fetch_add(1);
            lanes.fetch_or(1u << lane);
        });
    }
    EXPECT_TRUE(seam::fired);
    EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](const std::atomic<int>& d) { return d == 1; }));
    EXPECT_EQ(lanes.load(), 1u);
}

// Each allocation of a first parallel job failed in turn, alone or with every one after it, in
// a process that has started no helper yet: every piece is still done once and nothing is
// thrown, since a throw from a canvas's destructor would end the program.
TEST(OutOfMemoryParallelFor, AFirstJobWithAnyOfItsAllocationsFailedDoesEveryPieceOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool lasting : {false, true}) {
        int status = 0;
        for (long n = 1; n < 20 && (n == 1 || WEXITSTATUS(status) == 0); ++n) {
            SCOPED_TRACE(::testing::Message() << "allocation " << n << (lasting ? " and after" : " alone"));
            const auto exit_status = [&status](int s) {
                status = s;
                return WIFEXITED(s) && (WEXITSTATUS(s) == 0 || WEXITSTATUS(s) == 2);
            };
            EXPECT_EXIT(
                {
                    std::vector<std::atomic<int>> done(300);
                    seam::arm(n, lasting);
                    TParallelFor::Run(300, 4, [&done](int piece, int) { done[std::size_t(piece)].fetch_add(1); });
                    seam::disarm();
                    const bool once = std::all_of(done.begin(), done.end(), [](const auto& d) { return d == 1; });
                    // Straight out: what the shell leaves behind is no finding of this case.
                    _exit(!once ? 1 : seam::fired ? 0 : 2);
                },
                exit_status, "");
            ASSERT_TRUE(WIFEXITED(status));
        }
        // The last case failed nothing: every allocation was tried.
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

} // namespace
