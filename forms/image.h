#pragma once

#include "graphics/bitmap.h"

#include <QWidget>
#include <cstdint>
#include <functional>

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// A control that shows its bitmap unscaled at its top-left corner and forwards presses on it,
// in bitmap pixels.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent = nullptr);

    TBitmap* GetBitmap() { return &bitmap_; }

    std::function<void(TMouseButton button, int x, int y)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TBitmap bitmap_;
    // The part of the picture asked to be repainted since the last paint.
    QRect pending_;
    bool paint_failed_ = false;
};
