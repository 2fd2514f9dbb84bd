/*
 * Checks the main window as a user meets it: its placement, tool buttons, menus, status line hints
 * and icons. The tests on ShellTest work on the global MainForm and its dialogs, while the
 * placement arithmetic of FitInto is checked on its own with plain rectangles. Presses and
 * triggered actions go in, and the results are read back from the widgets, from the shared
 * aktivni_nastroj and from the list of captured messages. Several tests compare grabbed pixels, so
 * pending events and pointer state have to be settled before a picture is taken.
 */
#include "dialogs/hex_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/scroll_bar.h"
#include "test_support/caption_checks.h"
#include "test_support/shell_test.h"

#include <QEnterEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

namespace {

using MainFormTest = ShellTest;

TEST_F(MainFormTest, StartsWithEveryWindowAndNoTool)
{
    EXPECT_TRUE(MainForm && MapaDlg && MistoDlg && HexDlg && PopisekDlg);
    EXPECT_FALSE(MapaDlg->isVisible() || MistoDlg->isVisible() || HexDlg->isVisible() || PopisekDlg->isVisible());
    EXPECT_EQ(MainForm->windowTitle(), "MainForm");
    EXPECT_EQ(Application->Title, "Tessark");
    // Its place reaches past the right edge of the test's screen of 800 x 800: moved in, whole.
    ASSERT_EQ(MainForm->screen()->availableGeometry(), QRect(0, 0, 800, 800));
    // 800 - 581 = 219 is the rightmost left edge at which the full width still fits. The height
    // needs no move, since 184 + 404 = 588 lies inside 800.
    EXPECT_EQ(MainForm->frameGeometry(), QRect(219, 184, 581, 404));
    EXPECT_EQ(MainForm->font().family(), "MS Sans Serif");
    EXPECT_EQ(MainForm->font().pixelSize(), 11);
    EXPECT_TRUE(Application->ShowHint);
    EXPECT_EQ(MainForm->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    // Zero means that no tool is down. Sipka, Vymaz, Popisek and Vez set 1 to 4, and the code has
    // to agree with the checked states read below.
    EXPECT_EQ(aktivni_nastroj, 0);
    for (const QAction* tool : {MainForm->Sipka, MainForm->Vymaz, MainForm->Popisek, MainForm->Vez})
        EXPECT_FALSE(tool->isChecked()) << tool->text().toStdString();
    // The check mark of the menu entry and the visibility of the bar have to agree from the start,
    // because triggering the entry flips both.
    EXPECT_TRUE(MainForm->Tools1->isChecked());
    EXPECT_TRUE(MainForm->ToolBar->isVisible());
}

// As platforms treat a window placed beyond the screen: it keeps its place and size where they
// fit, is moved in where they do not, and shrunk only where it is larger than the area.
TEST(MainForm, PlaceAndSizeAreKeptWhereTheyFitElseMovedThenShrunkIntoTheArea)
{
    struct Case {
        const char* screen;
        QRect area;
        QRect placed;
    };
    const QRect given(289, 184, 581, 404);
    // The axes are worked out apart. At 640 x 512 the place becomes 640 - 581 = 59 and 512 - 404 =
    // 108. Under the panel the bottom edge 184 + 404 = 588 is still above 30 + 570 = 600, so only
    // x moves. In the low area 404 exceeds 300, so y goes to the top and the height is cut to 300.
    // Beside another screen x = 289 lies left of the area and is raised to 1280.
    const Case cases[] = {
        {"1280 x 1024", QRect(0, 0, 1280, 1024), given},
        {"1280 x 1024 at scale 2", QRect(0, 0, 640, 512), QRect(59, 108, 581, 404)},
        {"800 x 600 under a panel", QRect(0, 30, 800, 570), QRect(219, 184, 581, 404)},
        {"wide and low", QRect(0, 0, 1000, 300), QRect(289, 0, 581, 300)},
        {"smaller every way", QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)},
        {"beside another screen", QRect(1280, 100, 1024, 768), QRect(1280, 184, 581, 404)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // FitInto is called on the class, without a form, so areas can be tried that the test's
        // own screen does not have.
        EXPECT_EQ(TMainForm::FitInto(given, c.area), c.placed);
    }
}

TEST_F(MainFormTest, ToolButtonsAreOneGroupThatMayBeAllUp)
{
    struct Press {
        QAction* TMainForm::*tool;
        int code;
        QAction* TMainForm::*down; // null: all up
    };
    // The rows run in order, each starting from the state the one before left. Going from Vez to
    // Sipka tests a direct switch, the second Sipka a release by pressing the same button again,
    // and the last row a switch from Popisek.
    const Press presses[] = {
        {&TMainForm::Vez, 4, &TMainForm::Vez}, {&TMainForm::Sipka, 1, &TMainForm::Sipka},
        {&TMainForm::Sipka, 0, nullptr},       {&TMainForm::Vymaz, 2, &TMainForm::Vymaz},
        {&TMainForm::Vymaz, 0, nullptr},       {&TMainForm::Popisek, 3, &TMainForm::Popisek},
        {&TMainForm::Vez, 4, &TMainForm::Vez},
    };
    for (const Press& p : presses) {
        press(MainForm->*p.tool);
        SCOPED_TRACE((MainForm->*p.tool)->text().toStdString());
        EXPECT_EQ(aktivni_nastroj, p.code);
        // The four buttons are looked at after each press, so a previous tool that stayed down
        // would show up. Where down is null the comparison is false for each of them, which
        // expects them all up.
        for (QAction* TMainForm::*tool : {&TMainForm::Sipka, &TMainForm::Vymaz, &TMainForm::Popisek, &TMainForm::Vez})
            EXPECT_EQ((MainForm->*tool)->isChecked(), tool == p.down) << (MainForm->*tool)->text().toStdString();
    }
    // Pressing the delete tool with no map window open deletes nothing and warns of nothing.
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFormTest, ToolButtonsShowTheirPicturesWithShortAndLongHints)
{
    struct Tool {
        QAction* TMainForm::*tool;
        const char* tip;
        const char* status;
    };
    const Tool tools[] = {
        {&TMainForm::Sipka, "Vybrani objektu", "Vybere objekt na mape, pokud na nej kliknete..."},
        {&TMainForm::Vymaz, "Vymazani objektu", "Vymaze vybrany objekt z mapy..."},
        {&TMainForm::Popisek, "Vlozeni popisku", "Kliknutim na mapu pak vlozite popisek..."},
        {&TMainForm::Vez, "Vlozeni mista", "Kliknutim na mapu muzete vlozit misto..."},
    };
    // The height is that of a button, 22, with 2 pixels above it and 2 below.
    EXPECT_EQ(MainForm->ToolBar->height(), 26);
    EXPECT_EQ(MainForm->StatusBar->height(), 19);
    // The left edge expected of the next button. The buttons touch without a gap, so they stand at
    // 0, 23, 46 and 69.
    int x = 0;
    for (const Tool& t : tools) {
        QWidget* button = MainForm->ToolBar->widgetForAction(MainForm->*t.tool);
        SCOPED_TRACE(t.tip);
        EXPECT_EQ(button->toolTip(), t.tip);
        EXPECT_EQ(button->geometry().size(), QSize(23, 22));
        EXPECT_EQ(button->y(), 2);
        EXPECT_EQ(button->x(), x);
        x += 23;
        // A black line drawing on white, from the program's resources.
        const QImage picture = (MainForm->*t.tool)->icon().pixmap(16, 16).toImage();
        // The pixel reads below run up to 15 in both directions, so a picture of another size has
        // to end the test here.
        ASSERT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
        int black = 0;
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px)
                black += picture.pixel(px, py) == qRgb(0, 0, 0);
        // Of 256 pixels more than 20 have to be pure black, which tells a real drawing from an
        // empty white square.
        EXPECT_GT(black, 20);

        const QPointF at(5, 5);
        // The event is made by hand and sent straight to the button, so the hint does not depend
        // on where the real pointer is. sendEvent returns after the handler has run, so the
        // message can be read at once.
        QEnterEvent enter(at, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(MainForm->StatusBar->currentMessage(), t.status);
        // Leaving has to clear the hint, otherwise the text of one button would stay in the line
        // after the pointer has gone.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(MainForm->StatusBar->currentMessage(), "");
    }
}

// Grey level of a pixel: lower is darker.
int grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST_F(MainFormTest, ToolButtonThatIsDownLooksPressedWithASunkenFrameAndADarkerFace)
{
    QWidget* button = MainForm->ToolBar->widgetForAction(MainForm->Vez);
    // With the bar under it, as it is seen.
    const auto seen = [&] { return MainForm->ToolBar->grab(button->geometry()).toImage(); };
    // Pending events are handled before each grab, so that the two pictures differ by the button's
    // state and not by unfinished layout or painting.
    QCoreApplication::processEvents();
    const QImage up = seen();
    press(MainForm->Vez);
    // The pointer leaves it, as after a click of a person's hand moving on.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCoreApplication::processEvents();
    const QImage down = seen();
    ASSERT_EQ(down.size(), QSize(23, 22));
    const int middle = down.height() / 2;
    // Beside the picture, inside the frame.
    EXPECT_LT(grey(down, 2, middle) + 20, grey(up, 2, middle)) << "darker face";
    // Sunken: dark at the top and left, light at the bottom and right.
    EXPECT_LT(grey(down, 0, middle) + 40, grey(down, down.width() - 1, middle));
    // Column 11 is the middle of the 23 pixel width, away from the corners where the light and
    // dark edges meet.
    EXPECT_LT(grey(down, 11, 0) + 40, grey(down, 11, down.height() - 1));
    press(MainForm->Vez);
    QApplication::sendEvent(button, &leave);
    QCoreApplication::processEvents();
    // The whole picture is compared exactly, so a leftover frame, shade or highlight fails too.
    EXPECT_EQ(seen(), up) << "up again as it was";
}

TEST_F(MainFormTest, HighlightedMenuEntryShowsItsHintInTheStatusLine)
{
    MainForm->menuBar()->setActiveAction(MainForm->File1->menuAction());
    ASSERT_TRUE(MainForm->File1->isVisible());
    // Making an entry active only highlights it. Close1 and Exit1 can therefore be visited below
    // without closing anything.
    MainForm->File1->setActiveAction(MainForm->New1);
    EXPECT_EQ(MainForm->StatusBar->currentMessage(), "Otevre novou mapu k editaci");
    MainForm->File1->setActiveAction(MainForm->Close1);
    EXPECT_EQ(MainForm->StatusBar->currentMessage(), "Zavre aktualni mapu");
    MainForm->File1->setActiveAction(MainForm->Exit1);
    EXPECT_EQ(MainForm->StatusBar->currentMessage(), "Ukonci beh aplikace");
    MainForm->File1->hide();
}

// The defaults describe the common entry, enabled and without a shortcut, so a table row names
// only what differs. Separators are held to the same defaults.
struct Entry {
    const char* caption; // "-" for a separator
    bool enabled = true;
    QKeySequence shortcut = {};
};

TEST_F(MainFormTest, MenuHasEveryEntryWithItsCaptionShortcutAndState)
{
    struct Menu {
        QMenu* TMainForm::*menu;
        const char* caption;
        bool enabled;
        std::vector<Entry> entries;
    };
    // The state of a menu and the states of its entries are separate: Editace is disabled as a
    // whole, yet its entries are expected to be enabled in themselves.
    const Menu menus[] = {
        {&TMainForm::File1,
         "&Soubor",
         true,
         {{"&Novy"},
          {"&Uloz", false},
          {"U&loz jako..."},
          {"&Zavri"},
          {"-"},
          {"&Tisk...", false},
          {"Nastaveni t&isku...", false},
          {"-"},
          {"&Konec", true, QKeySequence(Qt::ALT | Qt::Key_X)}}},
        {&TMainForm::Edit1,
         "&Editace",
         false,
         {{"&Zpet", true, QKeySequence(Qt::CTRL | Qt::Key_Z)},
          {"Z&novu"},
          {"-"},
          {"&Vyrizni", true, QKeySequence(Qt::CTRL | Qt::Key_X)},
          {"&Kopiruj", true, QKeySequence(Qt::CTRL | Qt::Key_C)},
          {"V&loz", true, QKeySequence(Qt::CTRL | Qt::Key_V)},
          {"-"},
          {"&Objekt..."}}},
        {&TMainForm::View1, "&Zobrazit", true, {{"&Nastroje"}}},
        {&TMainForm::Window1,
         "&Okno",
         true,
         {{"&Nove okno", false}, {"&Dlazice"}, {"&Kaskada"}, {"&Usporadej", false}, {"-"}}},
        {&TMainForm::Help1, "&Napoveda", false, {{"&Obsah"}, {"&Index"}, {"O &aplikaci..."}}},
    };

    const QList<QAction*> bar = MainForm->menuBar()->actions();
    ASSERT_EQ(bar.size(), std::size(menus));
    for (std::size_t i = 0; i < std::size(menus); ++i) {
        const Menu& m = menus[i];
        SCOPED_TRACE(m.caption);
        EXPECT_EQ(bar[i], (MainForm->*m.menu)->menuAction());
        EXPECT_EQ(bar[i]->text(), m.caption);
        EXPECT_EQ(bar[i]->isEnabled(), m.enabled);
        // The window menu's entries for map windows come after these; none is open.
        const QList<QAction*> found = (MainForm->*m.menu)->actions();
        // The loop indexes the expected entries by the position of the found ones, so a differing
        // count has to stop the test before it reads past the end.
        ASSERT_EQ(found.size(), m.entries.size());
        for (qsizetype j = 0; j < found.size(); ++j) {
            const Entry& e = m.entries[j];
            SCOPED_TRACE(e.caption);
            // The conditional gives a std::string on both branches, so the captions are compared
            // as text and not as pointers.
            EXPECT_EQ(found[j]->isSeparator() ? "-" : found[j]->text().toStdString(), e.caption);
            EXPECT_EQ(found[j]->isEnabled(), e.enabled);
            EXPECT_EQ(found[j]->shortcut(), e.shortcut);
        }
    }
    EXPECT_TRUE(MainForm->Tools1->isCheckable());
}

TEST_F(MainFormTest, NastrojeHidesAndShowsTheToolBar)
{
    // A tool is put down first, to show at the end that hiding and showing the bar leaves the
    // choice of tool alone.
    press(MainForm->Vez);
    MainForm->Tools1->trigger();
    EXPECT_FALSE(MainForm->Tools1->isChecked());
    EXPECT_FALSE(MainForm->ToolBar->isVisible());
    MainForm->Tools1->trigger();
    EXPECT_TRUE(MainForm->Tools1->isChecked());
    EXPECT_TRUE(MainForm->ToolBar->isVisible());
    EXPECT_EQ(aktivni_nastroj, 4);
}

TEST_F(MainFormTest, AltXEndsTheProgram)
{
    MainForm->activateWindow();
    // The shortcut belongs to the window and works only while that window is active. Without this
    // wait a lost key press would look like a broken shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    QTest::keyClick(MainForm, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(MainForm->isVisible());
}

// The window menu as the user opens it: its separator is drawn before any map window exists.
TEST_F(MainFormTest, WindowMenuShowsItsSeparatorBeforeTheFirstMap)
{
    MainForm->menuBar()->setActiveAction(MainForm->Window1->menuAction());
    ASSERT_TRUE(MainForm->Window1->isVisible());
    // With no map open nothing is listed after the separator, so it is the last entry. QMenu may
    // collapse a separator in that position, which would give it no height.
    const QAction* separator = MainForm->Window1->actions().constLast();
    ASSERT_TRUE(separator->isSeparator());
    EXPECT_GT(MainForm->Window1->actionGeometry(const_cast<QAction*>(separator)).height(), 0);
    MainForm->Window1->hide();
}

TEST_F(MainFormTest, EveryWindowCarriesTheApplicationIcon)
{
    // QImage's comparison also takes the pixel format into account, so both the file's picture and
    // the window's icon are converted to the same one.
    const QImage icon = QImage(":/tessark.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    const auto carries_icon = [&](const QWidget* w) {
        return w->windowIcon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32) == icon;
    };
    TChildForm* child = open();
    ASSERT_TRUE(child);
    // The list type is spelled out because the pointers have different classes, and a plain braced
    // list could not deduce a common one.
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{MainForm, MapaDlg, MistoDlg, HexDlg, PopisekDlg, child})
        EXPECT_TRUE(carries_icon(w)) << w->windowTitle().toStdString();

    // What the map window's caption draws is the icon, not the style's stand-in: setting the
    // icon again changes nothing on screen.
    const int caption = child->contentsMargins().top();
    const QImage drawn = child->grab(QRect(0, 0, child->width(), caption)).toImage();
    child->setWindowIcon(QApplication::windowIcon());
    EXPECT_EQ(child->grab(QRect(0, 0, child->width(), caption)).toImage(), drawn);

    // A message box, as the user gets it.
    TApplication::MessageBoxAnswer = nullptr;
    // An ASSERT inside the lambda leaves only the lambda. This flag tells the test itself that the
    // box appeared and was examined.
    bool checked = false;
    // MessageBox does not return until the box is closed, so the check is queued beforehand. It
    // runs in the box's own event loop and closes the box, which lets the call below return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(qobject_cast<QMessageBox*>(box));
        EXPECT_TRUE(carries_icon(box));
        checked = true;
        box->close();
    });
    Application->MessageBox("Zprava", "Upozorneni");
    EXPECT_TRUE(checked);
}

} // namespace
