#include "shell_test.h"

#include "forms/save_picture_dialog.h"
#include "graphics/drawing_threads.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTimer>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <dlfcn.h>
#include <new>
#include <pthread.h>
#include <sys/resource.h>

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

void arm(long n, bool keep_failing = false)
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

// Disarms however the armed part ends, so that the test's own reporting has memory.
struct Disarm {
    ~Disarm() { disarm(); }
};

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

    // What the window shows equals its bitmap, which is the map's whole picture.
    static ::testing::AssertionResult shows_its_picture(TChildForm* child)
    {
        TBitmap* bitmap = child->Image->GetBitmap();
        if (!child->mapa)
            return ::testing::AssertionFailure() << "a window without its map";
        if (bitmap->GetWidth() != child->mapa->sirka_v_pixelech()
            || bitmap->GetHeight() != child->mapa->vyska_v_pixelech() || bitmap->GetWidth() == 0)
            return ::testing::AssertionFailure() << "a bitmap of " << bitmap->GetWidth() << " x "
                                                 << bitmap->GetHeight();
        const QImage shown = child->Image->grab(QRect(0, 0, bitmap->GetWidth(), bitmap->GetHeight())).toImage();
        const seam::Disarm disarm;
        const QImage drawn = bitmap->Image().convertToFormat(shown.format());
        if (shown != drawn)
            return ::testing::AssertionFailure() << "the window does not show its picture";
        return ::testing::AssertionSuccess();
    }
};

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

// The whole path of a map under one failed allocation at every point: it is built, drawn,
// painted, edited and saved beside another open map. Each case ends with at most one report
// (none where the library absorbs the failure), every open window showing its whole picture, the
// other map as it was, and the program answering.
TEST_F(OutOfMemoryTest, FailedAllocationAnywhereOnAMapsPathReportsOnceAndLosesNothing)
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
    // Returns whether the map of this run opened.
    const auto path = [&]() {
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
        press(MainForm->Vymaz);                                               // deletes
        press(MainForm->Sipka);
        QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(30, 30)); // a hex: colour dialog cancelled
        MainForm->SaveAs1->trigger();
        child->Image->repaint();
        return true;
    };

    answer();
    {
        const seam::Disarm disarm;
        seam::arm(1'000'000'000);
        ASSERT_TRUE(path());
    }
    const long total = seam::counted;
    ASSERT_TRUE(messages.empty());
    ASSERT_GT(total, 20);
    ASSERT_TRUE(QFile::exists(dir.filePath("mapa.bmp")));
    MainForm->ActiveMDIChild()->close();
    press(MainForm->Sipka);

    // Every allocation of a short path, a spread of them on a long one.
    const long step = std::max(1L, total / 1500);
    int reported = 0;
    for (long n = 1; n <= total; n += step) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        messages.clear();
        answer();
        {
            const seam::Disarm disarm;
            seam::arm(n);
            path();
        }
        QCoreApplication::processEvents();
        // A failure the library absorbs (a vector that stays larger) needs no report. Warnings
        // may follow one: with the place never set, there is none to delete.
        const auto reports = std::count_if(messages.begin(), messages.end(),
                                           [](const Message& m) { return m.caption == "Tessark"; });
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
    EXPECT_GT(reported, 0);
    RecordProperty("cases_reported", reported);
}

// Ends the process with a report when the body has not returned in time: a drawing that waits
// for a thread which never comes would otherwise hang the suite.
void within_seconds(int seconds, const std::function<void()>& body)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
            std::fputs("the drawing waits for a thread that was never created\n", stderr);
            std::_Exit(1);
        }
    });
    body();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

// With no thread to be had, big fills, conversions and a big map's window, scroll bars and all,
// are still drawn: every thread Qt's drawing hands work to exists from start-up.
TEST_F(OutOfMemoryTest, DrawingNeverWaitsForAThreadThatCannotBeCreated)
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
            EXPECT_EQ(big.scaled(1500, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).size(), QSize(1500, 1000));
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

// The address space the process holds now, in bytes.
rlim_t address_space()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').constFirst().toULongLong()) << 10;
    return 0;
}

// Under a real address space limit: a map that does not fit is refused, and the save dialog
// opened after the refusal still opens and paints its field and buttons.
TEST_F(OutOfMemoryTest, AfterAMapIsRefusedForMemoryTheSaveDialogOpensAndPaints)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer's shadow memory cannot live under an address space limit";
#endif
    rlimit before;
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    const rlim_t now = address_space();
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
