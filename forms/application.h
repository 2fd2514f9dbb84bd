#pragma once

#include "base/eabort.h"
#include "base/text.h"
#include "memory/memory_reserve.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QMessageBox;
class QTimer;

inline constexpr int MB_OK = 0;
inline constexpr int IDOK = 1;

// The application object: its title, its message boxes and the one standard report of an
// exception that escapes an event handler.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void SetTitle(const String& title);
    String Title;

    // A box with the text as plain text, the caption and an OK button only; returns IDOK.
    int MessageBox(const String& text, const String& caption, int flags = MB_OK);
    // The standard report: a box captioned with the title that shows the exception's message.
    void ShowException(const std::exception& e);
    // Reports the exception being handled; call it only inside a catch block. Running out of
    // memory is reported with a box and a text made at start-up, since nothing more may be had.
    void HandleException() noexcept;
    // The same report, shown once the event being handled is over: inside painting no box may
    // open. Only the first of several waiting exceptions is reported.
    void HandleExceptionLater() noexcept;

    // The long part of the hint under the pointer or of the highlighted menu entry.
    String Hint;
    std::function<void()> OnHint;
    // Pop-up tips (the short part of a hint) show only while this is on.
    void SetShowHint(bool show) { ShowHint = show; }
    bool ShowHint = false;

    int Run() { return exec(); }

    bool notify(QObject* receiver, QEvent* event) override;

    // A test sets this to answer every message box instead of a person; it gets text and caption.
    static inline std::function<int(const String&, const String&)> MessageBoxAnswer;

private:
    void report_out_of_memory() noexcept;
    void report_later();

    const String out_of_memory_ = "Nedostatek pameti";
    const String unknown_ = "Neznama chyba";
    std::unique_ptr<QMessageBox> out_of_memory_box_;
    std::unique_ptr<QTimer> later_;
    std::exception_ptr waiting_;
    TMemoryReserve reserve_;
};

extern TApplication* Application;

// Runs an event handler's body; an exception that escapes it is reported and goes no further,
// since it must never unwind through the toolkit's own frames.
template <class F>
void Guarded(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        Application->HandleException();
    }
}

// Wraps a handler for connecting it to a signal.
template <class F>
auto Handler(F body)
{
    return [body](auto&&... args) { Guarded([&] { body(std::forward<decltype(args)>(args)...); }); };
}
