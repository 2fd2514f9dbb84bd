#include "app/main_form.h"

#include "app/child_form.h"
#include "dialogs/mapa_dlg.h"
#include "forms/application.h"
#include "forms/scroll_bar.h"
#include "forms/tool_bar.h"
#include "graphics/font.h"
#include "graphics/wait_cursor.h"

#include <QActionGroup>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

std::int8_t aktivni_nastroj = 0;
TMainForm* MainForm = nullptr;

namespace {

// A hint "short|long": the short part is the pop-up tip, the long part goes to the status line.
// A hint without "|" is both.
void set_hint(QAction* action, const QString& hint)
{
    const qsizetype bar = hint.indexOf('|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QAction* item(QMenu* menu, const char* caption, const char* hint = nullptr)
{
    QAction* action = menu->addAction(caption);
    if (hint)
        set_hint(action, hint);
    return action;
}

QAction* disabled_item(QMenu* menu, const char* caption)
{
    QAction* action = item(menu, caption);
    action->setEnabled(false);
    return action;
}

QAction* shortcut_item(QMenu* menu, const char* caption, QKeyCombination key)
{
    QAction* action = item(menu, caption);
    action->setShortcut(key);
    return action;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("MainForm");
    // The position is that of the frame; its size is set once the frame is known (fit_frame).
    move(289, 184);
    resize(outer_);
    setFont(TForm::ScreenFont(TFont()));

    ClientArea = new QMdiArea;
    // Every part of a map window that reaches past the area can be scrolled into view.
    ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TScrollBar::Install(ClientArea);
    setCentralWidget(ClientArea);
    build_menu();
    build_tool_bar();
    // The keys of the platform's frame that go from one map window to the next or back; the
    // menus use none of them.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_F6})
        connect(new QShortcut(key, this), &QShortcut::activated, ClientArea, &QMdiArea::activateNextSubWindow);
    for (const QKeyCombination key : {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab})
        connect(new QShortcut(key, this), &QShortcut::activated, ClientArea, &QMdiArea::activatePreviousSubWindow);
    StatusBar = statusBar();
    StatusBar->setFixedHeight(19);
    SaveDlg.DefaultExt = "bmp";
    SaveDlg.Filter = "Bitmaps (*.bmp)|*.bmp";
    SaveDlg.Parent = this;

    FormCreate();
}

TMainForm::~TMainForm()
{
    if (Application)
        Application->OnHint = nullptr;
}

void TMainForm::on_click(QAction* action, void (TMainForm::*handler)())
{
    connect(action, &QAction::triggered, this, Handler([this, handler](bool) { (this->*handler)(); }));
}

void TMainForm::build_menu()
{
    QMenuBar* bar = menuBar();

    File1 = bar->addMenu("&Soubor");
    New1 = item(File1, "&Novy", "Otevre novou mapu k editaci");
    Save1 = disabled_item(File1, "&Uloz");
    SaveAs1 = item(File1, "U&loz jako...");
    Close1 = item(File1, "&Zavri", "Zavre aktualni mapu");
    File1->addSeparator();
    Print1 = disabled_item(File1, "&Tisk...");
    PrintSetup1 = disabled_item(File1, "Nastaveni t&isku...");
    File1->addSeparator();
    Exit1 = shortcut_item(File1, "&Konec", Qt::ALT | Qt::Key_X);
    set_hint(Exit1, "Ukonci beh aplikace");

    Edit1 = bar->addMenu("&Editace");
    Edit1->menuAction()->setEnabled(false);
    Undo1 = shortcut_item(Edit1, "&Zpet", Qt::CTRL | Qt::Key_Z);
    Repeatcommand1 = item(Edit1, "Z&novu");
    Edit1->addSeparator();
    Cut1 = shortcut_item(Edit1, "&Vyrizni", Qt::CTRL | Qt::Key_X);
    Copy1 = shortcut_item(Edit1, "&Kopiruj", Qt::CTRL | Qt::Key_C);
    Paste1 = shortcut_item(Edit1, "V&loz", Qt::CTRL | Qt::Key_V);
    Edit1->addSeparator();
    Object1 = item(Edit1, "&Objekt...");

    View1 = bar->addMenu("&Zobrazit");
    Tools1 = item(View1, "&Nastroje", "Zobrazi listu s nastroji");
    Tools1->setCheckable(true);
    Tools1->setChecked(true);

    Window1 = bar->addMenu("&Okno");
    NewWindow1 = disabled_item(Window1, "&Nove okno");
    Tile1 = item(Window1, "&Dlazice");
    Cascade1 = item(Window1, "&Kaskada");
    ArrangeAll1 = disabled_item(Window1, "&Usporadej");
    // Shown before the first map window's entry follows it.
    Window1->setSeparatorsCollapsible(false);
    Window1->addSeparator();

    Help1 = bar->addMenu("&Napoveda");
    Help1->menuAction()->setEnabled(false);
    Contents1 = item(Help1, "&Obsah");
    Index1 = item(Help1, "&Index");
    About1 = item(Help1, "O &aplikaci...");

    on_click(New1, &TMainForm::New1Click);
    on_click(SaveAs1, &TMainForm::SaveAs1Click);
    on_click(Close1, &TMainForm::Close1Click);
    on_click(Exit1, &TMainForm::Exit1Click);
    on_click(Tools1, &TMainForm::Tools1Click);
    on_click(Tile1, &TMainForm::Tile1Click);
    on_click(Cascade1, &TMainForm::Cascade1Click);
}

void TMainForm::build_tool_bar()
{
    ToolBar = new TToolBar("ToolBar", this);
    addToolBar(ToolBar);
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->layout()->setSpacing(0);
    ToolBar->layout()->setContentsMargins(0, 0, 0, 0);
    ToolBar->setFixedHeight(26);

    // All may be up; pressing one releases the one that was down without triggering it, so
    // only the pressed button's handler runs.
    Nastroje = new QActionGroup(this);
    Nastroje->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto tool = [this](const char* caption, const char* picture, const char* hint, void (TMainForm::*click)()) {
        QAction* action = Nastroje->addAction(QIcon(QString(":/icons/") + picture + ".png"), caption);
        action->setCheckable(true);
        set_hint(action, hint);
        ToolBar->addAction(action);
        ToolBar->widgetForAction(action)->setFixedSize(23, 22);
        on_click(action, click);
        return action;
    };
    Sipka = tool("Sipka", "sipka", "Vybrani objektu|Vybere objekt na mape, pokud na nej kliknete...",
                 &TMainForm::SipkaClick);
    Vymaz = tool("Vymaz", "vymaz", "Vymazani objektu|Vymaze vybrany objekt z mapy...", &TMainForm::VymazClick);
    Popisek = tool("Popisek", "popisek", "Vlozeni popisku|Kliknutim na mapu pak vlozite popisek...",
                   &TMainForm::PopisekClick);
    Vez = tool("Vez", "vez", "Vlozeni mista|Kliknutim na mapu muzete vlozit misto...", &TMainForm::VezClick);
}

void TMainForm::FormCreate()
{
    Application->SetShowHint(true);
    Application->OnHint = [this] { ApplicationHint(); };
}

void TMainForm::ApplicationHint() { StatusBar->showMessage(ToQString(Application->Hint)); }

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    fit_frame();
}

// A window manager puts its frame around the window after it is shown and reports it with the
// move that follows; without one there is no frame and the size stays as it was set.
void TMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    fit_frame();
}

void TMainForm::fit_frame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (!placed_) {
        placed_ = true;
        const QRect fitted = FitInto(QRect(pos(), outer_), screen()->availableGeometry());
        outer_ = fitted.size();
        placed_at_ = fitted.topLeft();
        if (placed_at_ != pos())
            move(placed_at_);
        resize(outer_.shrunkBy(frame));
    }
    if (framed_ || frame.isNull())
        return;
    framed_ = true;
    // Given by the client area: on a scaled screen the frame's position that Qt reports while
    // the window manager frames the window is not yet where the frame lies.
    setGeometry(QRect(placed_at_ + QPoint(frame.left(), frame.top()), outer_.shrunkBy(frame)));
}

// As platforms treat a window placed beyond the screen: moved in, and shrunk only where it is
// larger than the area.
QRect TMainForm::FitInto(const QRect& window, const QRect& area)
{
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    fitted.moveLeft(std::max(area.left(), std::min(fitted.left(), area.right() - fitted.width() + 1)));
    fitted.moveTop(std::max(area.top(), std::min(fitted.top(), area.bottom() - fitted.height() + 1)));
    return fitted;
}

bool TMainForm::event(QEvent* event)
{
    // Hints reach the status line through the application's hint event only.
    if (event->type() == QEvent::StatusTip)
        return true;
    const bool handled = QMainWindow::event(event);
    // A window manager may frame the window without moving it; it is active only once framed.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Resize)
        fit_frame();
    return handled;
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::Tile1Click() { ClientArea->tileSubWindows(); }

// Each map window asks for its bitmap's size, which cascading gives back after tiling. Laid out
// in their stacking order, each window lies below and right of every one under it, so that every
// caption shows and the active window, on top, stays on top.
void TMainForm::Cascade1Click()
{
    ClientArea->setActivationOrder(QMdiArea::StackingOrder);
    ClientArea->cascadeSubWindows();
    ClientArea->setActivationOrder(QMdiArea::CreationOrder);
}

// The entry has already toggled its own check mark.
void TMainForm::Tools1Click() { ToolBar->setVisible(Tools1->isChecked()); }

void TMainForm::SipkaClick() { aktivni_nastroj = Sipka->isChecked() ? 1 : 0; }

void TMainForm::VymazClick()
{
    aktivni_nastroj = Vymaz->isChecked() ? 2 : 0;
    if (Vymaz->isChecked())
        if (TChildForm* child = ActiveMDIChild()) {
            child->mapa->vymaz_objekt();
            child->Image->GetBitmap()->Image();
        }
}

void TMainForm::PopisekClick() { aktivni_nastroj = Popisek->isChecked() ? 3 : 0; }

void TMainForm::VezClick() { aktivni_nastroj = Vez->isChecked() ? 4 : 0; }

int TMainForm::MDIChildCount() const { return static_cast<int>(ClientArea->subWindowList().size()); }

TChildForm* TMainForm::ActiveMDIChild() const
{
    QMdiSubWindow* active = ClientArea->currentSubWindow();
    if (!active) {
        const QList<QMdiSubWindow*> open = ClientArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        active = open.isEmpty() ? nullptr : open.constLast();
    }
    // The area holds map windows only.
    return static_cast<TChildForm*>(active);
}

void TMainForm::New1Click()
{
    if (MapaDlg->ShowModal() != mrOk)
        return;
    auto* child = new TChildForm(this);
    child->setWindowTitle("Mapa " + QString::number(MDIChildCount()));
    Window1->addAction(child->windowTitle());
}

void TMainForm::Close1Click()
{
    if (TChildForm* child = ActiveMDIChild())
        child->close();
}

void TMainForm::SaveAs1Click()
{
    if (!ActiveMDIChild())
        return;
    // Said before the user types a name in vain.
    const TBitmap* shown = ActiveMDIChild()->Image->GetBitmap();
    if (shown->GetWidth() == 0 || shown->GetHeight() == 0) {
        Application->MessageBox("Mapa je prazdna (0 x 0 bodu), jeji obrazek nelze ulozit.", "Upozorneni", MB_OK);
        return;
    }
    if (!SaveDlg.Execute())
        return;
    const TWaitCursor kurzor;
    ActiveMDIChild()->Image->GetBitmap()->SaveToFile(SaveDlg.FileName);
}

void TMainForm::Redraw1Click()
{
    if (TChildForm* child = ActiveMDIChild()) {
        const TWaitCursor kurzor;
        child->mapa->kresli(child->Image->GetBitmap()->GetCanvas());
        child->Image->GetBitmap()->Image();
    }
}
