#pragma once

#include "graphics/bitmap.h"

#include <QWidget>

#include <cstdint>
#include <functional>

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// A control that shows its bitmap at its top-left corner and forwards presses on it, in bitmap
// pixels. Each bitmap pixel covers a whole number of device pixels, so that the picture stays
// sharp on a screen of any scale: at 1.5 it is shown 1:1 in device pixels, at 2 doubled.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent = nullptr);

    TBitmap* GetBitmap() { return &bitmap_; }
    // How large a picture of that many bitmap pixels shows, in the widget's own units.
    QSize ShownSize(const QSize& pixels) const { return shown(QRect(QPoint(0, 0), pixels)).size(); }

    std::function<void(TMouseButton button, int x, int y)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Device pixels across one bitmap pixel at the widget's device pixel ratio.
    int device_pixels_per_pixel() const;
    // The widget's own (logical) rectangle over a rectangle of bitmap pixels, rounded outwards.
    QRect shown(const QRect& pixels) const;
    // The bitmap pixels that a logical rectangle of the widget covers, in part or whole.
    QRect pixels_under(const QRect& area) const;

    TBitmap bitmap_;
    // The part of the picture asked to be repainted since the last paint.
    QRect pending_;
    bool paint_failed_ = false;
};
