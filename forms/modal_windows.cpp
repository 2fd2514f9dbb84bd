#include "forms/modal_windows.h"

#include "forms/access_keys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>

TModalWindows::TModalWindows(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool TModalWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange)
        return false;
    auto* window = qobject_cast<QDialog*>(watched);
    if (!window || !window->isWindow())
        return false;
    if (type == QEvent::Show && !event->spontaneous())
        MakeAccessKeysUnique(window);
    if (!window->isModal())
        return false;
    if (type == QEvent::Show && !event->spontaneous())
        shown(window);
    else if (type == QEvent::Hide && !event->spontaneous())
        hidden(window);
    else if (type == QEvent::WindowStateChange && window->isMinimized() && window->isVisible())
        QTimer::singleShot(0, window, [window] { bring_back(window); });
    return false;
}

void TModalWindows::shown(QWidget* modal)
{
    std::erase_if(before_, [modal](const auto& entry) { return !entry.first || entry.first == modal; });
    QWidget* active = QApplication::activeWindow();
    // One shown as another closes comes while the keyboard is still on its way back.
    if (!active)
        active = std::exchange(returning_, nullptr);
    before_.emplace_back(modal, active != modal ? active : nullptr);
}

// Without a window manager the X server gives the keyboard to the root window when the focused
// window goes, and nothing gives it back.
void TModalWindows::hidden(QWidget* modal)
{
    const auto entry
        = std::find_if(before_.begin(), before_.end(), [modal](const auto& e) { return e.first == modal; });
    if (entry == before_.end())
        return;
    const QPointer<QWidget> previous = entry->second;
    before_.erase(entry);
    if (previous && previous->isVisible() && !previous->isMinimized()) {
        previous->activateWindow();
        returning_ = previous;
    }
}

// A window manager may minimise the owner along with the modal window.
void TModalWindows::bring_back(QWidget* modal)
{
    if (!modal->isVisible() || !modal->isMinimized())
        return;
    for (QWidget* owner = modal->parentWidget(); owner; owner = owner->parentWidget())
        if (owner->isWindow() && owner->isMinimized()) {
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
            owner->show();
        }
    modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->show();
    modal->raise();
    modal->activateWindow();
}
