#include "app/child_form.h"

#include "app/main_form.h"
#include "dialogs/mapa_dlg.h"
#include "forms/application.h"
#include "graphics/wait_cursor.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>

namespace {

int prevedeno(const QLineEdit* edit) { return StrToInt(FromQString(edit->text())); }

[[noreturn]] void odmitni(const String& proc)
{
    Application->MessageBox(proc, "Upozorneni", MB_OK);
    Abort();
}

} // namespace

TChildForm::TChildForm(TMainForm* owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Moved, tiled, cascaded and maximized, but never resized by dragging the frame.
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("ChildForm");
    setFont(TFont().ToQFont());
    Image = new TImage;
    Image->setCursor(Qt::CrossCursor);
    Image->OnMouseDown = [this](TMouseButton button, int x, int y) { ImageMouseDown(button, x, y); };
    setWidget(Image);
    // Built whole before it joins the area, so that a failure leaves the area as it was.
    FormCreate();
    owner->ClientArea->addSubWindow(this);
    // Only in the area has the frame its final margins.
    resize(sizeHint());
    // The area places a window that fits it; a larger one opens at the visible top-left corner,
    // its caption in view, where the area would push it out of view to one side.
    const QSize area = owner->ClientArea->viewport()->size();
    if (width() > area.width() || height() > area.height())
        move(0, 0);
    trim_system_menu();
    show();
}

void TChildForm::FormCreate()
{
    const int vyska_hexu = prevedeno(MapaDlg->HexEdit);
    const hex_t vzor(0, 0, vyska_hexu);
    const int pocet_sloupcu = prevedeno(MapaDlg->SirkaEdit);
    const int pocet_radku = prevedeno(MapaDlg->VyskaEdit);
    if (pocet_radku < 1 || pocet_sloupcu < 1)
        odmitni("Mapa musi mit aspon jeden hex na vysku i na sirku.");
    const int H = mapa_t::vyska_v_pixelech(pocet_radku, vzor);
    const int W = mapa_t::sirka_v_pixelech(pocet_sloupcu, vzor);
    if (std::int64_t(W) * H > nejvic_bodu_mapy)
        odmitni("Mapa " + IntToStr(W) + " x " + IntToStr(H) + " bodu je prilis velka, smi mit nejvys "
                + std::to_string(nejvic_bodu_mapy) + " bodu.");

    // Not before the refusals: their warning must show the normal cursor.
    const TWaitCursor kurzor;
    TBitmap* bitmap = Image->GetBitmap();
    mapa = std::make_unique<mapa_t>(bitmap->GetCanvas(), pocet_radku, pocet_sloupcu, &vzor);
    // As large as the picture shows, which on a screen of fractional scale is not W x H.
    const QSize shown = Image->ShownSize(QSize(W, H));
    SetClientHeight(shown.height());
    SetClientWidth(shown.width());
    bitmap->SetHeight(H);
    bitmap->SetWidth(W);
    mapa->kresli(bitmap->GetCanvas());
    // Finished now, so that painting needs nothing more and a map short of memory opens no window.
    bitmap->Image();
}

void TChildForm::SetClientHeight(int height)
{
    client_.setHeight(height);
    resize(sizeHint());
}

void TChildForm::SetClientWidth(int width)
{
    client_.setWidth(width);
    resize(sizeHint());
}

QSize TChildForm::sizeHint() const { return client_.grownBy(contentsMargins()); }

// A window of fixed size offers no "Stay on Top" and shows "Size" disabled.
void TChildForm::trim_system_menu()
{
    QMenu* menu = systemMenu();
    for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
        if (action->text() == tr("Stay on &Top")) {
            menu->removeAction(action);
        } else if (action->text() == tr("&Size")) {
            // Qt hides its own entry whenever the window may not be resized.
            auto* size = new QAction(action->text(), menu);
            size->setEnabled(false);
            menu->insertAction(action, size);
            menu->removeAction(action);
        }
    }
}

void TChildForm::ImageMouseDown(TMouseButton button, int x, int y)
{
    if (button != mbLeft)
        return;
    switch (aktivni_nastroj) {
    case 0: mapa->zrus_vyber(); break;
    case 1: mapa->vyber_objekt(x, y); break;
    case 3: Application->MessageBox("V teto verzi bohuzel nefunguje", "Upozorneni", MB_OK); break;
    case 4: mapa->vloz_misto(x, y); break;
    default: break;
    }
    // Memory the drawing still needs is taken here, where running out of it can be reported.
    Image->GetBitmap()->Image();
}
