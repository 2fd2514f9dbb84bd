#include "forms/application.h"

#include "forms/modal_windows.h"
#include "graphics/drawing_threads.h"
#include "graphics/eout_of_resources.h"

#include <QMessageBox>
#include <QStatusTipEvent>
#include <QThreadPool>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>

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

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(before_qt(argc), argv)
{
    Application = this;
    new TModalWindows(this);
    if (!TDrawingThreads::Start(*QThreadPool::globalInstance())) {
        // The pool now waits for a thread that never came: no window could be painted.
        std::fputs("Nedostatek pameti\n", stderr);
        std::_Exit(1);
    }
    reserve_.Take();
    // A file size limit then fails the write (EFBIG), which is reported, instead of ending the
    // program with every map in it.
    std::signal(SIGXFSZ, SIG_IGN);
    out_of_memory_box_
        = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), ToQString(out_of_memory_), QMessageBox::Ok);
    out_of_memory_box_->setTextFormat(Qt::PlainText);
    later_ = std::make_unique<QTimer>();
    later_->setSingleShot(true);
    later_->setInterval(0);
    QObject::connect(later_.get(), &QTimer::timeout, [this] { report_later(); });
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
