/*
 * Tests for CSkinButton and its derived kinds: which of the four strip frames a button state
 * picks, how a frame strip is cut into frames and stretched, and how a button extending past its
 * window is cut back to the visible part. Painting is checked through screenshots of a recording
 * host, with one colour keyed out. Clicks are checked through the event strings the host records,
 * a separate check covers the notifier popup's close button, and the last tests cover hover and
 * the hint tooltip. Frames are indexed 0 to 3 in the order Normal, Hover, Down, Disabled, which is
 * also the order of kFrameColours.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "RecordingHost.h"
#include "common/SkinFolder.h"
#include "controls/ComboDropButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinCheckButton.h"
#include "controls/SkinOptionButton.h"

namespace {

using Frame = CSkinButton::Frame;

constexpr QRgb kKey = qRgb(255, 0, 255);
// The same magenta as `kKey`, but as a skin colour with red in the low byte.
constexpr SkinColor kKeyColor = 0x00FF00FF;
constexpr std::array<QRgb, 4> kFrameColours = {qRgb(10, 10, 10), qRgb(20, 200, 20), qRgb(30, 30, 250),
                                               qRgb(128, 128, 128)};

// Hover outranks disabled, and outranks checked unless the button is pressed; a checked button
// that is neither hovered nor pressed shows Down even while disabled.
TEST(SkinButton, FrameChoice) {
    struct SCase {
        CSkinButton::SLook look;
        Frame frame;
    };
    // latched, checked, hover, pressed, disabled
    const SCase cases[] = {
        {{false, false, false, false, false}, Frame::Normal},
        {{false, false, true, false, false}, Frame::Hover},
        {{false, false, true, true, false}, Frame::Down},
        {{false, false, false, false, true}, Frame::Disabled},
        {{false, false, true, false, true}, Frame::Hover},
        {{false, true, false, false, false}, Frame::Down},
        {{false, true, true, false, false}, Frame::Hover},  // checked but hovered
        {{false, true, true, true, false}, Frame::Down},
        {{false, true, false, false, true}, Frame::Down},
        // A latched button has two looks only: down while checked, normal otherwise.
        {{true, true, true, true, false}, Frame::Down},
        {{true, true, false, false, true}, Frame::Down},
        {{true, false, false, false, true}, Frame::Normal},
        {{true, false, true, true, false}, Frame::Normal},
    };
    for (const SCase& c : cases) {
        const auto& l = c.look;
        EXPECT_EQ(CSkinButton::ChooseFrame(c.look), c.frame)
            << "latched " << l.latched << " checked " << l.checked << " hover " << l.hover << " pressed "
            << l.pressed << " disabled " << l.disabled;
    }
}

TEST(SkinButton, TheStripIsCutIntoFourFramesStretchedToTheButton) {
    struct SCase {
        QSize stripFrame;
        int extraColumns;  // beyond four whole frames: never shown
        QSize button;
    };
    const SCase cases[] = {
        {{100, 30}, 0, {100, 30}},
        {{100, 30}, 1, {100, 30}},  // a 401-pixel strip
        {{10, 10}, 3, {20, 25}},    // stretched
        {{40, 20}, 0, {10, 5}},     // shrunk
    };
    for (const SCase& c : cases) {
        CSkinFixture skin;
        // The strip is four whole frames wide plus `extraColumns`; in the 43-pixel case each frame
        // is still 10 wide and the 3 white columns at the end are never used.
        QImage strip(c.stripFrame.width() * 4 + c.extraColumns, c.stripFrame.height(), QImage::Format_RGB32);
        strip.fill(qRgb(255, 255, 255));  // what is left over shows white
        QPainter painter(&strip);
        painter.drawImage(0, 0, Strip(c.stripFrame, kFrameColours));
        // Each frame's first column is marked so that its left edge shows where it was cut.
        for (int k = 0; k < 4; ++k) {
            // The marker colour encodes the frame number in its red channel, so frame k must start
            // with red k.
            painter.fillRect(k * c.stripFrame.width(), 0, 1, c.stripFrame.height(), QColor(k, 99, 99));
        }
        painter.end();
        skin.Picture("strip.bmp", strip);

        CSkinButton button;
        // The button's rectangle is given as left, top, right, bottom, so right and bottom are the
        // origin (5, 7) plus the button's size.
        button.LoadFrameStrip(skin.File("strip.bmp"), 5, 7, 5 + c.button.width(), 7 + c.button.height());
        for (int k = 0; k < 4; ++k) {
            const QImage& frame = button.FrameImage(static_cast<Frame>(k));
            SCOPED_TRACE("frame " + std::to_string(k) + " of a " + std::to_string(strip.width()) + " strip");
            ASSERT_EQ(frame.size(), c.button);
            // Shrinking a frame can drop its first column, so the marker is only checked when the
            // button is at least as wide as a frame.
            if (c.button.width() >= c.stripFrame.width()) {
                EXPECT_EQ(frame.pixel(0, 0), qRgb(k, 99, 99));
            }
            // The bottom-right pixel must be frame k's own colour, not white from the spare
            // columns or a colour bled from the neighbouring frame.
            EXPECT_EQ(frame.pixel(c.button.width() - 1, c.button.height() - 1), kFrameColours[k]);
        }
    }
}

// A button far larger than its window keeps only the part the window shows: its frames cost no more
// than the window, and that part looks as it does in the whole stretched frame.
TEST(SkinButton, AButtonReachingPastItsWindowIsCutToIt) {
    CSkinFixture skin;
    // Every pixel's colour depends on its position, so a wrongly offset crop gives different
    // pixels.
    QImage strip(4 * 16, 12, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            strip.setPixel(x, y, qRgb(x * 4, y * 20, (x * y) & 0xFF));
        }
    }
    skin.Picture("strip.bmp", strip);
    const struct {
        SkinRect button;
        QRect shown;
    } cases[] = {
        {{50, 40, 250, 240}, {50, 40, 150, 80}},           // the bottom-right corner hangs out
        {{-30, -20, 60, 50}, {0, 0, 60, 50}},              // the top-left corner hangs out
        {{0, 0, 20000, 20000}, {0, 0, 200, 120}},          // 1.6 GB of frames uncut
        {{INT32_MIN, 0, INT32_MAX, 10}, {0, 0, 200, 10}},  // the whole integer range
        {{INT32_MIN, 0, -1, 10}, {}},                      // entirely outside
    };
    for (const auto& c : cases) {
        const SkinRect& r = c.button;
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top));
        QWidget window;
        window.resize(200, 120);
        CSkinButton button(&window);
        button.LoadFrameStrip(skin.File("strip.bmp"), r.left, r.top, r.right, r.bottom);
        const QImage& frame = button.FrameImage(Frame::Down);
        EXPECT_EQ(frame.size(), c.shown.size());
        // Empty cases have no geometry to compare, and huge ones would need the whole uncut frame
        // built for the comparison below, which is what the cut avoids.
        if (c.shown.isEmpty() || r.Width() > 1000) {
            continue;
        }
        EXPECT_EQ(button.geometry(), c.shown);
        // Without a parent window nothing is cut, so this gives the full stretched frame to crop
        // from.
        CSkinButton whole;
        whole.LoadFrameStrip(skin.File("strip.bmp"), r.left, r.top, r.right, r.bottom);
        // The visible rectangle is moved into the button's own coordinates: in the first case (50,
        // 40, 150, 80) becomes (0, 0, 150, 80) of a 200 × 200 frame.
        EXPECT_EQ(frame, whole.FrameImage(Frame::Down).copy(c.shown.translated(-r.ToQRect().topLeft())));
    }
}

TEST(SkinButton, AStripThatCannotBeReadKeepsTheFrames) {
    CSkinFixture skin;
    skin.Picture("strip.bmp", Strip({8, 8}, kFrameColours));
    CSkinButton button;
    button.LoadFrameStrip(skin.File("strip.bmp"), 0, 0, 8, 8);
    button.LoadFrameStrip(skin.Folder(), 0, 0, 8, 8);  // an empty strip field names the folder
    button.LoadFrameStrip(skin.File("absent.bmp"), 0, 0, 8, 8);
    // After the two failed loads, the frames from the first load are still in place.
    EXPECT_EQ(button.FrameImage(Frame::Hover).pixel(3, 3), kFrameColours[1]);
}

// A host window with one button of class `Button` at (20, 10), 40 x 20, index 2.
template <typename Button>
struct SButtonOnHost {
    CRecordingHost host;
    // The host is declared first, so it exists before the button is parented to it, and Qt's
    // parent ownership deletes the button with the host.
    Button* button = new Button(&host);

    explicit SButtonOnHost(const std::string& stripPath = {}) {
        button->setGeometry(20, 10, 40, 20);
        button->SetIndex(2);
        if (!stripPath.empty()) {
            // The strip rectangle (20, 10)–(60, 30) is exactly the geometry above, so frames come
            // out 40 × 20 with no stretching.
            button->LoadFrameStrip(stripPath, 20, 10, 60, 30);
        }
    }
};

TEST(SkinButton, PaintsItsFrameLeavingOutTheTransparentColour) {
    CSkinFixture skin;
    QImage strip = Strip({40, 20}, kFrameColours);
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                strip.setPixel(k * 40 + x, y, kKey);  // the left half of every frame is keyed
            }
        }
    }
    skin.Picture("strip.bmp", strip);
    SButtonOnHost<CSkinButton> on(skin.File("strip.bmp"));
    on.button->SetTransparentColor(kKeyColor);

    QImage shot = Shot(on.host);
    // Host point (25, 15) lies in the button's left half, which starts at x = 20, where every
    // frame is keyed out, so the host's blue must show through.
    EXPECT_EQ(shot.pixel(25, 15), qRgb(0, 0, 255));  // the window shows through
    EXPECT_EQ(shot.pixel(55, 15), kFrameColours[0]);
    on.button->setEnabled(false);
    // The disabled frame is the fourth colour, and the checked frame the third, as the frame
    // choice test expects.
    EXPECT_EQ(Shot(on.host).pixel(55, 15), kFrameColours[3]);
    on.button->setEnabled(true);
    on.button->SetChecked(true);
    EXPECT_EQ(Shot(on.host).pixel(55, 15), kFrameColours[2]);
}

TEST(SkinButton, BlackIsTransparentUntilAColourIsSet) {
    CSkinFixture skin;
    skin.Picture("strip.bmp", Strip({40, 20}, {qRgb(0, 0, 0), 0, 0, 0}));
    SButtonOnHost<CComboDropButton> on(skin.File("strip.bmp"));
    // A drop button with no colour set treats black as transparent, so its black frame shows the
    // host.
    EXPECT_EQ(Shot(on.host).pixel(30, 15), qRgb(0, 0, 255));
    on.button->SetTransparentColor(kKeyColor);
    // Once magenta is the key, black is painted.
    EXPECT_EQ(Shot(on.host).pixel(30, 15), qRgb(0, 0, 0));
}

// Clicks `button` `clicks` times in its middle and returns what its window heard.
std::vector<std::string> Click(CSkinButton& button, CRecordingHost& host, int clicks) {
    for (int i = 0; i < clicks; ++i) {
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    }
    // Returns every event recorded so far, not only the ones from these clicks, so a second call
    // sees the first call's events too.
    return host.events;
}

TEST(SkinButton, EachKindReportsItsClickAndChangesItsOwnState) {
    using V = std::vector<std::string>;
    {
        SButtonOnHost<CSkinButton> on;  // no frames: draws nothing, still works
        ASSERT_TRUE(on.host.ShowActive());
        // A plain button reports its index once per click and never becomes checked.
        EXPECT_EQ(Click(*on.button, on.host, 2), (V{"button 2", "button 2"}));
        EXPECT_FALSE(on.button->IsChecked());
    }
    {
        SButtonOnHost<CSkinCheckButton> on;
        ASSERT_TRUE(on.host.ShowActive());
        EXPECT_EQ(Click(*on.button, on.host, 1), (V{"check 2"}));
        EXPECT_TRUE(on.button->IsChecked());
        // The second click unchecks it; the list holds both reports because host events are never
        // cleared.
        EXPECT_EQ(Click(*on.button, on.host, 1), (V{"check 2", "check 2"}));
        EXPECT_FALSE(on.button->IsChecked());
    }
    {
        SButtonOnHost<CSkinOptionButton> on;
        ASSERT_TRUE(on.host.ShowActive());
        // A second click on an option button leaves it checked.
        EXPECT_EQ(Click(*on.button, on.host, 2), (V{"option 2", "option 2"}));
        EXPECT_TRUE(on.button->IsChecked());
    }
    {
        SButtonOnHost<CComboDropButton> on;
        ASSERT_TRUE(on.host.ShowActive());
        // The drop button's report carries no index.
        EXPECT_EQ(Click(*on.button, on.host, 1), (V{"combo"}));
    }
}

TEST(SkinButton, APressReleasedOutsideReportsNothing) {
    SButtonOnHost<CSkinCheckButton> on;
    ASSERT_TRUE(on.host.ShowActive());
    QTest::mousePress(on.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(on.button->isDown());
    // Point (60, 10) is just past the right edge of the 40-pixel button, so the release happens
    // outside it.
    QTest::mouseRelease(on.button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_TRUE(on.host.events.empty());
    EXPECT_FALSE(on.button->IsChecked());
    EXPECT_FALSE(on.button->isDown());
}

// The notifier popup's side: only its close button slides it out.
class CRecordingNotifier : public QWidget, public CNotifierHost {
public:
    // Qt::Tool makes the popup a window of its own over the owner, not a child widget inside it.
    explicit CRecordingNotifier(QWidget* owner) : QWidget(owner, Qt::Tool) {}
    void BeginSlideOut(const std::string& name) override { slideOuts.push_back(name); }
    std::vector<std::string> slideOuts;
};

// The popup is a window of its own over the skin window; its other buttons reach neither.
TEST(SkinButton, TheNotifiersCloseButtonSlidesThePopupOut) {
    CRecordingHost owner;
    owner.show();
    CRecordingNotifier popup(&owner);
    popup.resize(100, 50);
    auto* close = new CSkinButton(&popup);
    close->SetName("TASKBUTTON_EXIT");
    close->setGeometry(0, 0, 20, 20);
    auto* other = new CSkinButton(&popup);
    other->SetName("TASKBUTTON_MORE");
    other->setGeometry(30, 0, 20, 20);
    popup.show();
    // Clicks before the popup is exposed on screen could be lost, so the test waits for it first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));  // ignored
    EXPECT_EQ(popup.slideOuts, std::vector<std::string>{"TASKBUTTON_EXIT"});
    // The owner records nothing: neither button's click reaches the skin window below.
    EXPECT_TRUE(owner.events.empty());
}

TEST(SkinButton, HoverLightsUpUntilTheMouseLeavesOrClicks) {
    SButtonOnHost<CSkinButton> on;
    ASSERT_TRUE(on.host.ShowActive());
    QTest::mouseMove(on.button, QPoint(10, 10));
    EXPECT_TRUE(on.button->IsHover());
    // Host point (150, 150) is outside the button, so the button sees the mouse leave.
    QTest::mouseMove(&on.host, QPoint(150, 150));
    EXPECT_FALSE(on.button->IsHover());

    QTest::mouseMove(on.button, QPoint(10, 10));
    QTest::mouseClick(on.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(on.button->IsHover());
}

TEST(SkinButton, CheckedToggleButtonsDoNotLightUp) {
    SButtonOnHost<CSkinOptionButton> option;
    SButtonOnHost<CSkinCheckButton> check;
    // Placing the second host 250 pixels lower means the cursor's position changes on every move.
    check.host.move(option.host.pos() + QPoint(0, 250));  // Qt drops moves that do not move
    for (CSkinButton* button :
         {static_cast<CSkinButton*>(option.button), static_cast<CSkinButton*>(check.button)}) {
        auto& host = static_cast<CRecordingHost&>(*button->parentWidget());
        ASSERT_TRUE(host.ShowActive());
        button->SetChecked(true);
        // A checked toggle button stays unlit even under the mouse.
        QTest::mouseMove(button, QPoint(10, 10));
        EXPECT_FALSE(button->IsHover()) << button->metaObject()->className();
        button->SetChecked(false);
        // The point is one pixel off the last one so that this move is a real move and is
        // delivered.
        QTest::mouseMove(button, QPoint(11, 10));
        EXPECT_TRUE(button->IsHover()) << button->metaObject()->className();
    }
}

TEST(SkinButton, HintIsTheTooltipWhileActive) {
    CSkinButton button;
    // The flag decides whether the hint becomes the tooltip; with false the tooltip is cleared.
    button.SetHint("Play", true);
    EXPECT_EQ(button.toolTip(), "Play");
    button.SetHint("Play", false);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

}  // namespace
