#include "graphics/engine/stamp.h"

#include "graphics/qt_drawing.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <limits>

TStamp TStamp::Record(const TPen& pen, const TBrush& brush, const TPoint* points, int count, std::int64_t minX,
                      std::int64_t minY, std::int64_t maxX, std::int64_t maxY, const QRect* window)
{
    // The part of the picture drawn on; where the window cuts it, its edge is the picture's.
    std::int64_t left = minX - kMargin, top = minY - kMargin, right = maxX + 1 + kMargin, bottom = maxY + 1 + kMargin;
    if (window) {
        left = std::max<std::int64_t>(left, window->left());
        top = std::max<std::int64_t>(top, window->top());
        right = std::min<std::int64_t>(right, std::int64_t(window->left()) + window->width());
        bottom = std::min<std::int64_t>(bottom, std::int64_t(window->top()) + window->height());
    }
    TStamp stamp;
    if (right <= left || bottom <= top)
        return stamp;
    const int w = int(right - left), h = int(bottom - top);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, int(points[i].x - left), int(points[i].y - top));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawShape(p, pen, brush, [&] { p.drawPolygon(polygon); });
    }
    // QPainter leaves out a corner or two of the outline; every corner of it is drawn. Corners
    // that all coincide make no polygon, and QPainter draws nothing for them.
    const bool penShows = pen.Mode != pmNop && pen.Style != psClear;
    if (penShows && (maxX > minX || maxY > minY))
        for (const QPoint& corner : polygon)
            if (image.rect().contains(corner))
                image.setPixel(corner, ColorToRgb(PenColour(pen)));

    // From image pixels to positions relative to the first corner.
    const std::int64_t ox = left - points[0].x, oy = top - points[0].y;
    stamp.left = stamp.top = std::numeric_limits<std::int32_t>::max();
    stamp.right = stamp.bottom = std::numeric_limits<std::int32_t>::min();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w;) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < w && qAlpha(row[end]) != 0)
                ++end;
            const std::int32_t dx = std::int32_t(x + ox), dy = std::int32_t(y + oy), length = end - x;
            const std::int32_t offset = std::int32_t(stamp.pixels.size());
            stamp.pixels.insert(stamp.pixels.end(), row + x, row + end);
            if (length >= 8) {
                for (std::int32_t i = 0; i < length - 8; i += 8)
                    stamp.octets.push_back(Move{0, dx + i, dy, offset + i});
                stamp.octets.push_back(Move{0, dx + length - 8, dy, offset + length - 8});
            } else if (length >= 4) {
                stamp.quads.push_back(Move{0, dx, dy, offset});
                stamp.quads.push_back(Move{0, dx + length - 4, dy, offset + length - 4});
            } else {
                for (std::int32_t i = 0; i < length; ++i)
                    stamp.singles.push_back(Move{0, dx + i, dy, offset + i});
            }
            stamp.left = std::min(stamp.left, dx);
            stamp.right = std::max(stamp.right, dx + length);
            stamp.top = std::min(stamp.top, dy);
            stamp.bottom = std::max(stamp.bottom, dy + 1);
            x = end;
        }
    }
    if (stamp.Empty()) {
        stamp.left = stamp.top = stamp.right = stamp.bottom = 0;
    } else {
        // Moves come row by row, so each row's first is counted and summed up.
        for (auto [moves, rows] : {std::pair{&stamp.octets, &stamp.octet_row}, std::pair{&stamp.quads, &stamp.quad_row},
                                   std::pair{&stamp.singles, &stamp.single_row}}) {
            rows->assign(std::size_t(stamp.bottom - stamp.top) + 1, 0);
            for (const Move& move : *moves)
                ++(*rows)[std::size_t(move.dy - stamp.top) + 1];
            for (std::size_t r = 1; r < rows->size(); ++r)
                (*rows)[r] += (*rows)[r - 1];
        }
    }
    stamp.octets.shrink_to_fit();
    stamp.quads.shrink_to_fit();
    stamp.singles.shrink_to_fit();
    stamp.pixels.shrink_to_fit();
    return stamp;
}

void TStamp::SetStride(qsizetype stride)
{
    for (auto* moves : {&octets, &quads, &singles})
        for (Move& move : *moves)
            move.pos = qsizetype(move.dy) * stride + move.dx;
}
