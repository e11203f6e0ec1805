/*
 * Drives the components of a demo form with Qt mouse, key and accessibility events and checks
 * their state, their pixels and the handlers they call. The form's handlers append to heard and
 * its list drawing to drawnColors, so a test clears these before a step it wants to observe alone.
 * Several tests create a second form and leave it unshown at first, to check that what is set
 * before a view exists reaches the view later.
 */
#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/system/handles.h"
#include "tests/platform/components/demo_form.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform;

namespace {

using Heard = std::vector<std::string>;

// The selected row's light blue and the window's white, as a user sees them.
const QColor Selection(0xD0, 0xEB, 0xFF);
const QColor Window(0xFF, 0xFF, 0xFF);

// Gives each test its own application object and a demo form already shown. The device screen is
// made the active window because keyboard focus, and so the key tests, depend on it.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        app.CreateForm(form);
        form->Show();
        QApplication::setActiveWindow(DeviceScreen::Instance());
    }

    // Grabbing paints the viewport, so this also runs the owner drawing and fills drawnColors.
    // Some callers want only that effect.
    QImage GrabbedList() const { return form->ListBox1->List()->viewport()->grab().toImage(); }

    TApplication app;
    TDemoForm* form = nullptr;
};

TEST_F(ControlsTest, OwnerDrawnItemsArriveWithTheSelectionOrWindowColours) {
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    form->ListBox1->SetItemIndex(1);
    const QImage list = GrabbedList();

    // One drawing per entry is expected, in list order. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(form->drawnColors.size(), 3u);
    EXPECT_EQ(form->drawnColors[0], std::make_pair(clWindow, clWindowText));
    EXPECT_EQ(form->drawnColors[1], std::make_pair(clHighlight, clHighlightText));
    EXPECT_EQ(form->drawnColors[2], std::make_pair(clWindow, clWindowText));

    // Entries are 40 pixels high, so entry 0 covers rows 0 to 39, entry 1 rows 40 to 79 and entry
    // 2 rows 80 to 119. Rows 20, 60 and 100 are the middles of the three.
    const int right = list.width() - 2;
    EXPECT_EQ(list.pixelColor(right, 0), QColor(Qt::black)) << "top line of entry 0";
    EXPECT_EQ(list.pixelColor(right, 1), QColor(Qt::black));
    EXPECT_EQ(list.pixelColor(right, 20), Window);
    EXPECT_EQ(list.pixelColor(right, 40), QColor(Qt::black)) << "top line of entry 1";
    EXPECT_EQ(list.pixelColor(right, 60), Selection);
    EXPECT_EQ(list.pixelColor(right, 100), Window);
}

TEST_F(ControlsTest, ReplacingAnEntryKeepsTheSelectionAndRedrawsIt) {
    form->ListBox1->SetItemIndex(1);
    // Paints the list once so that, after the clear, only drawings made since the replacement are
    // recorded.
    GrabbedList();
    form->drawnColors.clear();
    form->ListBox1->Items()->SetStrings(1, "n. 0.5 Vino");
    QApplication::processEvents();
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    EXPECT_EQ(form->ListBox1->Items()->Strings(1), "n. 0.5 Vino");
    ASSERT_GE(form->drawnColors.size(), 2u) << "the replaced entry is drawn again";
    EXPECT_EQ(form->drawnColors[1].first, clHighlight);

    // Taking the focus must not move the selection either.
    form->ListBox1->SetFocus();
    EXPECT_EQ(form->ListBox1->ItemIndex(), 1);
    // The list has entries 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(form->ListBox1->Items()->SetStrings(3, "x"), std::out_of_range);
}

TEST_F(ControlsTest, FocusOnAListWithoutSelectionSelectsNothing) {
    // A Qt item view may make its first item current when it gains the focus. That must not show
    // as a selection.
    form->ListBox1->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    // Row 100 lies in entry 2, which covers rows 80 to 119.
    QTest::mouseClick(form->ListBox1->List()->viewport(), Qt::LeftButton, {}, QPoint(60, 100));
    EXPECT_EQ(form->ListBox1->ItemIndex(), 2);
}

// One way of bringing the list view into being: how labels the failures, and make performs the
// step on a form not yet shown.
struct ListMaking {
    const char* how;
    std::function<void(TDemoForm*)> make;
};

// A list on a form never shown answers for its entries and selection without a list view, and the view
// made later, however it comes to be made, shows exactly those entries, that selection and the style.
TEST_F(ControlsTest, AListOnAFormNeverShownKeepsItsEntriesAndSelectionForItsListViewMadeLater) {
    const ListMaking ways[] = {
        {"shown with its form", [](TDemoForm* demo) { demo->Show(); }},
        {"asked for", [](TDemoForm* demo) { demo->ListBox1->List(); }},
        {"looked into by an accessibility client",
         [](TDemoForm* demo) { QAccessible::queryAccessibleInterface(demo->ListBox1)->childCount(); }},
    };
    for (const ListMaking& way : ways) {
        SCOPED_TRACE(way.how);
        TDemoForm* later = nullptr;
        app.CreateForm(later);
        TListBox* list = later->ListBox1;
        // Colour and accessible name are set while there is no view to hold them, and are looked
        // for on the view further down.
        list->SetColor(clYellow);
        list->SetAccessibleName("bevande");
        EXPECT_EQ(list->Items()->Count(), 3);
        EXPECT_EQ(list->Items()->Strings(1), "n. 0 Vino");
        EXPECT_EQ(list->ItemIndex(), -1);
        // An index past the end is ignored rather than reported, unlike Strings and SetStrings,
        // which throw.
        list->SetItemIndex(3);
        EXPECT_EQ(list->ItemIndex(), -1) << "no entry 3";
        list->SetItemIndex(1);
        list->Items()->SetStrings(1, "n. 0.5 Vino");
        // Add returns the new entry's index. With four entries the valid indices are 0 to 3, which
        // is why 4 throws below.
        EXPECT_EQ(list->Items()->Add("n. 0 Amaro"), 3);
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(list->Items()->Strings(1), "n. 0.5 Vino");
        EXPECT_THROW(list->Items()->Strings(4), std::out_of_range);
        EXPECT_THROW(list->Items()->SetStrings(-1, "x"), std::out_of_range);
        // Looks with findChild because List() would itself make the view. It comes after all the
        // calls above to prove that none of them needed one.
        ASSERT_EQ(list->findChild<QListWidget*>(), nullptr) << "no list view before it is needed";

        way.make(later);
        QListWidget* view = list->findChild<QListWidget*>();
        ASSERT_NE(view, nullptr);
        // List() must return the view already made, not a second one.
        EXPECT_EQ(view, list->List());
        std::vector<std::string> shown;
        for (int i = 0; i < view->count(); ++i) {
            shown.push_back(view->item(i)->text().toStdString());
        }
        EXPECT_EQ(shown,
                  (std::vector<std::string>{"n. 0 Birra", "n. 0.5 Vino", "n. 0 Grappa", "n. 0 Amaro"}));
        ASSERT_EQ(view->selectedItems().size(), 1);
        EXPECT_EQ(view->row(view->selectedItems().front()), 1);
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(view->accessibleName().toStdString(), "bevande");
        EXPECT_EQ(view->visualItemRect(view->item(2)).height(), 40);
        EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        const QImage drawn = view->viewport()->grab().toImage();
        // Row 20 is in entry 0 and shows the list's own colour. Row 60 is in the selected entry 1,
        // where the selection colour replaces it.
        EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, 20), QColor(Qt::yellow));
        EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, 60), Selection);
    }
}

TEST_F(ControlsTest, AListClearedBeforeItsListViewIsMadeHasNoSelection) {
    TDemoForm* later = nullptr;
    app.CreateForm(later);
    TListBox* list = later->ListBox1;
    list->SetItemIndex(2);
    // Clearing drops the selection for good: the entry added afterwards must not inherit it,
    // either now or when the view is made.
    list->Items()->Clear();
    EXPECT_EQ(list->Items()->Count(), 0);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Items()->Add("n. 0 Birra");
    EXPECT_EQ(list->ItemIndex(), -1);
    later->Show();
    EXPECT_EQ(list->List()->count(), 1);
    EXPECT_TRUE(list->List()->selectedItems().isEmpty());
}

// The up-down's keys reach the list view of an associate set before the view was made, and leave the
// one it was associated with before.
TEST_F(ControlsTest, PlusAndMinusClickTheArrowsOfAnAssociateWhoseListIsMadeLater) {
    TDemoForm* later = nullptr;
    app.CreateForm(later);
    later->UpDown1->SetAssociate(later->Edit1);
    // The second call replaces the first, so the edit must lose the plus and minus keys and the
    // list must gain them.
    later->UpDown1->SetAssociate(later->ListBox1);
    EXPECT_EQ(later->ListBox1->findChild<QListWidget*>(), nullptr) << "associating makes no list view";
    later->Show();
    QListWidget* view = later->ListBox1->List();
    later->ListBox1->SetFocus();
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_Minus, Qt::KeypadModifier);
    // The last argument marks the event as an automatic repeat, as sent while a key is held down.
    // It must click the arrow again.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"), true);
    QApplication::sendEvent(view, &repeated);
    // Here the plus is an ordinary character: it is added to the text, and no fourth click is
    // heard.
    QTest::keyClick(later->Edit1->Editor(), Qt::Key_Plus);
    EXPECT_EQ(later->heard, (Heard{"UpDown1Click next", "UpDown1Click prev", "UpDown1Click next"}));
    EXPECT_EQ(later->Edit1->Text(), "75+") << "the edit is no longer the associate";
}

TEST_F(ControlsTest, TheTrackBarReportsOnlyChangesMadeByTheUser) {
    TTrackBar* bar = form->TrackBar1;
    // Positions set by the program are brought into the range 0 to 150, so 200 becomes 150 and -4
    // becomes 0, and neither is reported.
    bar->SetPosition(200);
    EXPECT_EQ(bar->Position(), 150);
    bar->SetPosition(-4);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(form->heard.empty());

    bar->SetFocus();
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(form->heard, (Heard{"TrackBar1Change 1"})) << "down moves away from the minimum at the top";
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->Position(), 150);

    bar->SetPosition(0);
    form->heard.clear();
    // Clicks four pixels above the bottom of the bar. One click must give one report, however far
    // the position moves.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    EXPECT_GT(bar->Position(), 0) << "the groove's lower end is towards the maximum";
    ASSERT_EQ(form->heard.size(), 1u);
}

TEST_F(ControlsTest, TheUpDownTellsWhichArrowWasClickedAlsoAtTheEndsOfItsRange) {
    TUpDown* arrows = form->UpDown1;
    // The height of 55 does not halve evenly, so the lower arrow gets the extra pixel: rows 0 to
    // 26 are next and rows 27 to 54 are prev.
    EXPECT_EQ(arrows->Button(btNext)->geometry(), QRect(0, 0, 48, 27));
    EXPECT_EQ(arrows->Button(btPrev)->geometry(), QRect(0, 27, 48, 28));

    // Finds the arrow under a point of the whole control and clicks it there in the arrow's own
    // coordinates. A failed assertion leaves only the lambda, so the test goes on with the next
    // click.
    const auto clickAt = [arrows](QPoint at) {
        QWidget* arrow = arrows->childAt(at);
        ASSERT_NE(arrow, nullptr);
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->mapFrom(arrows, at));
    };
    clickAt(QPoint(24, 5));
    clickAt(QPoint(24, 50));
    // Row 30 is just below the boundary at 27, so this click belongs to the lower arrow.
    clickAt(QPoint(24, 30));
    EXPECT_EQ(form->heard, (Heard{"UpDown1Click next", "UpDown1Click prev", "UpDown1Click prev"}));
    EXPECT_EQ(arrows->Position(), 0) << "stays within its range while every click is heard";

    // At the upper end a click on next is still heard, but the position stays at 100.
    arrows->SetPosition(100);
    form->heard.clear();
    arrows->Button(btNext)->click();
    EXPECT_EQ(form->heard, (Heard{"UpDown1Click next"}));
    EXPECT_EQ(arrows->Position(), 100);
}

TEST_F(ControlsTest, HoldingAnArrowRepeatsTheClick) {
    QToolButton* next = form->UpDown1->Button(btNext);
    EXPECT_TRUE(next->autoRepeat());
    QTest::mousePress(next, Qt::LeftButton, {}, QPoint(10, 10));
    // Waits for the initial delay and four repeats but asks for only three clicks below, which
    // leaves room for late timers.
    QTest::qWait(next->autoRepeatDelay() + 4 * next->autoRepeatInterval());
    QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_GE(form->heard.size(), 3u);
    for (const std::string& click : form->heard) {
        EXPECT_EQ(click, "UpDown1Click next");
    }
}

TEST_F(ControlsTest, APictureButtonHearsDownClickUpAndTheKeyboard) {
    TImage* image = form->Image1;
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(10, 10));
    // The click is heard before the button's release, an order that handlers may rely on.
    EXPECT_EQ(form->heard, (Heard{"Image1MouseDown", "Image1Click", "Image1MouseUp"}));

    form->heard.clear();
    EXPECT_TRUE(image->focusPolicy() & Qt::TabFocus);
    image->SetFocus();
    // Space and Return each give a click alone, without the down and up that a mouse press brings.
    QTest::keyClick(image, Qt::Key_Space);
    QTest::keyClick(image, Qt::Key_Return);
    EXPECT_EQ(form->heard, (Heard{"Image1Click", "Image1Click"}));
}

TEST_F(ControlsTest, APictureShowsItsBitmapAndReleasesTheOneItReplaces) {
    TImage* image = form->Image1;
    // Pressing shows the red bitmap and releasing the blue one, so each round replaces the picture
    // twice. Bitmaps that were not released would pile up over so many rounds.
    for (int press = 0; press < 10000; ++press) {
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(5, 5));
    }
    EXPECT_EQ(image->grab().toImage().pixelColor(20, 20), QColor(Qt::blue));
    // The button is left pressed here, so the red bitmap stays for the checks that follow.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(image->grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    // Pixel 45 lies outside the 38 pixel bitmap and shows the window colour. Once stretching is
    // on, the bitmap reaches it.
    EXPECT_EQ(image->grab().toImage().pixelColor(45, 45), image->palette().color(QPalette::Window))
        << "a 38 x 38 bitmap is drawn at its own size";

    image->SetStretch(true);
    EXPECT_EQ(image->grab().toImage().pixelColor(45, 45), QColor(Qt::red));
}

TEST_F(ControlsTest, TheMessageBoxHasOneOkButtonAndATestCanAnswerIt) {
    std::string shownText;
    int buttons = 0;
    // ShowMessage does not return until the box is answered, so the answer is scheduled first and
    // runs in the box's own event loop. The captured locals are still alive then, because the call
    // has not returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text().toStdString();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessage("EConvertError error raised, with message : \"abc\" is an invalid integer");
    EXPECT_EQ(shownText, "EConvertError error raised, with message : \"abc\" is an invalid integer");
    EXPECT_EQ(buttons, 1);
}

TEST_F(ControlsTest, AMemosTextIsItsLinesJoinedByCrLf) {
    TMemo* memo = form->Memo1;
    // The text includes an empty line and a trailing space, both of which must survive. Its three
    // line breaks make four blocks in the editor.
    memo->SetText("Bevometro 2.0\r\nLa presente\r\n\r\nfine ");
    EXPECT_EQ(memo->Text(), "Bevometro 2.0\r\nLa presente\r\n\r\nfine ");
    QPlainTextEdit* editor = memo->Editor();
    EXPECT_EQ(editor->blockCount(), 4);
    memo->SetFocus();
    QTest::keyClicks(editor, "xyz");
    EXPECT_EQ(memo->Text(), "Bevometro 2.0\r\nLa presente\r\n\r\nfine ") << "read-only";

    memo->SetScrollBars(ssVertical);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Automatic scroll bars appear only when needed, whereas ssVertical keeps the vertical one on
    // and the horizontal one off.
    memo->SetScrollBars(ssAutoBoth);
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(editor->viewport()->grab().toImage().pixelColor(editor->viewport()->width() - 2, 2),
              QColor(236, 255, 255));
}

TEST_F(ControlsTest, AMemoOnAHiddenFormKeepsItsTextUntilShown) {
    TMemo* memo = form->Memo1;
    form->Hide();
    // The first break is a lone LF and the second a CR LF. Text() gives both back as CR LF even
    // while the form is hidden, and the editor holds plain LF once shown.
    memo->SetText("Bevometro 2.0\nLa presente\r\nfine");
    EXPECT_EQ(memo->Text(), "Bevometro 2.0\r\nLa presente\r\nfine");
    form->Show();
    EXPECT_EQ(memo->Editor()->toPlainText().toStdString(), "Bevometro 2.0\nLa presente\nfine");
    EXPECT_EQ(memo->Text(), "Bevometro 2.0\r\nLa presente\r\nfine");
    memo->SetText("dopo");
    EXPECT_EQ(memo->Editor()->toPlainText().toStdString(), "dopo") << "a shown memo takes its text at once";
}

TEST_F(ControlsTest, AnEditReportsChangesAndKeepsItsTextAlikeWhetherItsFormWasShownOrNot) {
    TDemoForm* later = nullptr;
    app.CreateForm(later);
    // 32767 is the default maximum length of a Qt line edit. The 40000 characters set below are
    // cut to it, on the form never shown as well.
    const std::string longest(32767, '9');
    for (TDemoForm* demo : {form, later}) {
        SCOPED_TRACE(demo == form ? "shown" : "never shown");
        int changes = 0;
        demo->Edit1->OnChange = [&changes](TObject*) { ++changes; };
        demo->Edit1->SetText("80");
        demo->Edit1->SetText("80");
        EXPECT_EQ(demo->Edit1->Text(), "80");
        demo->Edit1->SetText(std::string(40000, '9'));
        // Of the three calls, the first and the third change the text and the second repeats it,
        // hence 2.
        EXPECT_EQ(changes, 2) << "setting the same text again is no change";
        EXPECT_EQ(demo->Edit1->Text(), longest);
        // The handler refers to a local of this loop, so it is removed before that variable goes
        // out of scope. Otherwise a later change, such as one made when the form is shown, could
        // call it.
        demo->Edit1->OnChange = nullptr;
    }
    later->Show();
    EXPECT_EQ(later->Edit1->Editor()->text().toStdString(), longest);
}

TEST_F(ControlsTest, RadioButtonsInAGroupBoxExcludeEachOther) {
    EXPECT_TRUE(form->RadioButton1->Checked());
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(form->RadioButton2->Checked());
    EXPECT_FALSE(form->RadioButton1->Checked());
    form->RadioButton1->SetChecked(true);
    EXPECT_FALSE(form->RadioButton2->Checked());
    // Qt does not let the checked button of an exclusive group be unchecked directly, yet here it
    // must work and leave neither button checked.
    form->RadioButton1->SetChecked(false);
    EXPECT_FALSE(form->RadioButton1->Checked());
    EXPECT_FALSE(form->RadioButton2->Checked());
}

TEST_F(ControlsTest, ALabelDrawsItsOwnFontAndBackground) {
    TLabel* label = form->Label1;
    EXPECT_EQ(label->font().family().toStdString(), "DejaVu Sans Condensed");
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_TRUE(label->font().bold());
    // A negative height gives the size of the characters in pixels, so -12 corresponds to the
    // pixel size of 12 above.
    EXPECT_EQ(label->Font()->Height(), -12);
    const QImage drawn = label->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(0x80, 0x80, 0x80));
    // Smoothed edges mix text and background colours, so the search covers the whole label for one
    // pure white pixel and stops at the first.
    bool whiteText = false;
    for (int x = 0; x < drawn.width() && !whiteText; ++x) {
        for (int y = 0; y < drawn.height() && !whiteText; ++y) {
            whiteText = drawn.pixelColor(x, y) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(whiteText);
}

// The fixture's form is shown straight after its creation. This one is shown later by the test
// itself, and its label must still end up with its own font and white text.
TEST_F(ControlsTest, AControlOnAFormShownLaterDrawsItsOwnFont) {
    TDemoForm* later = nullptr;
    app.CreateForm(later);
    later->Show();
    TLabel* label = later->Label1;
    EXPECT_EQ(label->font().family().toStdString(), "DejaVu Sans Condensed");
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_TRUE(label->font().bold());
    const QImage drawn = label->grab().toImage();
    bool whiteText = false;
    for (int x = 0; x < drawn.width() && !whiteText; ++x) {
        for (int y = 0; y < drawn.height() && !whiteText; ++y) {
            whiteText = drawn.pixelColor(x, y) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(whiteText);
}

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(ControlsTest, ControlsExposeTheirRolesNamesAndPressActions) {
    form->Memo1->SetText("riga uno\r\nriga due");
    // kind tells which accessible text holds the expected words: the name for labels and buttons,
    // the value for editors. The memo's value has LF where its own Text() gives CR LF.
    struct Case {
        QObject* control;
        QAccessible::Role role;
        std::string text;
        QAccessible::Text kind;
    };
    const Case cases[] = {
        {form->Label1, QAccessible::StaticText, "Il tuo tasso alcolico è:", QAccessible::Name},
        {form->Image1, QAccessible::Button, "calcola", QAccessible::Name},
        {form->Edit1->Editor(), QAccessible::EditableText, "75", QAccessible::Value},
        {form->RadioButton2, QAccessible::RadioButton, "donna", QAccessible::Name},
        {form->Button1, QAccessible::Button, "reset", QAccessible::Name},
        {form->Memo1->Editor(), QAccessible::EditableText, "riga uno\nriga due", QAccessible::Value},
        {DeviceScreen::Instance()->CloseButton(), QAccessible::Button, "chiudi", QAccessible::Name},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* control = Accessible(c.control);
        ASSERT_NE(control, nullptr) << c.text;
        EXPECT_EQ(control->role(), c.role) << c.text;
        EXPECT_EQ(control->text(c.kind).toStdString(), c.text);
    }
    for (QObject* button : {static_cast<QObject*>(form->Image1),
                            static_cast<QObject*>(DeviceScreen::Instance()->CloseButton())}) {
        QAccessibleActionInterface* actions = Accessible(button)->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Every action answers at once and runs its command from the event loop.
    Accessible(form->Image1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form->heard.empty());
    // Runs the event loop until the command has been carried out. Without this wait the list of
    // calls would still be empty.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->heard.empty(); }));
    EXPECT_EQ(form->heard, (Heard{"Image1Click"}));

    QAccessibleInterface* list = Accessible(form->ListBox1->List());
    // The view may expose children other than its entries, so at least three are asked for and the
    // role picks out the entries.
    ASSERT_GE(list->childCount(), 3);
    std::vector<std::string> entries;
    for (int i = 0; i < list->childCount(); ++i) {
        if (list->child(i)->role() == QAccessible::ListItem) {
            entries.push_back(list->child(i)->text(QAccessible::Name).toStdString());
        }
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"n. 0 Birra", "n. 0 Vino", "n. 0 Grappa"}));

    QAccessibleInterface* menu = Accessible(DeviceScreen::Instance()->MenuBar());
    ASSERT_EQ(menu->childCount(), 2);
    EXPECT_EQ(menu->child(0)->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name).toStdString(), "back");
    menu->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The menu's command has not run yet: only the earlier image click is recorded until the event
    // loop turns again.
    EXPECT_EQ(form->heard, (Heard{"Image1Click"}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->heard.size() == 2; }));
    EXPECT_EQ(form->heard, (Heard{"Image1Click", "MenuItem2Click"}));
}

} // namespace
