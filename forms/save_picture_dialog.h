#pragma once

#include "graphics/text.h"

#include <QString>
#include <functional>

class QWidget;

// The dialog that asks for the name of a picture file to write. Filter holds pairs of
// "description|pattern" joined by "|"; a chosen name without an extension gets DefaultExt.
class TSavePictureDialog {
public:
    String DefaultExt;
    String Filter;
    String FileName;
    QWidget* Parent = nullptr;

    // Returns whether the user confirmed a name; FileName then holds it.
    bool Execute();

    // Filter in the toolkit's syntax: "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps (*.bmp)".
    static QString QtFilter(const String& filter);

    // A test sets this to play the user: it may set FileName as typed and returns whether to confirm.
    static inline std::function<bool(TSavePictureDialog&)> ExecuteAnswer;

private:
    void add_default_ext();
};
