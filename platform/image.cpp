#include "platform/image.h"

#include "platform/application.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // One repaint for any number of drawings between two paint events.
    bitmap_.GetCanvas()->OnChange = [this] {
        if (!update_pending_) {
            update_pending_ = true;
            update();
        }
    };
}

void TImage::paintEvent(QPaintEvent* event)
{
    update_pending_ = false;
    try {
        QPainter painter(this);
        const QImage& image = bitmap_.Image();
        if (!image.isNull())
            painter.drawImage(event->rect().topLeft(), image, event->rect());
        paint_failed_ = false;
    } catch (...) {
        // A box opened inside painting would fail again on every repaint: one report, afterwards.
        if (!std::exchange(paint_failed_, true))
            Application->HandleExceptionLater();
    }
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton: button = mbLeft; break;
    case Qt::RightButton: button = mbRight; break;
    case Qt::MiddleButton: button = mbMiddle; break;
    default: return;
    }
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        Guarded([&] { OnMouseDown(button, pos.x(), pos.y()); });
}
