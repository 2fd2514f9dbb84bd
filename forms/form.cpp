#include "forms/form.h"

#include "forms/application.h"
#include "graphics/font.h"

#include <QShowEvent>

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    // Every control takes the form's font unless it is given its own.
    setFont(TFont().ToQFont());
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
    if (active_control_)
        active_control_->setFocus(Qt::OtherFocusReason);
}
