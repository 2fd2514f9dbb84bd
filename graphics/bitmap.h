#pragma once

#include "base/text.h"
#include "files/file_system.h"
#include "graphics/canvas.h"

#include <QImage>

// An off-screen picture with its canvas. It starts empty (0 x 0); every resize leaves it white,
// and the canvas stays the same object for the bitmap's whole life.
class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);
    TCanvas* GetCanvas() { return &canvas_; }

    // Writes a Windows bitmap file; the old file, if any, is replaced only by the complete new one.
    void SaveToFile(const String& file_name, const TFileSystem& system = TFileSystem::Real);

    // The picture with every drawing finished, for showing it.
    const QImage& Image();

private:
    void resize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    QImage image_;
    TCanvas canvas_;
};
