#pragma once

#include "forms/image.h"
#include "model/mapa.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <memory>

class QMdiArea;
class QScrollArea;
class TMainForm;

// The largest picture a map may have, in pixels: 1 GiB in memory, and as a 24-bit bitmap file
// 768 MiB, within what the BMP writer accepts. Every map up to it can be allocated and saved.
inline constexpr std::int64_t nejvic_bodu_mapy = std::int64_t(1) << 28;

// A map window: it owns one map, drawn into the bitmap of Image, which sits at the top-left of
// the client area. The window is built whole or not at all: when a field of the new-map dialog
// cannot be converted or describes a map that is refused, construction throws and no window
// remains, so an open window always has its map. The user cannot resize it by its frame; a
// client area smaller than the picture scrolls. Closing the window destroys it and its map.
class TChildForm : public QMdiSubWindow {
public:
    explicit TChildForm(TMainForm* owner);

    // Holds Image; shows scroll bars only when the client area is smaller than the picture.
    QScrollArea* ScrollBox;
    TImage* Image;
    // Destroyed before Image and its bitmap, whose canvas it draws on.
    std::unique_ptr<mapa_t> mapa;

    void FormCreate();
    void ImageMouseDown(TMouseButton button, int x, int y);

    void SetClientHeight(int height);
    void SetClientWidth(int width);

    // The frame around the client size that was set, the bitmap's size, but never narrower than
    // its caption bar needs. Cascading keeps it.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    int caption_width() const;
    void place(const QMdiArea* area);
    void trim_system_menu();
    QSize client_;
};
