#pragma once

#include <QScrollBar>

class QAbstractScrollArea;

// A scroll bar that steps as the platform's do: a wheel notch moves a few lines of Line pixels,
// a click in the trough one visible page, and the handle is as long as the page is of the whole.
// It keeps these steps whatever its scroll area sets.
class TScrollBar : public QScrollBar {
public:
    TScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area);

    static constexpr int Line = 20;

    // Gives the area a pair of these, and makes Shift turn the wheel sideways over it.
    static void Install(QAbstractScrollArea* area);

    void KeepSteps();

protected:
    void sliderChange(SliderChange change) override;

private:
    QAbstractScrollArea* area_;
};
