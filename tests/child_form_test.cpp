#include "shell_test.h"

#include "forms/scroll_bar.h"
#include "caption_checks.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>
#include <climits>

namespace {

using ChildFormTest = ShellTest;

TEST_F(ChildFormTest, WindowAndBitmapTakeTheMapsPixelSize)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        QSize size;
    };
    const Case cases[] = {
        {"10", "10", "30", {264, 345}},
        {"3", "4", "31", {120, 135}},
        {"1", "1", "30", {48, 75}},
        {"10", "10", "0", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        EXPECT_TRUE(child->isVisible());
        EXPECT_EQ(child->Image->size(), c.size);
        EXPECT_EQ(child->contentsRect().height(), c.size.height());
        // Narrow pictures get a wider frame, whose caption bar shows (tested below).
        EXPECT_GE(child->contentsRect().width(), c.size.width());
        EXPECT_EQ(QSize(child->Image->GetBitmap()->GetWidth(), child->Image->GetBitmap()->GetHeight()), c.size);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChildFormTest, MapIsDrawnGreyOutlinesOnWhite)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    TCanvas* c = child->Image->GetBitmap()->GetCanvas();
    // The first hex is centred at (24, 30), 30 high: its top edge runs along y = 15.
    EXPECT_EQ(c->GetPixel(24, 15), clGray);
    EXPECT_EQ(c->GetPixel(24, 30), clWhite);
    EXPECT_EQ(child->Image->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(ChildFormTest, CaptionsCountTheOpenWindowsAndEveryOpeningAddsAMenuEntry)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), "Mapa 1");
    EXPECT_EQ(second->windowTitle(), "Mapa 2");

    MainForm->ClientArea->setActiveSubWindow(first);
    QPointer<TChildForm> closed = first;
    MainForm->Close1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    EXPECT_EQ(MainForm->MDIChildCount(), 1);

    TChildForm* third = open();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->windowTitle(), "Mapa 2");
    EXPECT_EQ(window_entries(), (std::vector<QString>{"Mapa 1", "Mapa 2", "Mapa 2"}));
    EXPECT_EQ(MainForm->ActiveMDIChild(), third);
}

TEST_F(ChildFormTest, CommandsWithoutAMapWindowDoNothing)
{
    mapa_answer = [] { return mrCancel; };
    MainForm->New1->trigger();
    bool asked = false;
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog&) { return asked = true; };
    MainForm->SaveAs1->trigger();
    MainForm->Close1->trigger();
    MainForm->Redraw1Click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(MainForm->MDIChildCount(), 0);
    EXPECT_TRUE(window_entries().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ChildFormTest, RefusedOrUnreadableFieldsOpenNoWindow)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        Message message;
    };
    const Case cases[] = {
        {"0", "10", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"10", "-1", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"999", "999", "30",
         {"Mapa 24000 x 30015 bodu je prilis velka, smi mit nejvys 268435456 bodu.", "Upozorneni"}},
        // Columns are converted before rows.
        {"y", "x", "30", {"'x' neni platne cele cislo", "Tessark"}},
        {"", "10", "30", {"'' neni platne cele cislo", "Tessark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        messages.clear();
        EXPECT_FALSE(open(c.rows, c.columns, c.hex));
        EXPECT_EQ(messages, std::vector<Message>{c.message});
        EXPECT_EQ(MainForm->MDIChildCount(), 0);
        EXPECT_TRUE(window_entries().empty());
    }
}

TEST_F(ChildFormTest, SavedPictureIsTheWholeMapAndGetsTheDefaultExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(open());
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("mapa"));
        return true;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(messages.empty());
    const QImage saved(dir.filePath("mapa.bmp"), "BMP");
    ASSERT_EQ(saved.size(), QSize(264, 345));
    EXPECT_EQ(saved.pixel(24, 15), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(saved.pixel(24, 30), qRgb(0xFF, 0xFF, 0xFF));
}

TEST_F(ChildFormTest, CancelledOrFailedSaveLeavesMapAndFilesAlone)
{
    QTemporaryDir dir;
    TChildForm* child = open();
    ASSERT_TRUE(child);

    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("mapa"));
        return false;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString missing = dir.filePath("chybi/mapa.bmp");
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(missing);
        return true;
    };
    MainForm->SaveAs1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Tessark");
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(MainForm->ActiveMDIChild(), child);
    EXPECT_EQ(child->Image->GetBitmap()->GetCanvas()->GetPixel(24, 15), clGray);
}

TEST_F(ChildFormTest, FrameCannotBeDraggedToAnotherSizeButTileAndCascadeKeepTheBitmap)
{
    TChildForm* child = open("3", "4", "31");
    ASSERT_TRUE(child);
    const QSize size = child->size();
    // Onto the bottom-right corner of the frame, then press and drag it outwards.
    const QPoint corner(size.width() - 2, size.height() - 2);
    const QPoint dragged = corner + QPoint(40, 40);
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, child->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(child, &event);
    };
    mouse(QEvent::MouseMove, corner, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(QEvent::MouseMove, dragged, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, dragged, Qt::NoButton);
    EXPECT_EQ(child->size(), size);

    MainForm->Tile1->trigger();
    EXPECT_NE(child->size(), size);
    MainForm->Cascade1->trigger();
    EXPECT_EQ(child->Image->GetBitmap()->GetWidth(), 120);
    EXPECT_EQ(child->Image->GetBitmap()->GetHeight(), 135);
}

// A place of the place dialog's defaults (20 x 20) set at (100, 100) and pressed on again.
TEST_F(ChildFormTest, LeftPressActsWithTheActiveTool)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    const auto click = [&](Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(child->Image, button, {}, QPoint(100, 100));
    };

    press(MainForm->Vez);
    misto_answer = mrOk;
    click(Qt::RightButton);
    click(Qt::MiddleButton);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    click();
    ASSERT_TRUE(mapa.mista.prvni_objekt());

    press(MainForm->Sipka);
    click();
    EXPECT_EQ(mapa.vybrane_misto.objekt(), mapa.mista.prvni_objekt());
    press(MainForm->Sipka);
    click(); // no tool again
    EXPECT_FALSE(mapa.vybrane_misto.objekt());

    press(MainForm->Popisek);
    click();
    click(Qt::RightButton);
    EXPECT_EQ(messages, (std::vector<Message>{{"V teto verzi bohuzel nefunguje", "Upozorneni"}}));
    messages.clear();

    // The delete tool deletes the selected place when it goes down, and presses do nothing.
    press(MainForm->Sipka);
    click();
    press(MainForm->Vymaz);
    EXPECT_EQ(aktivni_nastroj, 2);
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    click();
    EXPECT_FALSE(mapa.mista.prvni_objekt());
    press(MainForm->Vymaz);
    press(MainForm->Vymaz);
    EXPECT_EQ(messages, (std::vector<Message>{{"Neni vybran objekt k smazani", "Upozorneni"}}));
}

TEST_F(ChildFormTest, EveryWindowHasItsOwnMap)
{
    TChildForm* first = open();
    TChildForm* second = open();
    ASSERT_TRUE(first && second);
    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(second->Image, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(second->mapa->mista.prvni_objekt());
    EXPECT_FALSE(first->mapa->mista.prvni_objekt());
}

// The same bad texts for every number field. The new-map dialog keeps at most three characters,
// so what reaches the map window is the text as the field holds it.
const char* const kBadInputs[] = {"",   "-",          "+",          "abc",         " 5",
                                  "5 ", "1.5",        "0x10",       "2147483647",  "2147483648",
                                  "-2147483648", "99999999999", "-1", "0", "\xc5\xa1"};

// Whether the text is a whole number in the range of int, the only texts a field may convert.
bool converts(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    return QRegularExpression("^[+-]?[0-9]+$").match(text).hasMatch() && ok && v >= INT_MIN && v <= INT_MAX;
}

TEST_F(ChildFormTest, EveryBadTextInRowsOrColumnsIsReportedOrRefusedAndNoWindowLacksItsMap)
{
    for (const bool rows : {true, false}) {
        for (const char* input : kBadInputs) {
            SCOPED_TRACE(std::string(rows ? "rows " : "columns ") + "'" + input + "'");
            messages.clear();
            const int before = MainForm->MDIChildCount();
            QString held;
            mapa_answer = [&] {
                (rows ? MapaDlg->VyskaEdit : MapaDlg->SirkaEdit)->setText(QString::fromUtf8(input));
                held = (rows ? MapaDlg->VyskaEdit : MapaDlg->SirkaEdit)->text();
                return mrOk;
            };
            MainForm->New1->trigger();
            ASSERT_LE(held.size(), 3);
            if (!converts(held)) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].caption, "Tessark");
                EXPECT_EQ(messages[0].text, "'" + FromQString(held) + "' neni platne cele cislo");
                EXPECT_EQ(MainForm->MDIChildCount(), before);
            } else if (held.toInt() < 1) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].caption, "Upozorneni");
                EXPECT_EQ(MainForm->MDIChildCount(), before);
            } else {
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(MainForm->MDIChildCount(), before + 1);
            }
            for (QMdiSubWindow* w : MainForm->ClientArea->subWindowList())
                ASSERT_TRUE(static_cast<TChildForm*>(w)->mapa);
        }
    }
}

TEST_F(ChildFormTest, EveryBadHexHeightIsReplacedByTheDefaultOrOpensItsMap)
{
    for (const char* input : kBadInputs) {
        SCOPED_TRACE(std::string("'") + input + "'");
        messages.clear();
        QString held;
        mapa_answer = [&] {
            MapaDlg->HexEdit->setText(QString::fromUtf8(input));
            held = MapaDlg->HexEdit->text();
            return mrOk;
        };
        TChildForm* child = open_as_answered();
        ASSERT_TRUE(child);
        ASSERT_TRUE(child->mapa);
        const QString typed = QString::fromUtf8(input).left(3);
        const bool digits = !typed.isEmpty() && typed.count(QRegularExpression("[0-9]")) == typed.size();
        if (digits) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(held, typed);
            EXPECT_EQ(child->mapa->hexy.prvni_objekt()->vyska, typed.toInt() / 2 * 2);
        } else {
            EXPECT_EQ(messages, (std::vector<Message>{{"Spatne zadani! Pouziji prednastavenou hodnotu.", "Upozorneni"}}));
            EXPECT_EQ(held, "30");
            EXPECT_EQ(child->mapa->hexy.prvni_objekt()->vyska, 30);
        }
        child->close();
    }
}

TEST_F(ChildFormTest, EveryBadTextInAPlaceFieldIsReportedAndNeitherAddsNorLosesAPlace)
{
    TChildForm* child = open("10", "10", "30");
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    // Every case starts from one place, which a press at (60, 60) selects.
    auto one_place = [&] {
        mapa.zrus_vyber();
        seznam_iter_t<misto_t> k(&mapa.mista);
        while (k.posun())
            delete k.odeber();
        mapa.mista.pridej(new misto_t({60, 60}, 20, 20, mesto, clRed, clRed, "", 0, bez_popisku));
    };
    auto count = [&] {
        int n = 0;
        for (auto* p = mapa.mista.prvni; p; p = p->dalsi)
            ++n;
        return n;
    };
    auto press = [&](int x, int y) { QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(x, y)); };

    QLineEdit* const fields[] = {MistoDlg->VyskaEdit, MistoDlg->SirkaEdit, MistoDlg->MezeraEdit};
    for (QLineEdit* field : fields) {
        for (const char* input : kBadInputs) {
            SCOPED_TRACE(std::string(field == fields[0] ? "height" : field == fields[1] ? "width" : "gap") + " '" + input + "'");
            TForm::ModalAnswer = [&](TForm& form) {
                if (&form != MistoDlg)
                    return mrCancel;
                MistoDlg->PopisekCheckBox->setChecked(true);
                field->setText(QString::fromUtf8(input));
                return mrOk;
            };
            const bool ok = converts(QString::fromUtf8(input));
            const Message report{String("'") + input + "' neni platne cele cislo", "Tessark"};

            one_place();
            messages.clear();
            aktivni_nastroj = 4;
            press(150, 150);
            EXPECT_EQ(count(), ok ? 2 : 1);
            EXPECT_EQ(messages, ok ? std::vector<Message>{} : std::vector<Message>{report});

            // Editing the place: select it, then press inside it again.
            one_place();
            messages.clear();
            misto_t* oldest = mapa.mista.prvni_objekt();
            aktivni_nastroj = 1;
            press(60, 60);
            ASSERT_EQ(mapa.vybrane_misto.objekt(), oldest);
            press(60, 60);
            EXPECT_EQ(count(), 1);
            if (ok) {
                EXPECT_TRUE(messages.empty());
            } else {
                EXPECT_EQ(messages, std::vector<Message>{report});
                EXPECT_EQ(mapa.mista.prvni_objekt(), oldest) << "the edited place is kept";
            }
        }
    }
    mapa.zrus_vyber();
}

TEST_F(ChildFormTest, WarningsAndReportsShowTheNormalCursorAndFailuresLeaveNoWaitCursor)
{
    std::vector<bool> waiting_at_message;
    TApplication::MessageBoxAnswer = [&](const String& text, const String& caption) {
        messages.push_back({text, caption});
        waiting_at_message.push_back(QGuiApplication::overrideCursor() != nullptr);
        return IDOK;
    };
    EXPECT_FALSE(open("0", "10", "30"));    // refused
    EXPECT_FALSE(open("10", "abc", "30"));  // not converted
    TChildForm* child = open();
    ASSERT_TRUE(child);
    TSavePictureDialog::ExecuteAnswer = [](TSavePictureDialog& d) {
        d.FileName = "/nonexistent-folder/mapa.bmp";
        return true;
    };
    MainForm->SaveAs1->trigger();  // fails
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(waiting_at_message, std::vector<bool>(3, false));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The largest picture allowed is 2^28 pixels. Of the maps the dialog can describe, 842 x 883 hexes
// of height 21 come nearest below it (16 pixels short) and 825 x 258 of height 39 nearest above.
TEST_F(ChildFormTest, MapJustUnderTheSizeBoundOpensAndSavesAndOneJustOverIsRefused)
{
    EXPECT_FALSE(open("825", "258", "39"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Upozorneni");
    messages.clear();

    TChildForm* child = open("842", "883", "21");
    ASSERT_TRUE(child);
    TBitmap* bmp = child->Image->GetBitmap();
    ASSERT_EQ(std::int64_t(bmp->GetWidth()) * bmp->GetHeight(), nejvic_bodu_mapy - 16);

    QTemporaryDir dir;
    TSavePictureDialog::ExecuteAnswer = [&](TSavePictureDialog& d) {
        d.FileName = FromQString(dir.filePath("velka.bmp"));
        return true;
    };
    MainForm->SaveAs1->trigger();
    EXPECT_TRUE(messages.empty());
    QFile f(dir.filePath("velka.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(26);
    ASSERT_EQ(head.left(2), QByteArray("BM"));
    const auto le32 = [&](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
    EXPECT_EQ(le32(2), f.size());
    EXPECT_EQ(le32(18), 15912);
    EXPECT_EQ(std::abs(le32(22)), 16870);
    child->close();
}

TEST_F(ChildFormTest, FailedOpeningLeavesTheActiveWindowTheCountAndTheMenuAsTheyWere)
{
    TChildForm* older = open();
    TChildForm* newer = open();
    ASSERT_TRUE(older && newer);
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
    };
    const Case cases[] = {{"x", "10", "30"}, {"10", "x", "30"}, {"0", "10", "30"}, {"999", "999", "30"}};
    QMdiArea* area = MainForm->ClientArea;
    for (TChildForm* active : {newer, older}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(active->windowTitle().toStdString() + " active; " + c.rows + " x " + c.columns + " x " + c.hex);
            area->setActiveSubWindow(active);
            const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
            const std::vector<QString> entries = window_entries();
            messages.clear();
            EXPECT_FALSE(open(c.rows, c.columns, c.hex));
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(area->activeSubWindow(), active);
            EXPECT_EQ(MainForm->ActiveMDIChild(), active);
            EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder), stack);
            EXPECT_EQ(window_entries(), entries);
        }
    }
}

// Off the diagonal, so that a press whose x and y were swapped would miss.
TEST_F(ChildFormTest, PressReachesTheMapAtItsOwnPoint)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    const auto click = [&](int x, int y) { QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(x, y)); };

    press(MainForm->Vez);
    misto_answer = mrOk;
    click(150, 60);
    ASSERT_TRUE(mapa.mista.prvni_objekt());
    EXPECT_EQ(mapa.mista.prvni_objekt()->stred.x, 150);
    EXPECT_EQ(mapa.mista.prvni_objekt()->stred.y, 60);

    press(MainForm->Sipka);
    click(60, 150);
    EXPECT_FALSE(mapa.vybrane_misto.objekt());
    click(150, 60);
    EXPECT_EQ(mapa.vybrane_misto.objekt(), mapa.mista.prvni_objekt());
    mapa.zrus_vyber();
}

// What the screen shows of the window, not what painting it afresh would give.
TEST_F(ChildFormTest, EditShowsOnTheScreenAtOnce)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    MainForm->ClientArea->setActiveSubWindow(child);
    QCoreApplication::processEvents();
    const QPoint at(150, 60);
    const auto on_screen = [&] {
        QCoreApplication::processEvents();
        const QPoint global = child->Image->mapToGlobal(at);
        return MainForm->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0);
    };
    const auto in_bitmap = [&] {
        const TColor c = child->Image->GetBitmap()->GetCanvas()->GetPixel(at.x(), at.y());
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    const QRgb before = in_bitmap();
    ASSERT_EQ(on_screen(), before);

    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, at);
    ASSERT_NE(in_bitmap(), before);
    EXPECT_EQ(on_screen(), in_bitmap());
}

TEST_F(ChildFormTest, SystemMenuOffersWhatAWindowOfFixedSizeHas)
{
    TChildForm* child = open();
    ASSERT_TRUE(child);
    struct Entry {
        QString caption; // empty for a separator
        bool enabled;
    };
    const Entry expected[] = {
        {QMdiSubWindow::tr("&Restore"), false}, {QMdiSubWindow::tr("&Move"), true},
        {QMdiSubWindow::tr("&Size"), false},    {QMdiSubWindow::tr("Mi&nimize"), true},
        {QMdiSubWindow::tr("Ma&ximize"), true}, {"", true},
        {QMdiSubWindow::tr("&Close"), true},
    };
    std::vector<const QAction*> shown;
    for (const QAction* a : child->systemMenu()->actions())
        if (a->isVisible())
            shown.push_back(a);
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        EXPECT_EQ(shown[i]->text(), expected[i].caption);
        EXPECT_EQ(shown[i]->isSeparator(), expected[i].caption.isEmpty());
        EXPECT_EQ(shown[i]->isEnabled(), expected[i].enabled);
    }
}

// A 2 x 2 map of height 30 is 72 pixels wide, a 1 x 1 map 48, a map of hex height 1 has no
// picture at all.
TEST_F(ChildFormTest, NarrowMapKeepsItsCaptionBarWithThePictureAtTheTopLeftAndPressesBesideItDoNothing)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        QSize picture;
    };
    const Case cases[] = {{"2", "2", "30", {72, 105}}, {"1", "1", "30", {48, 75}}, {"10", "10", "1", {0, 0}}};
    press(MainForm->Vez);
    misto_answer = mrOk;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        TChildForm* child = open(c.rows, c.columns, c.hex);
        ASSERT_TRUE(child);
        QCoreApplication::processEvents();
        const CaptionBar bar = CaptionBarOf(child);
        EXPECT_LT(bar.icon.right(), bar.buttons_left);
        EXPECT_LE(bar.label.left() + bar.text_width, bar.buttons_left) << "the whole caption shows";
        EXPECT_GT(child->contentsRect().width(), c.picture.width());

        QWidget* client = child->ScrollBox->viewport();
        EXPECT_EQ(client->size(), child->contentsRect().size()) << "no scroll bars";
        EXPECT_EQ(child->Image->geometry(), QRect(QPoint(0, 0), c.picture));
        // Pressed as a person does, through the window under the pointer.
        const auto click = [&](QPoint in_client) {
            const QPoint at = MainForm->mapFromGlobal(client->mapToGlobal(in_client));
            QTest::mouseClick(MainForm->windowHandle(), Qt::LeftButton, {}, at);
        };
        click({client->width() - 2, client->height() / 2});
        EXPECT_FALSE(child->mapa->mista.prvni_objekt()) << "beside the picture";
        EXPECT_EQ(client->childAt(client->width() - 2, client->height() / 2), nullptr);
        if (!c.picture.isEmpty()) {
            click({c.picture.width() / 2, c.picture.height() / 2});
            EXPECT_TRUE(child->mapa->mista.prvni_objekt()) << "on the picture";
        }
        EXPECT_TRUE(messages.empty());
    }
    // A picture wider than its caption needs is the client area exactly.
    TChildForm* wide = open();
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->contentsRect().size(), QSize(264, 345));
}

// The main window's area is too low for a map of 20 rows: maximised, its last row is out of view.
TEST_F(ChildFormTest, MaximisedMapShowsScrollBarsOfItsOwnAndScrollsToItsLastRow)
{
    TChildForm* child = open("20", "10", "30");
    ASSERT_TRUE(child);
    QScrollArea* box = child->ScrollBox;
    QScrollBar* down = box->verticalScrollBar();
    child->showMaximized();
    QCoreApplication::processEvents();
    const int height = child->Image->GetBitmap()->GetHeight();
    ASSERT_LT(box->viewport()->height(), height);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << "the whole width fits";
    const QPoint last_row(150, height - 5);
    const auto in_view = [&](QPoint p) { return box->viewport()->rect().contains(child->Image->mapTo(box->viewport(), p)); };
    EXPECT_FALSE(in_view(last_row));

    // The wheel steps as over the main window's area.
    QWheelEvent notch(QPointF(20, 20), box->viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &notch);
    EXPECT_EQ(down->value(), QApplication::wheelScrollLines() * TScrollBar::Line);
    EXPECT_EQ(down->pageStep(), box->viewport()->height());

    down->setValue(down->maximum());
    ASSERT_TRUE(in_view(last_row));
    press(MainForm->Vez);
    misto_answer = mrOk;
    QTest::mouseClick(child->Image, Qt::LeftButton, {}, last_row);
    ASSERT_TRUE(child->mapa->mista.prvni_objekt());
    EXPECT_EQ(child->mapa->mista.prvni_objekt()->stred.y, last_row.y());

    child->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(down->isVisible()) << "at its own size the whole picture shows";
}

TEST_F(ChildFormTest, ZavriClosesTheActiveWindowWhicheverItIs)
{
    TChildForm* windows[] = {open(), open(), open()};
    ASSERT_TRUE(windows[0] && windows[1] && windows[2]);
    // The middle one: neither the oldest nor the newest.
    MainForm->ClientArea->setActiveSubWindow(windows[1]);
    const QPointer<TChildForm> oldest = windows[0], active = windows[1], newest = windows[2];
    MainForm->Close1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(active);
    EXPECT_TRUE(oldest);
    EXPECT_TRUE(newest);
    EXPECT_EQ(MainForm->MDIChildCount(), 2);
}

} // namespace
