/*
 * Feeds bad and borderline texts to the new-map dialog and the place dialog and checks that each
 * one is either reported once or used, with nothing left half done. The dialogs are answered by
 * callbacks that fill in fields and return a result, so a callback must be set before the action
 * that opens its dialog. Messages gather in a shared list, which is cleared before each case so
 * that exact counts can be compared. A refused map must leave no window, no menu entry and no
 * change of activation, while a refused place must leave the map's list as it was.
 */
#include "forms/scroll_bar.h"
#include "test_support/caption_checks.h"
#include "test_support/shell_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>

#include <climits>

namespace {

using ChildFormInputTest = ShellTest;

TEST_F(ChildFormInputTest, RefusedOrUnreadableFieldsOpenNoWindow)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
        Message message;
    };
    // Refusals by the map window carry the caption Upozorneni, failed conversions carry Tessark.
    // In the third case 999 columns give 999 * 24 + 24 = 24000 and 999 rows give 999 * 30 + 45 =
    // 30015, about 720 million pixels against a bound of 268435456.
    const Case cases[] = {
        {"0", "10", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"10", "-1", "30", {"Mapa musi mit aspon jeden hex na vysku i na sirku.", "Upozorneni"}},
        {"999", "999", "30", {"Mapa 24000 x 30015 bodu je prilis velka, smi mit nejvys 268435456 bodu.", "Upozorneni"}},
        // Columns are converted before rows.
        {"y", "x", "30", {"'x' neni platne cele cislo", "Tessark"}},
        {"", "10", "30", {"'' neni platne cele cislo", "Tessark"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns + " x " + c.hex);
        messages.clear();
        EXPECT_FALSE(open(c.rows, c.columns, c.hex));
        // Comparing the whole list also shows that the Abort after a refusal adds no second
        // message.
        EXPECT_EQ(messages, std::vector<Message>{c.message});
        // FormCreate throws before the window is added to the area, so there is nothing to take
        // back.
        EXPECT_EQ(MainForm->MDIChildCount(), 0);
        EXPECT_TRUE(window_entries().empty());
    }
}

// The same bad texts for every number field. The new-map dialog keeps at most three characters,
// so what reaches the map window is the text as the field holds it.
const char* const kBadInputs[]
    = {"",           "-",          "+",           "abc",         " 5", "5 ", "1.5",     "0x10",
       "2147483647", "2147483648", "-2147483648", "99999999999", "-1", "0",  "\xc5\xa1"};

// Whether the text is a whole number in the range of int, the only texts a field may convert.
bool converts(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    // The pattern refuses spaces, points and hexadecimal forms whatever toLongLong makes of them.
    // The range check is still needed: 2147483648 fits a qlonglong but is one above INT_MAX.
    return QRegularExpression("^[+-]?[0-9]+$").match(text).hasMatch() && ok && v >= INT_MIN && v <= INT_MAX;
}

TEST_F(ChildFormInputTest, EveryBadTextInRowsOrColumnsIsReportedOrRefusedAndNoWindowLacksItsMap)
{
    for (const bool rows : {true, false}) {
        for (const char* input : kBadInputs) {
            SCOPED_TRACE(std::string(rows ? "rows " : "columns ") + "'" + input + "'");
            messages.clear();
            // Taken afresh for each text, because windows opened by earlier texts stay open.
            const int before = MainForm->MDIChildCount();
            QString held;
            mapa_answer = [&] {
                (rows ? MapaDlg->VyskaEdit : MapaDlg->SirkaEdit)->setText(QString::fromUtf8(input));
                // Read back after setText because the field may hold less than it was given:
                // 99999999999 becomes 999, which is a valid count, and -2147483648 becomes -21,
                // which is refused as below 1.
                held = (rows ? MapaDlg->VyskaEdit : MapaDlg->SirkaEdit)->text();
                return mrOk;
            };
            MainForm->New1->trigger();
            ASSERT_LE(held.size(), 3);
            // Three outcomes are possible: text that is no number is reported by the conversion, a
            // number below 1 is refused by FormCreate, and anything else opens one window.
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
            // Runs after failures too, so a window left behind without its map would be found at
            // once.
            for (QMdiSubWindow* w : MainForm->ClientArea->subWindowList())
                ASSERT_TRUE(static_cast<TChildForm*>(w)->mapa);
        }
    }
}

TEST_F(ChildFormInputTest, EveryBadHexHeightIsReplacedByTheDefaultOrOpensItsMap)
{
    for (const char* input : kBadInputs) {
        SCOPED_TRACE(std::string("'") + input + "'");
        messages.clear();
        QString held;
        mapa_answer = [&] {
            MapaDlg->HexEdit->setText(QString::fromUtf8(input));
            // Read straight after setText, so expecting 30 below means that the default must be in
            // the field by then, not only once the dialog is accepted.
            held = MapaDlg->HexEdit->text();
            return mrOk;
        };
        TChildForm* child = open_as_answered();
        ASSERT_TRUE(child);
        ASSERT_TRUE(child->mapa);
        const QString typed = QString::fromUtf8(input).left(3);
        // Stricter than converts, since a sign is not allowed here: -1 is a whole number but still
        // has to give way to the default.
        const bool digits = !typed.isEmpty() && typed.count(QRegularExpression("[0-9]")) == typed.size();
        if (digits) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(held, typed);
            // An odd height is rounded down to even, so 999 becomes 998 and 5 would become 4. The
            // text 0 is accepted and gives hexes of height 0.
            EXPECT_EQ(child->mapa->hexy.prvni_objekt()->vyska, typed.toInt() / 2 * 2);
        } else {
            EXPECT_EQ(messages,
                      (std::vector<Message>{{"Spatne zadani! Pouziji prednastavenou hodnotu.", "Upozorneni"}}));
            EXPECT_EQ(held, "30");
            EXPECT_EQ(child->mapa->hexy.prvni_objekt()->vyska, 30);
        }
        // Closing destroys the window with its map, so the large maps among these cases do not
        // pile up.
        child->close();
    }
}

TEST_F(ChildFormInputTest, EveryBadTextInAPlaceFieldIsReportedAndNeitherAddsNorLosesAPlace)
{
    TChildForm* child = open("10", "10", "30");
    ASSERT_TRUE(child);
    mapa_t& mapa = *child->mapa;
    // Every case starts from one place, which a press at (60, 60) selects.
    auto one_place = [&] {
        // The selection refers to a place in the list, so it is dropped before the places are
        // deleted.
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
    // Hides the press that the other tests use for tool buttons, which is why the tool is set
    // directly through aktivni_nastroj in this test.
    auto press = [&](int x, int y) { QTest::mouseClick(child->Image, Qt::LeftButton, {}, QPoint(x, y)); };

    QLineEdit* const fields[] = {MistoDlg->VyskaEdit, MistoDlg->SirkaEdit, MistoDlg->MezeraEdit};
    for (QLineEdit* field : fields) {
        for (const char* input : kBadInputs) {
            SCOPED_TRACE(std::string(field == fields[0]       ? "height"
                                         : field == fields[1] ? "width"
                                                              : "gap")
                         + " '" + input + "'");
            TForm::ModalAnswer = [&](TForm& form) {
                // The callback is asked for every modal form, so any form but the place dialog is
                // cancelled.
                if (&form != MistoDlg)
                    return mrCancel;
                MistoDlg->PopisekCheckBox->setChecked(true);
                field->setText(QString::fromUtf8(input));
                return mrOk;
            };
            // Judged on the whole input, not on three characters as in the new-map dialog:
            // 2147483647 must be accepted here and 2147483648 reported. Zero and negative numbers
            // convert as well and count as accepted.
            const bool ok = converts(QString::fromUtf8(input));
            const Message report{String("'") + input + "' neni platne cele cislo", "Tessark"};

            one_place();
            messages.clear();
            aktivni_nastroj = 4;
            // Well away from the place at (60, 60), which is 20 x 20, so the press adds a place
            // and cannot concern the old one.
            press(150, 150);
            EXPECT_EQ(count(), ok ? 2 : 1);
            EXPECT_EQ(messages, ok ? std::vector<Message>{} : std::vector<Message>{report});

            // Editing the place: select it, then press inside it again.
            one_place();
            messages.clear();
            misto_t* oldest = mapa.mista.prvni_objekt();
            aktivni_nastroj = 1;
            press(60, 60);
            // Only a press inside the selected place edits it, so without this selection the
            // second press would test something else.
            ASSERT_EQ(mapa.vybrane_misto.objekt(), oldest);
            press(60, 60);
            EXPECT_EQ(count(), 1);
            // After a successful edit just the count is checked, so the place may be a new object.
            // After a failed one it must be the very same object.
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

TEST_F(ChildFormInputTest, FailedOpeningLeavesTheActiveWindowTheCountAndTheMenuAsTheyWere)
{
    TChildForm* older = open();
    TChildForm* newer = open();
    ASSERT_TRUE(older && newer);
    struct Case {
        const char* rows;
        const char* columns;
        const char* hex;
    };
    // Two cases fail in conversion and two are refused afterwards, so both ways out of FormCreate
    // are covered.
    const Case cases[] = {{"x", "10", "30"}, {"10", "x", "30"}, {"0", "10", "30"}, {"999", "999", "30"}};
    QMdiArea* area = MainForm->ClientArea;
    // Taking the older window as well shows that the active window is really kept, and not merely
    // the last one opened.
    for (TChildForm* active : {newer, older}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(active->windowTitle().toStdString() + " active; " + c.rows + " x " + c.columns + " x "
                         + c.hex);
            area->setActiveSubWindow(active);
            // Recorded after the activation, which itself raises the window and so changes the
            // stacking order.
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

} // namespace
