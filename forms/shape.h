#pragma once

#include "base/color.h"
#include "paint/brush.h"
#include "paint/pen.h"

#include <QWidget>

// A plain rectangle filled with its brush and outlined with its pen; a colour sample.
class TShape : public QWidget {
public:
    explicit TShape(QWidget* parent = nullptr);

    const TBrush& Brush() const { return brush_; }
    const TPen& Pen() const { return pen_; }
    void SetBrushColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBrush brush_;
    TPen pen_;
};
