#pragma once

#include "forms/form.h"

#include <functional>

// Shows a dialog modally as a person meets it: on screen, the user acts through its controls,
// and the result is that of their last action; a dialog they leave open is cancelled.
template <class Dlg>
int ShowAsUser(Dlg& dlg, const std::function<void(Dlg&)>& user)
{
    TForm::ModalAnswer = [&](TForm& f) {
        f.show();
        user(dlg);
        return f.isVisible() ? (f.reject(), mrCancel) : f.result();
    };
    return dlg.ShowModal();
}
