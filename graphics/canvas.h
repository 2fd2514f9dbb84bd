#pragma once

#include "base/color.h"
#include "base/hash_slots.h"
#include "base/point.h"
#include "base/rect.h"
#include "base/text.h"
#include "graphics/font.h"
#include "graphics/text_metrics.h"
#include "paint/brush.h"
#include "paint/pen.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <memory>

class TStampEngine;

// The drawing surface of a bitmap: it draws with its current Pen, Brush and Font and keeps
// whatever settings a drawing leaves on them. Nothing is antialiased. Small solid polygons are
// drawn from stamps: which pixels QPainter sets for that shape, recorded once, in any colours.
class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* Pen;
    TBrush* Brush;
    TFont* Font;

    // A closed polygon of points[0] .. points[last_index], outlined with the pen, filled with the brush.
    // A caller that draws the same polygons or texts at every redraw may keep a hint beside
    // each: where the canvas found its shape or text the last time. The canvas compares what the
    // hint points to in full, so a wrong or stale hint costs only the look-up it would spare.
    void Polygon(const TPoint* points, int last_index, THashSlots::Hint* hint = nullptr);
    // Polygon copies times down a column: copy k has its corners step * k rows below points and
    // takes the colours pens[k] and brushes[k], and otherwise the pen's and brush's settings,
    // which keep the last copy's colours.
    void PolygonColumn(const TPoint* points, int last_index, int copies, int step, const TColor* pens,
                       const TColor* brushes);
    // Outlines the box between two corners given in any order, both edges included, and fills its inside.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Text with its top-left corner at (x, y), on the brush colour unless the brush is clear.
    void TextOut(int x, int y, const String& text, THashSlots::Hint* hint = nullptr);
    int TextWidth(const String& text, THashSlots::Hint* hint = nullptr);
    int TextHeight(const String& text);
    // What TextOut may change, relative to the text's top-left corner: its box of TextWidth by
    // TextHeight and every pixel its glyphs set beyond that box.
    TRect TextBounds(const String& text);
    // Fills Left..Right-1, Top..Bottom-1 with the brush.
    void FillRect(const TRect& rect);
    TRect GetClipRect() const;
    TColor GetPixel(int x, int y);
    // Copies the pixels of source on canvas unchanged to dest, which has the same size; whatever
    // lies outside either picture is left out. The two may be the same canvas.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

    // Called after every drawing with the part of the picture it may have changed, so that
    // whoever shows the picture can repaint that part. Polygons and texts drawn from stamps are
    // told as one box, growing, until the picture is next read: one inside what was told since
    // is not told again, so a full redraw makes a few thousand calls rather than one per cell.
    std::function<void(const TRect& rect)> OnChange;

    // Used by the bitmap: the image drawn into, and the end of drawing before it is read or
    // resized. A blank image's pixels are all zero; they read white once the canvas is flushed.
    void SetTarget(QImage* image, bool blank = false);
    void Flush();

private:
    QPainter* painter();
    bool drawable() const;
    void changed(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    std::uint32_t* pixels();
    TTextMetrics& texts();
    TTextMetrics::Measures& measures(const String& text, THashSlots::Hint* hint = nullptr);
    void closeCorners(const TPoint* points, int count, bool extended);
    void tell(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // The box told to the owner of stamps drawn since the picture was last read, right and
    // bottom excluded; empty when left >= right.
    std::int64_t told_left_ = 0, told_top_ = 0, told_right_ = 0, told_bottom_ = 0;

    TPen pen_;
    TBrush brush_;
    TFont font_;
    QImage* target_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    // The measures of the texts drawn lately.
    TTextMetrics texts_;
    std::unique_ptr<TStampEngine> stamps_;
};
