#include "forms/image.h"

#include "forms/application.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A full redraw reports a million small changes: only those that reach beyond what is
    // already waiting to be repainted ask for more.
    bitmap_.GetCanvas()->OnChange = [this](const TRect& r) {
        const QRect changed(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
        if (changed.isEmpty() || pending_.contains(changed))
            return;
        pending_ = pending_.united(changed);
        update(pending_);
    };
}

void TImage::paintEvent(QPaintEvent* event)
{
    pending_ = QRect();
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
