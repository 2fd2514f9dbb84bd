#include "forms/form.h"

#include "forms/application.h"
#include "graphics/font.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Every control takes the form's font unless it is given its own.
    setFont(ScreenFont(TFont()));
}

int TForm::ShowModal()
{
    FormActivate();
    int result;
    if (ModalAnswer) {
        result = ModalAnswer(*this);
    } else {
        setResult(mrNone);
        result = exec();
    }
    FormDeactivate();
    return result == mrOk ? mrOk : mrCancel;
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Not when the window system shows it again.
    if (!event->spontaneous())
        centre();
    if (active_control_)
        active_control_->setFocus(Qt::OtherFocusReason);
}

// The window manager frames a dialog anew at each showing and tells the frame's size only
// afterwards; it frames the dialog as it framed the windows already shown, so their frame is
// the one reckoned with. Without a window manager there is none. The position given is that of
// the client area, which the window system then keeps, wherever the frame goes.
void TForm::centre()
{
    QMargins frame;
    for (const QWindow* shown : QGuiApplication::topLevelWindows())
        if (frame.isNull() && shown->isVisible() && shown != windowHandle())
            frame = shown->frameMargins();
    const QWidget* over = QApplication::activeWindow();
    const QRect screen = (over && over != this ? over->screen() : this->screen())->geometry();
    const QSize outer = size().grownBy(frame);
    const QPoint corner(screen.x() + (screen.width() - outer.width()) / 2,
                        screen.y() + (screen.height() - outer.height()) / 2);
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

QFont TForm::ScreenFont(const TFont& font)
{
    QFont shown = font.ToQFont();
    shown.setStyleStrategy(QFont::PreferDefault);
    shown.setHintingPreference(QFont::PreferDefaultHinting);
    return shown;
}
