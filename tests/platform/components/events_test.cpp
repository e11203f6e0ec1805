/*
 * Makes event handlers throw and checks that the error is reported while the program goes on. Each
 * test arms a handler, fires the event, then compares two channels: the report lines captured from
 * standard error, and the texts that BoxAnswerer read from message boxes. The EventsTest fixture
 * gives each test its own application and demo form, whereas the UnattendedEnd tests create an
 * application themselves because they run its loop to the end. The answerer has to exist before
 * the event fires, since an open modal box holds up the code that opened it.
 */
#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "tests/platform/components/demo_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Answers every message box as a user would, keeping the texts it saw.
class BoxAnswerer {
public:
    // A modal box runs an event loop of its own, so this timer keeps ticking while the code that
    // opened the box is blocked. Each tick, 5 ms apart, notes the text of the active box and then
    // clicks Ok, which lets the blocked code return. The timer is a member, so the polling ends
    // with the object.
    BoxAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Other modal widgets cast to null here and are left open.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start();
    }

    std::vector<std::string> texts;

private:
    QTimer timer_;
};

// The program's own reports among what Qt may also say on standard error.
std::vector<std::string> ReportsIn(const std::string& captured) {
    std::vector<std::string> reports;
    std::size_t start = 0;
    while (start < captured.size()) {
        const std::size_t end = captured.find('\n', start);
        // A last line without a newline is taken to the end of the text. For "x\ny" the first turn
        // yields "x" and moves start to 2; the second finds no newline, yields "y" and sets start
        // to 3, which ends the loop.
        const std::string line = captured.substr(start, end == std::string::npos ? end : end - start);
        if (line.starts_with("Bevometro: ")) {
            reports.push_back(line);
        }
        start = end == std::string::npos ? captured.size() : end + 1;
    }
    return reports;
}

class EventsTest : public testing::Test {
protected:
    // The title set here is the prefix that ReportsIn looks for. Boxes are switched on for the
    // fixture, and a test that wants none switches them off again.
    void SetUp() override {
        app.SetTitle("Bevometro");
        app.SetExceptionBoxes(true);
        app.CreateForm(form);
        form->Show();
        QApplication::setActiveWindow(DeviceScreen::Instance());
    }

    TApplication app;
    TDemoForm* form = nullptr;
};

// Arming and firing are separate steps, so that the test can start its answerer and its capture in
// between.
struct ThrowingEvent {
    const char* name;
    // Sets a handler that throws on the demo form, and returns what makes the control fire it.
    std::function<std::function<void()>(TDemoForm*)> arm;
};

template <class Event> void ThrowFrom(Event& event) {
    // The generic lambda accepts any arguments, so one template fits events of different
    // signatures. It replaces the handler that the form's constructor set, and the tests compare
    // its message word for word.
    event = [](auto&&...) { throw std::out_of_range("List index out of bounds (7)"); };
}

const ThrowingEvent ThrowingEvents[] = {
    {"Image1Click",
     [](TDemoForm* f) {
         ThrowFrom(f->Image1->OnClick);
         return [f] { QTest::mouseClick(f->Image1, Qt::LeftButton, {}, QPoint(5, 5)); };
     }},
    {"Image1MouseDown",
     [](TDemoForm* f) {
         // A simulated click is a press followed by a release, so the same trigger serves the
         // press, release and click entries; just the armed handler throws.
         ThrowFrom(f->Image1->OnMouseDown);
         return [f] { QTest::mouseClick(f->Image1, Qt::LeftButton, {}, QPoint(5, 5)); };
     }},
    {"Image1MouseUp",
     [](TDemoForm* f) {
         ThrowFrom(f->Image1->OnMouseUp);
         return [f] { QTest::mouseClick(f->Image1, Qt::LeftButton, {}, QPoint(5, 5)); };
     }},
    {"Edit1Change",
     [](TDemoForm* f) {
         ThrowFrom(f->Edit1->OnChange);
         // The text must differ from the "75" set in the form's constructor for this to be a
         // change.
         return [f] { f->Edit1->SetText("x"); };
     }},
    {"RadioButton2Click",
     [](TDemoForm* f) {
         ThrowFrom(f->RadioButton2->OnClick);
         // RadioButton1 starts out checked, so clicking the second button really changes the
         // choice.
         return [f] { f->RadioButton2->click(); };
     }},
    {"Button1Click",
     [](TDemoForm* f) {
         ThrowFrom(f->Button1->OnClick);
         return [f] { f->Button1->click(); };
     }},
    {"ListBox1Click",
     [](TDemoForm* f) {
         ThrowFrom(f->ListBox1->OnClick);
         return [f] {
             // The item's place is looked up when the event is fired, after the form has been
             // shown. visualItemRect answers in viewport coordinates, hence the click on the
             // viewport and not on the list itself.
             const QRect first = f->ListBox1->List()->visualItemRect(f->ListBox1->List()->item(0));
             QTest::mouseClick(f->ListBox1->List()->viewport(), Qt::LeftButton, {}, first.center());
         };
     }},
    {"TrackBar1Change",
     [](TDemoForm* f) {
         ThrowFrom(f->TrackBar1->OnChange);
         // The position starts at 75 of 150, so a single step has room to change it.
         return [f] { f->TrackBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd); };
     }},
    {"UpDown1Click",
     [](TDemoForm* f) {
         ThrowFrom(f->UpDown1->OnClick);
         return [f] { f->UpDown1->Button(btNext)->click(); };
     }},
    {"MenuItem1Click",
     [](TDemoForm* f) {
         ThrowFrom(f->MenuItem1->OnClick);
         return [f] { f->MenuItem1->trigger(); };
     }},
    {"FormDeactivate",
     [](TDemoForm* f) {
         ThrowFrom(f->OnDeactivate);
         // The deactivation is called directly, so no second window has to take the focus.
         return [f] { f->DoDeactivate(); };
     }},
};

// As the component library the forms are designed for does: the error is reported and the program
// goes on, so that a later close still saves the settings.
TEST_F(EventsTest, AnExceptionFromAnyEventIsReportedAndTheProgramGoesOn) {
    for (const ThrowingEvent& event : ThrowingEvents) {
        SCOPED_TRACE(event.name);
        // Each entry gets a new form, so a handler armed by an earlier entry cannot throw during
        // this one.
        TDemoForm* fresh = nullptr;
        app.CreateForm(fresh);
        fresh->Show();
        const std::function<void()> fire = event.arm(fresh);
        BoxAnswerer answerer;
        testing::internal::CaptureStderr();
        fire();
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReportsIn(reported), std::vector<std::string>{"Bevometro: List index out of bounds (7)"});
        // No events are processed between firing and this check, so the box must have been opened
        // and answered within the call to fire.
        EXPECT_EQ(answerer.texts, std::vector<std::string>{"List index out of bounds (7)"});
        EXPECT_FALSE(fresh->isHidden());
    }
}

TEST_F(EventsTest, AnExceptionOfNoStandardTypeIsReportedToo) {
    // An int is not a std::exception and has no what() to quote, so a fixed text stands in for the
    // message.
    form->Button1->OnClick = [](TObject*) { throw 42; };
    BoxAnswerer answerer;
    testing::internal::CaptureStderr();
    form->Button1->click();
    EXPECT_EQ(ReportsIn(testing::internal::GetCapturedStderr()),
              std::vector<std::string>{"Bevometro: unknown exception"});
    EXPECT_EQ(answerer.texts, std::vector<std::string>{"unknown exception"});
}

// A box opened inside a paint would paint again under it and throw again: boxes without end.
TEST_F(EventsTest, APaintHandlerThatAlwaysThrowsReportsAtOnceAndOpensOneBoxAfterThePaint) {
    // The draw handler armed in the first turn is not restored, so it is still in place when the
    // measure handler is armed. The second turn expects a single box all the same.
    const struct {
        const char* name;
        std::function<void()> arm;
    } paintEvents[] = {
        {"draw", [this] { ThrowFrom(form->ListBox1->OnDrawItem); }},
        {"measure",
         [this] {
             form->ListBox1->OnMeasureItem = [](TControl*, int, int&) { throw std::out_of_range("height"); };
         }},
    };
    for (const auto& event : paintEvents) {
        SCOPED_TRACE(event.name);
        event.arm();
        BoxAnswerer answerer;
        testing::internal::CaptureStderr();
        // The new layout asks for item heights again, and each grab paints at once without
        // returning to the event loop. A box opened during these calls would run its own loop, and
        // the answerer would then have seen it.
        form->ListBox1->List()->doItemsLayout();
        form->ListBox1->List()->viewport()->grab();
        form->ListBox1->List()->viewport()->grab();
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ReportsIn(reported).empty()) << reported;
        EXPECT_TRUE(answerer.texts.empty()) << "no box while painting";

        // Waiting runs the event loop, so a postponed box can open, and leaves time for about ten
        // ticks of the answerer.
        QTest::qWait(50);
        ASSERT_EQ(answerer.texts.size(), 1u);
        form->ListBox1->List()->viewport()->grab();
        QTest::qWait(50);
        EXPECT_EQ(answerer.texts.size(), 1u) << "the same message opens no second box";
    }
}

class TThrowingDestroyForm : public TForm {
public:
    TThrowingDestroyForm() {
        OnDestroy = [](TObject*) { throw std::runtime_error("cannot write the settings file"); };
    }
};

class TPlainForm : public TForm {};

// The session ending closes the program with no one to answer a box: an open box is closed, the
// errors of the end go to standard error only, and Run's caller learns that something was not saved.
// The program sets where reports go; none of them is then printed by the component library itself.
TEST_F(EventsTest, AReportGoesWhereTheProgramSaysAndNowhereElse) {
    std::vector<std::string> reported;
    app.OnReport = [&](const std::string& message) { reported.push_back(message); };
    app.SetExceptionBoxes(false);
    ThrowFrom(form->Button1->OnClick);
    testing::internal::CaptureStderr();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // Anything posted for later is delivered before the capture ends, so a late line on standard
    // error would be caught too.
    QApplication::processEvents();
    EXPECT_EQ(ReportsIn(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
    EXPECT_EQ(reported, std::vector<std::string>{"List index out of bounds (7)"});
}

TEST(UnattendedEnd, ClosesAnOpenBoxAndWaitsForNobody) {
    TApplication app;
    app.SetTitle("Bevometro");
    app.SetExceptionBoxes(true);
    TPlainForm* main = nullptr;
    TThrowingDestroyForm* entry = nullptr;
    app.CreateForm(main);
    app.CreateForm(entry);

    bool boxWasOpen = false;
    bool boxReturned = false;
    // The outer timer fires once Run has started its loop. The inner one must be queued before
    // ShowMessage, which does not return while the box is open; it then fires inside the box's own
    // loop, finds the box and ends the program underneath it.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            boxWasOpen = QApplication::activeModalWidget() != nullptr;
            app.TerminateUnattended();
        });
        ShowMessage("a box open when the session ends");
        boxReturned = true;
    });
    // Only a box that should not be there is answered: one that waits for a person after the end.
    std::vector<std::string> boxesAfterTheEnd;
    // This keeps a wrongly opened box from hanging the test. The check of Unattended spares the
    // first box, which the ending itself has to close.
    QTimer late;
    QObject::connect(&late, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && app.Unattended()) {
            boxesAfterTheEnd.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        }
    });
    late.start(5);

    testing::internal::CaptureStderr();
    // The capture stops right after Run returns, so the throwing OnDestroy has to be reached and
    // reported before that.
    app.Run();
    const std::string reported = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(boxWasOpen);
    EXPECT_TRUE(boxReturned);
    // The streamed front() is evaluated only when the expectation fails, which is when the vector
    // has an element.
    EXPECT_TRUE(boxesAfterTheEnd.empty()) << boxesAfterTheEnd.front();
    EXPECT_EQ(ReportsIn(reported), std::vector<std::string>{"Bevometro: cannot write the settings file"});
    EXPECT_TRUE(app.DestroyFailed());
}

TEST(UnattendedEnd, AClosedProgramWithEverythingSavedHasNothingFailed) {
    TApplication app;
    TPlainForm* main = nullptr;
    app.CreateForm(main);
    // Queued before Run, the call waits for the loop to start and then ends it.
    QTimer::singleShot(0, [&] { app.TerminateUnattended(); });
    app.Run();
    EXPECT_FALSE(app.DestroyFailed());
}

} // namespace
