#include "forms/application.h"

#include <QMessageBox>
#include <QStatusTipEvent>
#include <QTimer>
#include <csignal>
#include <new>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Application = this;
    // A file size limit then fails the write (EFBIG), which is reported, instead of ending the
    // program with every map in it.
    std::signal(SIGXFSZ, SIG_IGN);
    out_of_memory_box_ = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), ToQString(out_of_memory_),
                                                       QMessageBox::Ok);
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
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok,
                    activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

void TApplication::ShowException(const std::exception& e)
{
    MessageBox(e.what(), Title);
}

void TApplication::HandleException() noexcept
{
    try {
        try {
            throw;
        } catch (const EAbort&) {
        } catch (const std::bad_alloc&) {
            report_out_of_memory();
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            MessageBox(unknown_, Title);
        }
    } catch (...) {
        // Showing the report itself ran out of memory.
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
    // The safety net behind the handlers' own guards.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        return false;
    }
}
