/*
 * Connects Qt's event delivery to the program's hints, message boxes and error reports. Events
 * pass through notify, which can swallow tooltips, hand a changed status tip to OnHint and catch
 * what a receiver throws; HandleException then sorts the exception and reports it through
 * MessageBox.
 */
#include "platform/application.h"

#include <QMessageBox>
#include <QStatusTipEvent>
#include <csignal>
#include <new>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Application = this;
    // A file size limit then fails the write (EFBIG), which is reported, instead of ending the
    // program with every map in it.
    std::signal(SIGXFSZ, SIG_IGN);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const String& title)
{
    Title = title;
    setApplicationName(ToQString(title));
    setApplicationDisplayName(ToQString(title));
}

int TApplication::MessageBox(const String& text, const String& caption, int flags)
{
    (void)flags;
    // An installed MessageBoxAnswer replies in place of the box, so no dialog is opened here.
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

void TApplication::HandleException()
{
    // Rethrows the exception being handled to sort it by type, so this may be called only while
    // one is being handled; otherwise the bare throw ends the program. EAbort passes without a
    // message.
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const std::bad_alloc&) {
        ShowException(std::runtime_error("Nedostatek pameti"));
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error("Neznama chyba"));
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !ShowHint)
        return true;
    if (event->type() == QEvent::StatusTip) {
        const String tip = FromQString(static_cast<QStatusTipEvent*>(event)->tip());
        if (tip != Hint) {
            // Stored before the call, so OnHint finds the new text in Hint; a repeated equal tip
            // does not call it again.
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
