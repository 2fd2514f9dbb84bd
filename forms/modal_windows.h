#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

// Keeps the program within reach around every modal window it shows, Qt's own dialogs and
// message boxes included: one that is minimised comes back at once, its owner with it, and when
// one closes, the window that was active before it is active again and has the keyboard.
class TModalWindows : public QObject {
public:
    explicit TModalWindows(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QWidget* modal);
    void hidden(QWidget* modal);
    static void bring_back(QWidget* modal);

    // Each modal window shown, with the window that was active before it.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> before_;
    // The window last given the keyboard back, until a modal window shown takes it over.
    QPointer<QWidget> returning_;
};
