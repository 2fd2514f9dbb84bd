/*
 * Checks through Qt's override cursor that nested TWaitCursor objects keep the wait cursor up
 * until the outer one is destroyed, here by an exception.
 */
#include "graphics/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Qt::CursorShape shown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, ShowsWhileAliveNestsAndIsGoneAfterAnException)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        const TWaitCursor outer;
        EXPECT_EQ(shown(), Qt::WaitCursor);
        {
            const TWaitCursor inner;
            EXPECT_EQ(shown(), Qt::WaitCursor);
        }
        EXPECT_EQ(shown(), Qt::WaitCursor);
        // Unwinding destroys outer before the handler is entered, so the last check already sees
        // its cursor restored.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
