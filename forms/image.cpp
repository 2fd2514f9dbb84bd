#include "forms/image.h"

#include "forms/application.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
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
        update(shown(pending_));
    };
}

void TImage::paintEvent(QPaintEvent* event)
{
    pending_ = QRect();
    try {
        QPainter painter(this);
        const QImage& image = bitmap_.Image();
        if (!image.isNull() && !event->rect().isEmpty()) {
            // Drawn in device pixels, where a bitmap pixel is a whole square of them.
            const qreal ratio = devicePixelRatioF();
            const int k = device_pixels_per_pixel();
            const QRect source = pixels_under(event->rect()).intersected(image.rect());
            if (!source.isEmpty()) {
                painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
                painter.drawImage(QRect(source.topLeft() * k, source.size() * k), image, source);
            }
        }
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
    // Qt Widgets rounds a press to whole logical units, coarser than a device pixel at a
    // fractional scale; the window's own position of it is exact.
    QPointF local = event->position();
    const QPointF exact = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
    if (std::abs(exact.x() - local.x()) <= 0.5 && std::abs(exact.y() - local.y()) <= 0.5)
        local = exact;
    // The bitmap pixel under the pointer, whatever the scale. A pointer on a device pixel comes
    // back from logical units a hair short of it, which must not drop it to the pixel before.
    const QPointF at = local * devicePixelRatioF() / device_pixels_per_pixel();
    const QPoint pos(int(std::floor(at.x() + 1e-6)), int(std::floor(at.y() + 1e-6)));
    if (OnMouseDown)
        Guarded([&] { OnMouseDown(button, pos.x(), pos.y()); });
}

int TImage::device_pixels_per_pixel() const
{
    // A hair below a whole ratio still counts as it, against rounding in the ratio itself.
    return std::max(1, int(std::floor(devicePixelRatioF() + 1e-6)));
}

QRect TImage::shown(const QRect& pixels) const
{
    const qreal scale = device_pixels_per_pixel() / devicePixelRatioF();
    const QRectF logical(QPointF(pixels.topLeft()) * scale, QSizeF(pixels.size()) * scale);
    return logical.toAlignedRect();
}

QRect TImage::pixels_under(const QRect& area) const
{
    const qreal scale = devicePixelRatioF() / device_pixels_per_pixel();
    const QRectF pixels(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale);
    return pixels.toAlignedRect();
}
