#pragma once

#include <QToolBar>

// A tool bar of flat buttons, as on the platform: a check button that is down looks pressed,
// sunken with a darker face, until it is pressed again, and one under the pointer is raised.
class TToolBar : public QToolBar {
public:
    explicit TToolBar(const QString& title, QWidget* parent = nullptr);
};
