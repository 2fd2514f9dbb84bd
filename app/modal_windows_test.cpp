#include "forms/modal_windows.h"

#include "app/startup.h"
#include "dialogs/hex_dlg.h"
#include "dialogs/mapa_dlg.h"
#include "dialogs/misto_dlg.h"
#include "dialogs/popisek_dlg.h"
#include "forms/access_keys.h"
#include "forms/application.h"
#include "forms/color_dialog.h"
#include "forms/font_dialog.h"
#include "forms/save_picture_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Qt's own modal windows as the program opens them over its window `owner`.
struct QtWindow {
    const char* name;
    std::function<void(QWidget* owner)> open;
};

const std::vector<QtWindow> qt_windows = {
    {"message box", [](QWidget*) { Application->MessageBox("Mapa neni", "Upozorneni"); }},
    {"save dialog",
     [](QWidget* owner) {
         TSavePictureDialog d;
         d.Parent = owner;
         d.Execute();
     }},
    {"colour chooser",
     [](QWidget* owner) {
         TColorDialog d;
         d.Parent = owner;
         d.Execute();
     }},
    {"font chooser",
     [](QWidget* owner) {
         TFontDialog d;
         d.Parent = owner;
         d.Execute();
     }},
};

// Plays the user of the modal window once it is on screen; the window is then closed as Cancel
// or Escape closes it.
void when_shown(const std::function<void(QDialog*)>& act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::qWait(20);
        act(shown);
        shown->reject();
    });
    poll->start();
}

// The program's main window, with the keyboard in an edit as it would be in a map.
struct Owner : ::testing::Test {
    QMainWindow owner;
    QLineEdit* edit = new QLineEdit(&owner);

    void SetUp() override
    {
        owner.setCentralWidget(edit);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        edit->setFocus();
    }
};

using QtModalWindows = Owner;

// A window manager minimises the owner of a modal window with it; left so, the program would
// take no input at all.
TEST_F(QtModalWindows, MinimisedComeBackAtOnceWithTheirOwner)
{
    for (const QtWindow& w : qt_windows) {
        SCOPED_TRACE(w.name);
        bool back = false;
        when_shown([&](QDialog* shown) {
            owner.setWindowState(Qt::WindowMinimized);
            shown->setWindowState(Qt::WindowMinimized);
            QTest::qWait(50);
            back = shown->isVisible() && !shown->isMinimized() && !owner.isMinimized();
        });
        w.open(&owner);
        EXPECT_TRUE(back);
        EXPECT_FALSE(owner.isMinimized());
    }
}

TEST_F(QtModalWindows, WhenClosedGiveTheKeyboardBackToTheWindowActiveBefore)
{
    for (const QtWindow& w : qt_windows) {
        SCOPED_TRACE(w.name);
        bool had_it = false;
        when_shown([&](QDialog* shown) { had_it = QApplication::activeWindow() == shown; });
        w.open(&owner);
        EXPECT_TRUE(had_it);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 500));
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

// As a press between two cells offers the second cell's colour right after the first is
// cancelled: the second window opens while the keyboard is still on its way back.
TEST_F(QtModalWindows, OneOpenedAsAnotherClosesGivesTheKeyboardBackToTheWindowActiveBeforeBoth)
{
    for (const QtWindow& w : qt_windows) {
        SCOPED_TRACE(w.name);
        bool second_had_it = false;
        when_shown([](QDialog*) {});
        w.open(&owner);
        when_shown([&](QDialog* shown) { second_had_it = QApplication::activeWindow() == shown; });
        w.open(&owner);
        EXPECT_TRUE(second_had_it);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, 500));
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

// Alt with a letter goes to the first control that has it: a second one could never be reached.
TEST_F(Owner, AccessKeysAreUniqueInEveryWindowTheProgramShowsInCzech)
{
    const QLocale before;
    std::unique_ptr<QTranslator> czech(LoadQtCatalogue());
    ASSERT_TRUE(czech);
    CreateForms();
    const auto expect_unique = [](const QWidget* window) {
        const QList<QChar> keys = AccessKeys(window);
        for (qsizetype i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys.indexOf(keys[i]), i) << "Alt+" << keys[i].toLatin1() << " twice";
        return keys.size();
    };
    for (const QtWindow& w : qt_windows) {
        SCOPED_TRACE(w.name);
        when_shown([&](QDialog* shown) { expect_unique(shown); });
        w.open(&owner);
    }
    for (TForm* form : std::vector<TForm*>{MapaDlg, MistoDlg, HexDlg, PopisekDlg}) {
        SCOPED_TRACE(form->metaObject()->className());
        TForm::ModalAnswer = [&](TForm& f) {
            f.show();
            expect_unique(&f);
            return mrCancel;
        };
        form->ShowModal();
    }
    TForm::ModalAnswer = nullptr;
    DestroyForms();
    czech.reset();
    QLocale::setDefault(before);
}

// Qt's colour chooser in Czech gives H to "Hodnota" and "HTML" and Z to "Zelena" and to the
// button that takes a colour from the screen.
TEST(AccessKeys, AClashingControlTakesAnotherLetterOfItsCaptionThatNoneHas)
{
    QDialog window;
    QLineEdit target;
    const auto label = [&](const char* caption) {
        auto* l = new QLabel(caption, &window);
        l->setBuddy(&target);
        return l;
    };
    QLabel* hodnota = label("&Hodnota:");
    QLabel* html = label("&HTML:");
    QLabel* hue = label("&Odstin:");
    auto* zelena = new QPushButton("&Zelena", &window);
    auto* zvolit = new QPushButton("&Zvolit barvu obrazovky", &window);
    auto* plain = new QPushButton("A && B", &window);
    auto* crowded = new QPushButton("&OHZ", &window);
    MakeAccessKeysUnique(&window);
    EXPECT_EQ(hodnota->text(), "&Hodnota:");
    EXPECT_EQ(html->text(), "H&TML:");
    EXPECT_EQ(hue->text(), "&Odstin:");
    EXPECT_EQ(zelena->text(), "&Zelena");
    EXPECT_EQ(zvolit->text(), "Z&volit barvu obrazovky");
    EXPECT_EQ(plain->text(), "A && B");
    // No letter of it is free: it keeps its caption and has no key.
    EXPECT_EQ(crowded->text(), "OHZ");
}

} // namespace
