#include "base/eout_of_resources.h"
#include "forms/save_picture_dialog.h"
#include "graphics/bitmap.h"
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
#include <condition_variable>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

// The allocation seam: while armed, the Nth allocation made by the program's own code (this
// binary, or the standard library on its behalf) on the user-interface thread fails, and with
// `lasting` every one after it too. Allocations inside Qt's libraries are left alone, since
// much of Qt cannot carry an exception through its own frames and ends the process instead.
namespace seam {

bool armed = false;
bool lasting = false;
long left = 0;
long counted = 0;
bool fired = false;
pthread_t thread;
const void* own_base = nullptr;
const void* library_base = nullptr;

void locate()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<const void*>(&locate), &info))
        own_base = info.dli_fbase;
    if (void* f = dlsym(RTLD_DEFAULT, "_ZSt9terminatev"); f && dladdr(f, &info))
        library_base = info.dli_fbase;
}

bool own(const void* caller)
{
    Dl_info info;
    return dladdr(caller, &info) && (info.dli_fbase == own_base || info.dli_fbase == library_base);
}

bool refuse(const void* caller)
{
    if (!armed || !pthread_equal(pthread_self(), thread) || !own(caller))
        return false;
    ++counted;
    if (fired)
        return lasting;
    if (--left > 0)
        return false;
    fired = true;
    return true;
}

void arm(long n, bool keep_failing)
{
    if (!own_base)
        locate();
    thread = pthread_self();
    left = n;
    lasting = keep_failing;
    counted = 0;
    fired = false;
    armed = true;
}

void disarm() { armed = false; }

// The definition this one stands in front of: the library's, or the sanitizer's, which then
// still checks that each allocation is freed the way it was made.
template <class Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

using Plain = void* (*)(std::size_t);
using NoThrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

} // namespace seam

void* operator new(std::size_t size)
{
    static const auto real = seam::next<seam::Plain>("_Znwm");
    if (seam::refuse(__builtin_return_address(0)))
        throw std::bad_alloc();
    return real(size);
}
void* operator new[](std::size_t size)
{
    static const auto real = seam::next<seam::Plain>("_Znam");
    if (seam::refuse(__builtin_return_address(0)))
        throw std::bad_alloc();
    return real(size);
}
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept
{
    static const auto real = seam::next<seam::NoThrow>("_ZnwmRKSt9nothrow_t");
    return seam::refuse(__builtin_return_address(0)) ? nullptr : real(size, tag);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    static const auto real = seam::next<seam::NoThrow>("_ZnamRKSt9nothrow_t");
    return seam::refuse(__builtin_return_address(0)) ? nullptr : real(size, tag);
}

// The thread seam: while set, no thread can be created, as when memory has run out.
namespace thread_seam {
std::atomic<bool> refuse = false;
} // namespace thread_seam

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*run)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return thread_seam::refuse ? EAGAIN : real(thread, attributes, run, argument);
}

namespace {

// Nothing the report of running out of memory needs may be allocated: with every allocation
// refused from the throw on, the report still comes, once, and the program goes on.
TEST_F(OutOfMemoryTest, ReportOfRunningOutOfMemoryNeedsNoMemory)
{
    int reports = 0;
    bool right_text = false;
    TApplication::MessageBoxAnswer = [&](const String& text, const String& caption) {
        ++reports;
        right_text = text == "Nedostatek pameti" && caption == "Tessark";
        return IDOK;
    };
    const auto handlers = {
        +[] { throw std::bad_alloc(); },
        +[] { (void)std::string(100, 'x'); },
    };
    for (void (*handler)() : handlers) {
        reports = 0;
        right_text = false;
        seam::arm(1, true);
        Guarded(handler);
        seam::disarm();
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(right_text);
    }
}

// A widget whose painting runs out of memory, as a picture's painting may.
class FailingPainter : public QWidget {
public:
    int painted = 0;
    int reports_while_painting = 0;
    const std::vector<Message>* messages = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++painted;
        const std::size_t before = messages->size();
        try {
            throw std::bad_alloc();
        } catch (...) {
            Application->HandleExceptionLater();
        }
        reports_while_painting += int(messages->size() - before);
    }
};

// No box opens inside painting: the report comes once the event is over, and painting that
// fails again before it comes adds no second report.
TEST_F(OutOfMemoryTest, PaintingThatRunsOutOfMemoryIsReportedOnceAfterTheEvent)
{
    FailingPainter widget;
    widget.messages = &messages;
    widget.resize(40, 30);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const int before = widget.painted;
    QCoreApplication::processEvents();
    messages.clear();
    widget.repaint();
    widget.repaint();
    EXPECT_EQ(widget.painted, before + 2);
    EXPECT_EQ(widget.reports_while_painting, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, (std::vector<Message>{{"Nedostatek pameti", "Tessark"}}));
}

// A map that opened has all it needs to be shown: with every allocation refused, its window
// still paints its whole picture, after an edit too, and nothing is reported.
TEST_F(OutOfMemoryTest, MapThatOpenedIsPaintedWithoutNewMemory)
{
    TChildForm* child = open("8", "9", "30");
    ASSERT_TRUE(child);
    for (const char* moment : {"opened", "edited"}) {
        SCOPED_TRACE(moment);
        ::testing::AssertionResult shown = ::testing::AssertionFailure();
        {
            const seam::Disarm disarm;
            seam::arm(1, true);
            child->Image->repaint();
            shown = shows_its_picture(child);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(messages.empty());

        press(MainForm->Vez);
        misto_answer = mrOk;
        QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(100, 100));
        press(MainForm->Vez);
    }
}

// Each allocation of a resize failed in turn: the bitmap is then empty, its size and picture
// agreeing, and the next resize gives a picture that takes drawing.
TEST(OutOfMemoryBitmap, AFailedResizeLeavesAnEmptyBitmapThatTakesTheNextOne)
{
    const QPolygon square({QPoint(10, 10), QPoint(40, 10), QPoint(40, 40), QPoint(10, 40)});
    QImage expected(300, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setPen(QPen(Qt::red, 0));
    painter.setBrush(Qt::blue);
    painter.drawPolygon(square);
    painter.end();
    bool fired = true;
    for (long n = 1; fired && n < 100; ++n) {
        SCOPED_TRACE(::testing::Message() << "allocation " << n << " failed");
        TBitmap bitmap;
        bitmap.SetWidth(300);
        bitmap.SetHeight(100);
        bool failed = false;
        {
            const seam::Disarm disarm;
            seam::arm(n);
            try {
                bitmap.SetHeight(200);
            } catch (const std::bad_alloc&) {
                failed = true;
            } catch (const EOutOfResources&) {
                failed = true;
            }
            fired = seam::fired;
        }
        const QSize size(bitmap.GetWidth(), bitmap.GetHeight());
        EXPECT_EQ(size, failed ? QSize(0, 0) : QSize(300, 200));
        TCanvas* canvas = bitmap.GetCanvas();
        // Polygons apart, more than the old picture's queue held: with no picture, none lands.
        for (int k = 0; failed && k < 2000; ++k) {
            const int x = 10 + k * 7 % 250, y = 10 + k * 13 % 60;
            const TPoint corners[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
            canvas->Polygon(corners, 3);
        }
        EXPECT_EQ(bitmap.Image().size(), size);
        bitmap.SetWidth(300);
        bitmap.SetHeight(200);
        canvas->Pen->Color = clRed;
        canvas->Brush->Color = clBlue;
        const TPoint corners[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
        canvas->Polygon(corners, 3);
        EXPECT_EQ(bitmap.Image().convertToFormat(QImage::Format_RGB32), expected);
    }
    EXPECT_FALSE(fired) << "a resize that always failed";
}

} // namespace
