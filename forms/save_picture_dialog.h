#pragma once

#include "base/text.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The dialog that asks for the name of a picture file to write. Filter holds pairs of
// "description|pattern" joined by "|"; a chosen name without an extension gets DefaultExt. It
// opens in the folder of the name last chosen, or first where the user keeps pictures.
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
    QString folder() const;
    static void show_columns_whole(QFileDialog& dialog);
    void add_default_ext();
};
