/*
 * Drives forms through their stacking, activation and closing on the one device screen, a single
 * Qt window that hosts them all, and through the application object that creates and destroys
 * them. The fixture tests start from three hidden forms and an active host. They raise and close
 * forms, then read the result back from the list of visible windows, the host's title and bars,
 * and the deactivation counters. Message boxes block their caller, so those tests queue a timer
 * first and act from inside the box's event loop. The application tests use no fixture and cover
 * creation handlers, start-up, the run loop and teardown.
 */
#include "platform/components/forms.h"
#include "platform/screen/device_screen.h"
#include "platform/system/device_metrics.h"
#include "tests/platform/components/demo_form.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace platform;

namespace {

DeviceScreen* screen() {
    return DeviceScreen::Instance();
}

// A plain form that counts what happens to it.
class TCountingForm : public TForm {
public:
    // The handler is an ordinary assignable member, so a derived constructor, which runs after
    // this one, can replace it.
    explicit TCountingForm(const std::string& caption) {
        SetCaption(caption);
        OnDeactivate = [this](TObject*) { ++deactivations; };
    }
    int deactivations = 0;
};

// CreateForm is given nothing but a pointer variable and takes the class to build from its type. A
// form with a caption of its own therefore needs a class of its own with a default constructor.
class TFormA : public TCountingForm {
public:
    TFormA()
        : TCountingForm("A") {}
};
class TFormB : public TCountingForm {
public:
    TFormB()
        : TCountingForm("B") {}
};
class TFormC : public TCountingForm {
public:
    TFormC()
        : TCountingForm("C") {}
};

// Hides itself whenever it loses activation, as the result form does.
class TSelfClosingForm : public TCountingForm {
public:
    TSelfClosingForm()
        : TCountingForm("risultato") {
        // This replaces the counting handler set by the base constructor, so the count has to be
        // repeated here. It is raised before Close, so a deactivation is recorded whatever Close
        // leads to.
        OnDeactivate = [this](TObject*) {
            ++deactivations;
            Close();
        };
    }
};

// Front form first. Hidden forms are absent, so an empty result means that the device shows no
// form at all.
std::vector<std::string> CaptionsFromTop() {
    std::vector<std::string> captions;
    for (DeviceWindow* window : screen()->VisibleWindows()) {
        captions.push_back(window->WindowCaption().toStdString());
    }
    return captions;
}

// The forms belong to the application, which destroys them, so the fixture keeps plain pointers
// and deletes nothing.
class DeviceScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The first form created becomes the main form, and closing it ends the application. Tests
        // that only want a form hidden by Close therefore use the other two.
        app.CreateForm(a);
        app.CreateForm(b);
        app.CreateForm(c);
        screen()->show();
        // A form counts as active only while the host window is, so without this step the checks
        // on Active and on deactivations would have nothing to go by.
        QApplication::setActiveWindow(screen());
    }

    TApplication app;
    TFormA* a = nullptr;
    TFormB* b = nullptr;
    TFormC* c = nullptr;
};

using Captions = std::vector<std::string>;

TEST_F(DeviceScreenTest, FormsAreCreatedHiddenInTheWorkAreaWithTheirClientAreaInsideTheBorder) {
    EXPECT_TRUE(CaptionsFromTop().empty());
    EXPECT_EQ(app.MainForm(), a);
    EXPECT_EQ(a->Left(), device::WorkAreaLeft);
    EXPECT_EQ(a->Top(), device::WorkAreaTop);
    // The border takes one pixel on each side: 238 wide leaves 236 for the client area and 266
    // high leaves 264, starting one pixel in from the form's corner.
    a->SetWidth(238);
    a->SetHeight(266);
    EXPECT_EQ(a->ClientWidth(), 236);
    EXPECT_EQ(a->ClientHeight(), 264);
    EXPECT_EQ(a->ClientWidget()->mapTo(screen(), QPoint(0, 0)), QPoint(1, device::WorkAreaTop + 1));
}

TEST_F(DeviceScreenTest, ShowPutsAFormOnTopAndHidingUncoversTheOneBelow) {
    a->Show();
    b->Show();
    c->Show();
    EXPECT_EQ(CaptionsFromTop(), (Captions{"C", "B", "A"}));
    // Showing a form that is already visible moves it to the front and adds no second entry: C, B,
    // A becomes A, C, B.
    a->Show();
    EXPECT_EQ(CaptionsFromTop(), (Captions{"A", "C", "B"}));
    EXPECT_EQ(a->ZRank(), 0);
    EXPECT_EQ(b->ZRank(), 2);

    c->Close();
    EXPECT_EQ(CaptionsFromTop(), (Captions{"A", "B"}));
    // Two forms are still visible with ranks 0 and 1, so the first rank left for a hidden one is
    // 2.
    EXPECT_EQ(c->ZRank(), 2) << "hidden forms rank after every visible one";
    a->Hide();
    EXPECT_EQ(screen()->TopWindow(), b);
    EXPECT_EQ(screen()->windowTitle().toStdString(), "B");
    EXPECT_EQ(screen()->CaptionBar()->text().toStdString(), "B");
}

TEST_F(DeviceScreenTest, TheHostTitleAndTopBarFollowTheForegroundCaption) {
    a->Show();
    b->Show();
    EXPECT_EQ(screen()->windowTitle().toStdString(), "B");
    b->SetCaption("Bevometro 2.0");
    EXPECT_EQ(screen()->windowTitle().toStdString(), "Bevometro 2.0");
    EXPECT_EQ(screen()->CaptionBar()->text().toStdString(), "Bevometro 2.0");
    // Only the top form's caption reaches the host. A change further down must leave the title as
    // it is.
    a->SetCaption("changed below");
    EXPECT_EQ(screen()->windowTitle().toStdString(), "Bevometro 2.0");
}

TEST_F(DeviceScreenTest, AFormThatStopsBeingActiveHearsDeactivateOnce) {
    a->Show();
    EXPECT_TRUE(a->Active());
    b->Show();
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(a->deactivations, 1);
    b->Show();
    EXPECT_EQ(a->deactivations, 1) << "showing the top form again changes nothing";
    // Closing the active form costs it one deactivation and hands the activation back to the form
    // below. The second Close finds the form already hidden and must change neither counter.
    b->Close();
    EXPECT_EQ(b->deactivations, 1);
    EXPECT_TRUE(a->Active());
    b->Close();
    EXPECT_EQ(b->deactivations, 1);
    EXPECT_EQ(a->deactivations, 1);
}

TEST_F(DeviceScreenTest, AFormThatClosesOnDeactivateHidesOnceAndUncoversTheFormBehind) {
    TSelfClosingForm* result = nullptr;
    app.CreateForm(result);
    a->Show();
    b->Show();
    result->Show();
    // Raising this form deactivates the result form, whose handler calls Close while the raise is
    // still going on. The nested Close must neither deactivate it a second time nor upset the new
    // order.
    a->Show();
    EXPECT_EQ(result->deactivations, 1);
    EXPECT_TRUE(result->isHidden());
    EXPECT_EQ(CaptionsFromTop(), (Captions{"A", "B"}));

    result->Show();
    result->Close();
    // One deactivation from before plus one from this Close. A count of 3 would mean that the
    // handler's inner Close had deactivated a form that was already hidden.
    EXPECT_EQ(result->deactivations, 2)
        << "the deactivation that follows Close closes it again, without effect";
    EXPECT_EQ(screen()->TopWindow(), a);
}

// The host losing activation to another window: Qt sends the host WindowDeactivate when another
// top-level window becomes the active one, as it does when another application takes the focus.
TEST_F(DeviceScreenTest, LosingActivationToAnotherWindowDeactivatesTheActiveFormOnce) {
    TSelfClosingForm* result = nullptr;
    app.CreateForm(result);
    b->Show();
    result->Show();
    ASSERT_TRUE(result->Active());

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(result->deactivations, 1);
    EXPECT_TRUE(result->isHidden());
    EXPECT_EQ(b->deactivations, 1) << "deactivated once, when the result form came over it";
    // The form behind the result is still visible and on top, yet no form is active while the host
    // itself is not.
    EXPECT_EQ(screen()->ActiveWindow(), nullptr);

    QApplication::setActiveWindow(screen());
    EXPECT_TRUE(b->Active()) << "coming back shows the form behind the result";
    QApplication::setActiveWindow(&other);
    // The first deactivation came when the result form covered this one, the second comes now with
    // the host's loss. The hidden result form hears nothing more.
    EXPECT_EQ(b->deactivations, 2);
    EXPECT_EQ(result->deactivations, 1);
}

// The box that ShowMessage opens, once it has the activation; `whileOpen` runs before it is answered.
void AnswerMessageBox(const std::function<void(QMessageBox*)>& whileOpen) {
    // Must be called before ShowMessage, which returns only once the box is answered: the timer
    // then fires inside the box's own event loop. The callback is copied into the timer because
    // this function has returned by then.
    QTimer::singleShot(0, [whileOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The window system grants activation some time after the box appears, so a callback run
        // at once could still see the host as the active window.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); }));
        whileOpen(box);
        box->button(QMessageBox::Ok)->click();
    });
}

// A message box stands over the device: opening and answering it is no loss of activation for the form
// under it, while another window taking the activation from the box is.
TEST_F(DeviceScreenTest, AMessageBoxOverTheDeviceKeepsTheFormUnderItActive) {
    // The host active as the window system has it, with no activation of earlier tests still on its way.
    QApplication::processEvents();
    screen()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen()));
    TSelfClosingForm* result = nullptr;
    app.CreateForm(result);
    b->Show();
    result->Show();
    ASSERT_TRUE(result->Active());

    bool activeUnderTheBox = false;
    // The state is read while the box is open. Read afterwards, it could not tell a form that
    // stayed active from one that lost the activation and regained it.
    AnswerMessageBox([&](QMessageBox*) { activeUnderTheBox = result->Active(); });
    ShowMessage("Tasso stimato: 0.580 g/L");
    EXPECT_TRUE(activeUnderTheBox);
    EXPECT_EQ(result->deactivations, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return screen()->isActiveWindow(); }))
        << "the host has the activation back";
    EXPECT_TRUE(result->Active());
    EXPECT_EQ(CaptionsFromTop(), (Captions{"risultato", "B"}));

    QWidget other;
    bool hiddenUnderTheBox = false;
    AnswerMessageBox([&](QMessageBox*) {
        other.show();
        QApplication::setActiveWindow(&other);
        hiddenUnderTheBox = result->isHidden();
    });
    ShowMessage("Tasso stimato: 0.580 g/L");
    EXPECT_TRUE(hiddenUnderTheBox) << "another window took the activation from the box";
    // The first box added nothing to the counter, so this single deactivation comes from the other
    // window.
    EXPECT_EQ(result->deactivations, 1);
}

TEST_F(DeviceScreenTest, TheMenuBarShowsTheForegroundFormsMenu) {
    TDemoForm* demo = nullptr;
    app.CreateForm(demo);
    a->Show();
    EXPECT_TRUE(screen()->MenuBar()->actions().isEmpty()) << "a form without a menu shows an empty bar";
    demo->Show();
    ASSERT_EQ(screen()->MenuBar()->actions().size(), 2);
    // The item's rectangle is relative to the menu bar, as is the position given to mouseClick, so
    // its centre needs no conversion.
    const QRect back = screen()->MenuBar()->actionGeometry(demo->MenuItem1);
    EXPECT_EQ(screen()->MenuBar()->geometry(), QRect(0, device::DesignedScreenHeight - device::MenuBarHeight,
                                                     device::ScreenWidth, device::MenuBarHeight));
    QTest::mouseClick(screen()->MenuBar(), Qt::LeftButton, {}, back.center());
    EXPECT_EQ(demo->heard, (std::vector<std::string>{"MenuItem1Click"}));
    demo->Close();
    EXPECT_TRUE(screen()->MenuBar()->actions().isEmpty());
}

TEST_F(DeviceScreenTest, TheTopBarCloseButtonClosesTheForegroundForm) {
    a->Show();
    b->Show();
    screen()->CloseButton()->click();
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(app.Terminated());
    // The first click hid the top form and uncovered the main one, so the same button now acts on
    // the main form.
    screen()->CloseButton()->click();
    EXPECT_TRUE(app.Terminated()) << "closing the main form ends the application";
}

TEST_F(DeviceScreenTest, QtsCloseOnAFormDoesWhatCloseDoes) {
    a->Show();
    b->Show();
    // QWidget::close sends the form a close event, the way Qt itself closes a widget, instead of
    // calling the form's own Close.
    static_cast<QWidget*>(b)->close();
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(app.Terminated());
    static_cast<QWidget*>(a)->close();
    EXPECT_TRUE(app.Terminated()) << "closing the main form ends the application";
    // Closing the main form asks the application to end and does not hide the form.
    EXPECT_FALSE(a->isHidden());
}

TEST_F(DeviceScreenTest, ClosingTheHostWindowClosesTheMainForm) {
    a->Show();
    screen()->close();
    EXPECT_TRUE(app.Terminated());
}

TEST_F(DeviceScreenTest, TheCloseButtonShowsAWhiteCrossOnTheBar) {
    a->Show();
    const QImage button = screen()->CloseButton()->grab().toImage();
    const QPoint centre(button.width() / 2, button.height() / 2);
    int white = 0;
    // Seven points on each diagonal make 14 samples, with the centre counted twice. Asking for 10
    // leaves room for faint stroke ends, while a single stroke gives about 8 and fails.
    for (int d = -3; d <= 3; ++d) {
        white += button.pixelColor(centre + QPoint(d, d)).lightness() > 200 ? 1 : 0;
        white += button.pixelColor(centre + QPoint(d, -d)).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GE(white, 10) << "both strokes of the cross";
    EXPECT_LT(button.pixelColor(centre + QPoint(0, 4)).lightness(), 120) << "the bar between the strokes";
    EXPECT_LT(button.pixelColor(2, 2).lightness(), 120);
}

TEST_F(DeviceScreenTest, TheCloseCrossStaysVisibleUnderThePointer) {
    a->Show();
    QToolButton* close = screen()->CloseButton();
    QTest::mouseMove(close, close->rect().center());
    // Hovering starts only when the enter event has been delivered, so the picture is taken after
    // waiting for it.
    ASSERT_TRUE(QTest::qWaitFor([close] { return close->underMouse(); }));
    close->repaint();
    const QImage button = close->grab().toImage();
    const QPoint centre(button.width() / 2, button.height() / 2);
    EXPECT_GT(button.pixelColor(centre).lightness(), 200) << "the crossing of the strokes";
    EXPECT_LT(button.pixelColor(centre + QPoint(0, 4)).lightness(), 150) << "the panel between the strokes";
}

// The cross keeps its share of the button at every scale: a 3x rendering is three times as large.
TEST_F(DeviceScreenTest, TheCloseCrossScalesWithTheBar) {
    QToolButton* close = screen()->CloseButton();
    // Measures the columns that hold a mostly opaque pixel. The starting values make a blank icon
    // come out negative, for example -1 - 16 + 1 = -16 for one 16 pixels wide, which fails the
    // first check below.
    const auto crossWidth = [close](qreal scale) {
        const QImage icon = close->icon().pixmap(close->iconSize(), scale).toImage();
        int left = icon.width();
        int right = -1;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (qAlpha(icon.pixel(x, y)) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const int single = crossWidth(1.0);
    EXPECT_GE(single, close->iconSize().width() / 2);
    // Three pixels at 3x are one pixel at 1x. A cross 9 wide must come out between 24 and 30, so
    // one that kept its size would fail.
    EXPECT_NEAR(crossWidth(3.0), 3 * single, 3);
}

TEST_F(DeviceScreenTest, TheHostWindowDestroyedByAnotherClientEndsTheProgram) {
    a->Show();
    // The event is built by hand and passed straight to the filter, so the host window is not
    // really destroyed and later tests can go on using it.
    const auto destroyNotify = [](WId window) {
        xcb_destroy_notify_event_t event{};
        event.response_type = XCB_DESTROY_NOTIFY;
        event.event = std::uint32_t(window);
        event.window = std::uint32_t(window);
        return event;
    };
    // The neighbouring id stands for a window that is not the host. The filter has to compare ids
    // and not end the program on just any destroy event.
    xcb_destroy_notify_event_t other = destroyNotify(screen()->winId() + 1);
    screen()->nativeEventFilter("xcb_generic_event_t", &other, nullptr);
    EXPECT_FALSE(app.Terminated()) << "another window of the display";
    xcb_destroy_notify_event_t host = destroyNotify(screen()->winId());
    screen()->nativeEventFilter("xcb_generic_event_t", &host, nullptr);
    EXPECT_TRUE(app.Terminated());
}

TEST_F(DeviceScreenTest, SystemCallsFindRestoreAndRaiseAForm) {
    a->Show();
    b->SetCaption("Bevometro 2.0");
    b->Show();
    // Puts the wanted form below the top one, so the search has to find it by caption and not
    // merely return the front form.
    a->Show();
    screen()->Minimize();
    ASSERT_TRUE(screen()->isMinimized());

    const HWND found = FindWindowW(nullptr, u"Bevometro 2.0");
    ASSERT_EQ(found, b->Handle());
    // The handle is a form's, but the host is what was minimised, so restoring the form has to
    // restore the host. Bringing the form to the front is left to the next call.
    ShowWindow(found, SW_RESTORE);
    EXPECT_FALSE(screen()->isMinimized());
    SetForegroundWindow(found);
    EXPECT_EQ(screen()->TopWindow(), b);
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(a->deactivations, 2) << "once under b's Show, once under its raising";
}

// With no window manager the device window would cover the box, and clicks would do nothing.
TEST_F(DeviceScreenTest, RaisingTheProgramWithABoxOpenBringsTheBoxToTheFrontLast) {
    a->Show();
    QWidget* activeAfterRaise = nullptr;
    QWidget* box = nullptr;
    QTimer::singleShot(0, [&] {
        box = QApplication::activeModalWidget();
        QApplication::setActiveWindow(screen());
        ShowWindow(a->Handle(), SW_RESTORE);
        SetForegroundWindow(a->Handle());
        // Lets activation changes still queued by the calls above arrive before the active window
        // is read.
        QApplication::processEvents();
        activeAfterRaise = QApplication::activeWindow();
        if (box) {
            box->close();
        }
    });
    ShowMessage("a box over the device");
    ASSERT_NE(box, nullptr);
    // Only the two addresses are compared, as the box was closed in the timer and may no longer
    // exist.
    EXPECT_EQ(activeAfterRaise, box);
}

// Showing a form is its own step: a form built while the device is on screen does not flash up, and a
// control placed on a shown form appears with it.
TEST_F(DeviceScreenTest, AFormBuiltWhileTheScreenIsShownStaysHiddenUntilShown) {
    a->Show();
    ASSERT_TRUE(screen()->isVisible());
    class ShowWatcher : public QObject {
    public:
        // Installed on the application object, the filter sees events for all widgets, including a
        // form that does not exist yet. Returning false lets each event go on to its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                shown.push_back(watched);
            }
            return false;
        }
        std::vector<QObject*> shown;
    } watcher;
    qApp->installEventFilter(&watcher);
    TFormC* late = nullptr;
    app.CreateForm(late);
    qApp->removeEventFilter(&watcher);

    EXPECT_EQ(std::count(watcher.shown.begin(), watcher.shown.end(), late), 0);
    EXPECT_TRUE(late->isHidden());
    EXPECT_FALSE(late->Visible());
    EXPECT_EQ(CaptionsFromTop(), (Captions{"A"}));

    auto* label = new TLabel(a);
    // Visible is the control's own property, while isVisible also needs all its parents to be
    // shown, so both are checked.
    EXPECT_TRUE(label->Visible());
    EXPECT_TRUE(label->isVisible());
}

class TReferenceCheckingForm : public TForm {
public:
    TReferenceCheckingForm();
    bool referenceWasSet = false;
};
// The handler below compares this global with its own form, so the test must pass this very
// variable to CreateForm. If the variable were filled in only after the handler ran, it would
// still be null then.
TReferenceCheckingForm* checkedReference = nullptr;
TReferenceCheckingForm::TReferenceCheckingForm() {
    OnCreate = [this](TObject*) { referenceWasSet = checkedReference == this; };
}

class TBrokenForm : public TForm {
public:
    TBrokenForm() {
        OnCreate = [](TObject*) { throw std::runtime_error("broken create handler"); };
    }
};

TEST(ApplicationTest, TheReferenceIsSetBeforeTheCreateHandlerRuns) {
    TApplication app;
    app.CreateForm(checkedReference);
    EXPECT_TRUE(checkedReference->referenceWasSet);
    EXPECT_EQ(app.MainForm(), checkedReference);
    EXPECT_TRUE(checkedReference->isHidden());
}

TEST(ApplicationTest, AnExceptionInACreateHandlerIsReportedAndStartUpGoesOn) {
    TApplication app;
    app.SetTitle("Bevometro");
    TBrokenForm* broken = nullptr;
    TFormA* next = nullptr;
    testing::internal::CaptureStderr();
    app.CreateForm(broken);
    app.CreateForm(next);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("broken create handler"), std::string::npos) << reported;
    // The form whose handler threw is kept and stays the main form, and the form after it is
    // created as usual.
    EXPECT_EQ(app.MainForm(), broken);
    EXPECT_NE(next, nullptr);
}

TEST(ApplicationTest, ClosingTheMainFormEndsRunAndTheFormsAreDestroyedLastFirst) {
    std::vector<std::string> destroyed;
    // These become null when their forms are deleted, which lets the end of the test check forms
    // that the inner scope has already destroyed.
    QPointer<TForm> main, other;
    {
        TApplication app;
        TFormA* a = nullptr;
        TFormB* b = nullptr;
        app.CreateForm(a);
        app.CreateForm(b);
        a->OnDestroy = [&](TObject*) { destroyed.push_back("A"); };
        b->OnDestroy = [&](TObject*) { destroyed.push_back("B"); };
        main = a;
        other = b;
        // Queued before Run, so it fires once the loop is running. Closing the main form is what
        // ends that loop.
        QTimer::singleShot(0, [a, b] {
            b->Show();
            b->Close();
            EXPECT_FALSE(Application->Terminated()) << "closing another form only hides it";
            a->Close();
        });
        app.Run();
        EXPECT_TRUE(app.Terminated());
        // Checked while the application still exists: the destroy handlers have run by the time
        // Run returns, in the reverse of the order of creation.
        EXPECT_EQ(destroyed, (std::vector<std::string>{"B", "A"}));
    }
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(other.isNull());
}

TEST(ApplicationTest, TheRegisteredMainIconBecomesTheWindowIcon) {
    // The view handed to RegisterResource points into these bytes. Being static, they stay valid
    // after the test ends.
    static const QByteArray ico = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QImageWriter(&buffer, "ico").write(image);
        return bytes;
    }();
    ASSERT_FALSE(ico.isEmpty());
    RegisterResource("MainIcon", "ico", std::string_view(ico.constData(), std::size_t(ico.size())));
    // Has to follow the registration, since the window icon is set here from the registered
    // resource.
    Application->Initialize();
    const QIcon icon = QApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
}

TEST(ApplicationTest, RunReturnsAtOnceWhenTerminatedBeforeTheLoop) {
    TApplication app;
    TFormA* a = nullptr;
    app.CreateForm(a);
    int destroyed = 0;
    a->OnDestroy = [&](TObject*) { ++destroyed; };
    app.Terminate();
    app.Run();
    // Run has no loop to wait in here, but it still tears the forms down, and does so once.
    EXPECT_EQ(destroyed, 1);
}

} // namespace
