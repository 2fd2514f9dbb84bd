#include "app/child_form.h"

#include "app/main_form.h"
#include "dialogs/mapa_dlg.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"

#include <QLineEdit>
#include <QMdiArea>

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
    // In the area the frame has its final margins, by which the client size is set.
    owner->ClientArea->addSubWindow(this);
    FormCreate();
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
    SetClientHeight(H);
    SetClientWidth(W);
    bitmap->SetHeight(H);
    bitmap->SetWidth(W);
    mapa->kresli(bitmap->GetCanvas());
    // Finished now, so that painting needs nothing more and a map short of memory opens no window.
    bitmap->Image();
}

void TChildForm::SetClientHeight(int height)
{
    const QMargins frame = contentsMargins();
    resize(width(), height + frame.top() + frame.bottom());
}

void TChildForm::SetClientWidth(int width)
{
    const QMargins frame = contentsMargins();
    resize(width + frame.left() + frame.right(), height());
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
