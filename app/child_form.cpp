#include "app/child_form.h"

#include "app/main_form.h"
#include "dialogs/mapa_dlg.h"
#include "forms/application.h"
#include "forms/scroll_bar.h"
#include "graphics/wait_cursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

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
    setFont(TForm::ScreenFont(TFont()));
    // Each part has its owner from the start: a part left without one when memory runs out on
    // the way would outlive the window that was not built.
    ScrollBox = new QScrollArea(this);
    Image = new TImage(ScrollBox);
    Image->setCursor(Qt::CrossCursor);
    Image->OnMouseDown = [this](TMouseButton button, int x, int y) { ImageMouseDown(button, x, y); };
    // Around the picture the window's own background shows, and presses there reach nothing.
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidgetResizable(false);
    TScrollBar::Install(ScrollBox);
    ScrollBox->setWidget(Image);
    setWidget(ScrollBox);
    // Built whole before it joins the area, so that a failure leaves the area as it was.
    FormCreate();
    owner->ClientArea->addSubWindow(this);
    // Only in the area has the frame its final margins.
    resize(sizeHint());
    place(owner->ClientArea);
    trim_system_menu();
    show();
}

// As the window system places a new window: one caption bar below and right of the last one
// opened, so that every caption shows, and where it would reach past the area, back at the first
// such place that no window holds. A window larger than the area goes on only halfway across it, its
// caption in view, where the area would push it out of view to one side.
void TChildForm::place(const QMdiArea* area)
{
    const QSize room = area->viewport()->size();
    const QList<QMdiSubWindow*> open = area->subWindowList(QMdiArea::CreationOrder);
    const int step = contentsMargins().top();
    const auto beyond = [&](QPoint at) {
        const auto past = [](int from, int length, int space) {
            return length <= space ? from + length > space : from > space / 2;
        };
        return past(at.x(), width(), room.width()) || past(at.y(), height(), room.height());
    };
    const auto held = [&](QPoint at) {
        return std::any_of(open.begin(), open.end(),
                           [&](const QMdiSubWindow* w) { return w != this && w->pos() == at; });
    };
    QPoint at(0, 0);
    if (open.size() > 1 && open.constLast() == this)
        at = open[open.size() - 2]->pos() + QPoint(step, step);
    if (beyond(at)) {
        at = QPoint(0, 0);
        while (held(at) && !beyond(at + QPoint(step, step)))
            at += QPoint(step, step);
        if (held(at))
            at = QPoint(0, 0);
    }
    move(at);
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
    Image->resize(client_);
    resize(sizeHint());
}

void TChildForm::SetClientWidth(int width)
{
    client_.setWidth(width);
    Image->resize(client_);
    resize(sizeHint());
}

QSize TChildForm::sizeHint() const
{
    const int least = std::max(caption_width(), QMdiSubWindow::minimumSizeHint().width());
    return client_.grownBy(contentsMargins()).expandedTo(QSize(least, 0));
}

// The width of a caption bar that shows the icon, the whole caption and the three buttons. The
// buttons keep to the right edge, so a bar of any width tells how much more the caption needs.
int TChildForm::caption_width() const
{
    QStyleOptionTitleBar bar;
    bar.initFrom(this);
    bar.text = windowTitle();
    bar.titleBarFlags = windowFlags();
    bar.subControls = QStyle::SC_All;
    constexpr int probe = 1000;
    bar.rect = QRect(0, 0, probe, style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, this));
    const auto left_of = [&](QStyle::SubControl part) {
        return style()->subControlRect(QStyle::CC_TitleBar, &bar, part, this).left();
    };
    const int buttons = std::min({left_of(QStyle::SC_TitleBarMinButton), left_of(QStyle::SC_TitleBarMaxButton),
                                  left_of(QStyle::SC_TitleBarCloseButton)});
    // Drawn bold while the window is active; a few pixels of air before the buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(windowTitle()) + 8;
    return probe + text - (buttons - left_of(QStyle::SC_TitleBarLabel));
}

void TChildForm::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // The caption is given after construction; a window of its own size grows to show it.
    if (event->type() == QEvent::WindowTitleChange && !isMaximized() && !isMinimized() && size() != sizeHint())
        resize(sizeHint());
}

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
