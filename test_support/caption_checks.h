#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

// Where a child window's caption bar puts its parts at the window's present width, in the
// window's coordinates, and how wide its caption is in the bold caption font.
struct CaptionBar {
    QRect icon;
    QRect label;
    int buttons_left;
    int text_width;
};

inline CaptionBar CaptionBarOf(const QMdiSubWindow* w)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(w);
    bar.text = w->windowTitle();
    bar.titleBarFlags = w->windowFlags();
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, w->width(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, w));
    const auto part
        = [&](QStyle::SubControl sc) { return w->style()->subControlRect(QStyle::CC_TitleBar, &bar, sc, w); };
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return {part(QStyle::SC_TitleBarSysMenu), part(QStyle::SC_TitleBarLabel),
            std::min({part(QStyle::SC_TitleBarMinButton).left(), part(QStyle::SC_TitleBarMaxButton).left(),
                      part(QStyle::SC_TitleBarCloseButton).left()}),
            QFontMetrics(font).horizontalAdvance(w->windowTitle())};
}
