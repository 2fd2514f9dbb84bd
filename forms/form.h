#pragma once

#include "graphics/font.h"

#include <QDialog>
#include <QPointer>

#include <functional>

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// A dialog shown modally. Each showing runs FormActivate before the user sees it and
// FormDeactivate when it closes; OK and Cancel close it with results 1 and 2. It opens centred
// on the screen, at the same place every time.
class TForm : public QDialog {
public:
    explicit TForm(QWidget* parent = nullptr);

    int ShowModal();
    void SetModalResult(int result) { done(result); }
    // The control that takes the focus when the dialog is next shown.
    void SetActiveControl(QWidget* control) { active_control_ = control; }
    QWidget* ActiveControl() const { return active_control_; }

    void accept() override { done(mrOk); }
    void reject() override { done(mrCancel); }

    // A test sets this to answer modal showings without a nested event loop: it gets the
    // dialog after FormActivate and returns the modal result.
    static inline std::function<int(TForm&)> ModalAnswer;

    // The font as the forms show it: rendered as the desktop renders text, where the map's
    // picture draws the same font unsmoothed.
    static QFont ScreenFont(const TFont& font);

protected:
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    void showEvent(QShowEvent* event) override;

private:
    void centre();
    QPointer<QWidget> active_control_;
};
