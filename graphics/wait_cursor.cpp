#include "graphics/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

// Without an application object (a benchmark, a tool) there is no cursor to change.
TWaitCursor::TWaitCursor() : shown_(qGuiApp != nullptr)
{
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}
