/*
 * Keeps both bars' steps tied to the viewport's size. Install sets up the bars and one event
 * filter; the filter calls KeepSteps on a resize, and sliderChange calls it when the area sets
 * steps of its own.
 */
#include "forms/scroll_bar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Watches an area's viewport: a new size is a new page, and Shift+wheel goes to the bar across.
class Viewport : public QObject {
public:
    Viewport(QAbstractScrollArea* area, TScrollBar* across, TScrollBar* down)
        : QObject(area), across_(across), down_(down)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            across_->KeepSteps();
            down_->KeepSteps();
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ShiftModifier) {
                // A notch of (0, 120) becomes (120, 0). Shift is dropped below because a Qt slider
                // would take it as a request to move by whole pages.
                const auto sideways = [](QPoint p) { return QPoint(p.y(), p.x()); };
                QWheelEvent turned(wheel->position(), wheel->globalPosition(), sideways(wheel->pixelDelta()),
                                   sideways(wheel->angleDelta()), wheel->buttons(),
                                   wheel->modifiers() & ~Qt::ShiftModifier, wheel->phase(), wheel->inverted(),
                                   wheel->source());
                QApplication::sendEvent(across_, &turned);
                // A bar that cannot move leaves the wheel to the window under this one.
                wheel->setAccepted(turned.isAccepted());
                // Stops the event here, or the area would scroll down as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TScrollBar* across_;
    TScrollBar* down_;
};

} // namespace

TScrollBar::TScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area)
    : QScrollBar(orientation, area), area_(area)
{
    KeepSteps();
}

void TScrollBar::Install(QAbstractScrollArea* area)
{
    auto* across = new TScrollBar(Qt::Horizontal, area);
    auto* down = new TScrollBar(Qt::Vertical, area);
    area->setHorizontalScrollBar(across);
    area->setVerticalScrollBar(down);
    // The area owns the filter. It watches the present viewport, so a setViewport has to come
    // before Install.
    area->viewport()->installEventFilter(new Viewport(area, across, down));
}

void TScrollBar::KeepSteps()
{
    const QSize view = area_->viewport()->size();
    // At least one Line: a viewport 300 wide and 10 high gives pages of 300 and 20.
    const int page = std::max(orientation() == Qt::Horizontal ? view.width() : view.height(), Line);
    // Each setter comes back here through sliderChange. The comparisons end that recursion once
    // both steps match.
    if (singleStep() != Line)
        setSingleStep(Line);
    if (pageStep() != page)
        setPageStep(page);
}

void TScrollBar::sliderChange(SliderChange change)
{
    QScrollBar::sliderChange(change);
    if (change == SliderStepsChange)
        KeepSteps();
}
