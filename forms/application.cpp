#include "forms/application.h"

#include "base/eout_of_resources.h"
#include "forms/modal_windows.h"
#include "threads/drawing_threads.h"

#include <QAccessible>
#include <QMessageBox>
#include <QStatusTipEvent>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <vector>

TApplication* Application = nullptr;

namespace {

// What must be settled before Qt starts its threads and connects to the window system.
int& before_qt(int& argc)
{
    // One thread does all the work here: a heap per thread would only take address space.
    ::mallopt(M_ARENA_MAX, 1);
    // X11's shared memory would be the first thing to fail when memory runs short, and Qt does
    // not survive that; pictures then go to the server through the connection instead.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

// Threads Qt starts of its own later (the save dialog's file list, the band workers).
constexpr int kSpareThreads = 2;

// How many threads the system gives now, up to most, each with the stack given (0 for the
// default one); the cause of the first refusal goes to refused.
int threads_available(int most, std::size_t stack, int& refused)
{
    sem_t go;
    ::sem_init(&go, 0, 0);
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    if (stack)
        ::pthread_attr_setstacksize(&attributes, stack);
    std::vector<pthread_t> started;
    while (int(started.size()) < most) {
        pthread_t thread;
        refused = ::pthread_create(
            &thread, &attributes,
            [](void* gate) -> void* {
                ::sem_wait(static_cast<sem_t*>(gate));
                return nullptr;
            },
            &go);
        if (refused != 0)
            break;
        started.push_back(thread);
    }
    for (std::size_t i = 0; i < started.size(); ++i)
        ::sem_post(&go);
    for (const pthread_t thread : started)
        ::pthread_join(thread, nullptr);
    ::pthread_attr_destroy(&attributes);
    ::sem_destroy(&go);
    return int(started.size());
}

// Said on standard error and, once the accessibility bridge runs, in a box: before that, the
// box's first text would wait for the bridge's thread.
[[noreturn]] void cannot_start(bool no_memory, bool box)
{
    const char* why = no_memory ? "Tessark nelze spustit: nedostatek pameti."
                                : "Tessark nelze spustit: system nedovoli spustit dalsi vlakno (limit poctu procesu).";
    std::fprintf(stderr, "%s\n", why);
    if (box) {
        try {
            QMessageBox report(QMessageBox::NoIcon, "Tessark", QString::fromUtf8(why), QMessageBox::Ok);
            report.setTextFormat(Qt::PlainText);
            report.exec();
        } catch (...) {
            // Not even the box could be had; standard error has said it.
        }
    }
    std::_Exit(1);
}

bool short_of_memory(int refused) { return refused == ENOMEM || !TMemoryReserve::RoomLeft(); }

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(before_qt(argc), argv)
{
    Application = this;
    new TModalWindows(this);
    // A thread as Qt's D-Bus connection starts it, with the default stack.
    int refused = 0;
    if (threads_available(1, 0, refused) == 0)
        cannot_start(short_of_memory(refused), false);
    // The accessibility bridge starts its D-Bus thread now, while one can be had; started by the
    // first text of a box later, it would wait for ever for a thread the system refuses.
    (void)QAccessible::isActive();
    QThreadPool& pool = *QThreadPool::globalInstance();
    // The drawing's threads have stacks of half a megabyte.
    const int available = threads_available(pool.maxThreadCount() + kSpareThreads, 512 * 1024, refused);
    if (available == 0)
        cannot_start(short_of_memory(refused), true);
    pool.setMaxThreadCount(std::clamp(available - kSpareThreads, 1, pool.maxThreadCount()));
    // The pool would wait for a thread that never came: no window could be painted.
    if (!TDrawingThreads::Start(pool))
        cannot_start(short_of_memory(0), true);
    // A file size limit then fails the write (EFBIG), which is reported, instead of ending the
    // program with every map in it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Qt's making of a box does not survive a failed allocation, and a program without the room
    // for its report could not paint a window either.
    if (!TMemoryReserve::RoomLeft())
        cannot_start(true, false);
    try {
        out_of_memory_box_
            = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), ToQString(out_of_memory_), QMessageBox::Ok);
        out_of_memory_box_->setTextFormat(Qt::PlainText);
        later_ = std::make_unique<QTimer>();
    } catch (const std::bad_alloc&) {
        cannot_start(true, true);
    }
    later_->setSingleShot(true);
    later_->setInterval(0);
    QObject::connect(later_.get(), &QTimer::timeout, [this] { report_later(); });
    // Last, so that the report's box has been made with the room there was.
    reserve_.Take();
}

TApplication::~TApplication()
{
    later_.reset();
    out_of_memory_box_.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const String& title)
{
    Title = title;
    out_of_memory_box_->setWindowTitle(ToQString(title));
    // The name becomes the window class the desktop knows the program by. No display name:
    // X11 would append it to every caption.
    setApplicationName(ToQString(title));
}

int TApplication::MessageBox(const String& text, const String& caption, int flags)
{
    (void)flags;
    if (MessageBoxAnswer)
        return MessageBoxAnswer(text, caption);
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

void TApplication::ShowException(const std::exception& e) { MessageBox(e.what(), Title); }

void TApplication::HandleException() noexcept
{
    try {
        try {
            throw;
        } catch (const EAbort&) {
        } catch (const std::bad_alloc&) {
            reserve_.Release();
            report_out_of_memory();
        } catch (const EOutOfResources& e) {
            reserve_.Release();
            ShowException(e);
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            MessageBox(unknown_, Title);
        }
    } catch (...) {
        // Showing the report itself ran out of memory.
        reserve_.Release();
        report_out_of_memory();
    }
}

void TApplication::report_out_of_memory() noexcept
{
    try {
        if (MessageBoxAnswer)
            MessageBoxAnswer(out_of_memory_, Title);
        else
            out_of_memory_box_->exec();
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on without the report.
    }
}

void TApplication::HandleExceptionLater() noexcept
{
    if (waiting_)
        return;
    waiting_ = std::current_exception();
    try {
        later_->start();
    } catch (...) {
        waiting_ = nullptr;
    }
}

void TApplication::report_later()
{
    if (!waiting_)
        return;
    try {
        std::rethrow_exception(std::exchange(waiting_, nullptr));
    } catch (...) {
        HandleException();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !ShowHint)
        return true;
    if (event->type() == QEvent::StatusTip) {
        const String tip = FromQString(static_cast<QStatusTipEvent*>(event)->tip());
        if (tip != Hint) {
            Hint = tip;
            if (OnHint)
                Guarded(OnHint);
        }
    }
    // A closed window may have given back the memory the reserve needs.
    const bool closing
        = !reserve_.Held() && (event->type() == QEvent::Close || event->type() == QEvent::DeferredDelete);
    // The safety net behind the handlers' own guards.
    bool handled = false;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
    }
    if (closing)
        reserve_.TakeAgain();
    return handled;
}
