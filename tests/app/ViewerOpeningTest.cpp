/*
 * Tests how the viewer program starts and how files reach its window. It covers command-line
 * parsing and its printed answers, the integer reading of edit-box text, file drops, key
 * shortcuts, minimising without a window manager, and opening real DICOM files and folders. Most
 * tests build a CViewerUnderTest, whose scripted viewer writes down every control call as text.
 * `viewer.Take()` returns those calls and clears them, so each comparison sees only the calls made
 * since the previous one. The ViewerWithItsControl tests attach the real viewer control instead
 * and use QTest::qWaitFor to wait for work that finishes on the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QTest>
#include <sstream>

#include "ViewerTestKit.h"
#include "app/CommandLine.h"
#include "app/IntegerText.h"
#include "controls/SkinEdit.h"
#include "controls/SkinListBox.h"
#include "controls/SkinSlider.h"
#include "dicomgen/SyntheticSeries.h"
#include "viewer/ImageViewerControl.h"

namespace {

using Texts = std::vector<std::string>;
using EAction = CCommandLine::EAction;

// Each case pairs arguments with the action and files expected. "--help" or "--version" anywhere
// beats files and unknown options, and "--" turns every later word into a file. A lone "-" is a
// file name, an unknown option alone is a usage error, and --no-popup between files does not split
// them.
TEST(CommandLine, HelpAndVersionWinAFileOpensAndAnythingElseIsAUsageError) {
    const struct {
        Texts arguments;
        EAction action;
        Texts files;
    } cases[] = {
        {{}, EAction::Run, {}},
        {{"scan.dcm"}, EAction::Run, {"scan.dcm"}},
        {{"--", "--help"}, EAction::Run, {"--help"}},
        {{"-"}, EAction::Run, {"-"}},
        {{"scan.dcm", "--help"}, EAction::Help, {}},
        {{"--bogus", "--version"}, EAction::Version, {}},
        {{"--bogus"}, EAction::Error, {}},
        {{"-x", "scan.dcm"}, EAction::Error, {}},
        // Several files open together as series.
        {{"a.dcm", "--no-popup", "b.dcm"}, EAction::Run, {"a.dcm", "b.dcm"}},
    };
    for (const auto& c : cases) {
        const CCommandLine parsed = CCommandLine::Parse(c.arguments);
        // Printing the arguments with each failure shows which case broke, since every case runs
        // in one loop.
        EXPECT_EQ(parsed.action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.files, c.files) << testing::PrintToString(c.arguments);
    }
}

// --no-popup after a file is still an option, but after "--" it becomes a file name and leaves the
// flag false.
TEST(CommandLine, NoPopupIsAnOptionOfARunUntilTheOptionsEnd) {
    const CCommandLine withOption = CCommandLine::Parse({"scan.dcm", "--no-popup"});
    EXPECT_EQ(withOption.action, EAction::Run);
    EXPECT_EQ(withOption.files, Texts{"scan.dcm"});
    EXPECT_TRUE(withOption.noPopup);
    EXPECT_FALSE(CCommandLine::Parse({"scan.dcm"}).noPopup);
    const CCommandLine asFile = CCommandLine::Parse({"--", "--no-popup"});
    EXPECT_EQ(asFile.files, Texts{"--no-popup"});
    EXPECT_FALSE(asFile.noPopup);
}

// A status of 0 means the program answered and ends, 2 means a usage error, and no status means it
// goes on to run the files.
TEST(CommandLine, AnswersGoToStandardOutputAndAUsageErrorToStandardErrorWithStatusTwo) {
    const struct {
        Texts arguments;
        std::optional<int> status;
        const char* out;  // the start of what standard output shows
        const char* err;
    } cases[] = {
        {{"--version"}, 0, "vitrine " VITRINE_VERSION "\n", ""},
        {{"--help"}, 0, "Usage: vitrine [--no-popup] [FILE...]\n", ""},
        {{"--bogus"}, 2, "", "vitrine: unknown option --bogus\n"},
        {{"scan.dcm"}, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(AnswerCommandLine(CCommandLine::Parse(c.arguments), "vitrine", out, err), c.status);
        // Only the start of each stream is compared, so the help text may carry more lines after
        // its usage line.
        EXPECT_EQ(out.str().substr(0, std::string(c.out).size()), c.out);
        EXPECT_EQ(err.str().substr(0, std::string(c.err).size()), c.err);
        // A prefix check with an empty expected text passes for any output, so this also requires
        // standard output to be empty exactly when nothing is expected there.
        EXPECT_EQ(out.str().empty(), std::string(c.out).empty());
    }
}

// Value skips leading spaces, takes one optional sign and the digits after it, and stops at the
// first other character. It gives 0 when no digit follows the sign, as in "- 3", and clamps to the
// int32 range, so "99999999999" gives 2147483647.
TEST(IntegerText, LeadingSignAndDigitsHeldInRangeAndTheirLow16Bits) {
    const struct {
        const char* text;
        std::int32_t value;
    } values[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  7", 7},
        {"+5", 5},
        {"-0", 0},
        {"- 3", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& v : values) {
        EXPECT_EQ(IntegerText::Value(v.text), v.value) << v.text;
    }
    // Low16 keeps the low 16 bits as a signed number: 65538 is 0x10002, giving 2, and 40000 gives
    // 40000 - 65536 = -25536.
    EXPECT_EQ(IntegerText::Low16(65538), 2);
    EXPECT_EQ(IntegerText::Low16(40000), -25536);
    EXPECT_EQ(IntegerText::Low16(-1), -1);
}

// A drag that carries `urls`, as a file manager's: as links and as their text.
std::unique_ptr<QMimeData> Carrying(const QList<QUrl>& urls) {
    // urls.front() needs a non-empty list; only the first URL becomes the plain text.
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setText(urls.front().toString());
    return data;
}

// Drags `data` onto `target` at its middle and drops it there; true when the drop was taken.
bool Drop(QWidget& target, const QMimeData& data) {
    // The middle of the target's own rectangle, in its local coordinates.
    const QPointF at = QRectF(target.rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // A refused enter means a real drag would send no drop, so none is sent here.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST(ViewerOpening, ADroppedFileOpensAsItsButtonWouldAnywhereOnTheWindow) {
    CViewerUnderTest window;
    // The web URL comes first and is passed over; the local file after it is the one opened.
    const auto dicom = Carrying({QUrl("https://example.org/x.dcm"), QUrl::fromLocalFile("/data/a b.dcm")});
    ASSERT_TRUE(Drop(window.Dialog(), *dicom));
    // Only the first 43 characters are compared because the calls go on with view-mode and page
    // calls after OpenFile.
    EXPECT_EQ(window.viewer.Take().substr(0, 43), "OpenOption(1) OpenFile('/data/a b.dcm') Vie");
    EXPECT_EQ(window.Edit(0), "/data/a b.dcm");

    // On an edit box the drop opens the file rather than adding its name to the box's text.
    const auto tif = Carrying({QUrl::fromLocalFile("/img/scan.TIFF")});
    // Edit box 5 is EDIT_GOTO, the sixth edit box in the test skin.
    ASSERT_TRUE(Drop(*window.Dialog().EditBoxes()[5], *tif));
    // A TIFF name reaches the control through FileName and view mode 10 rather than through
    // OpenFile.
    EXPECT_EQ(window.viewer.Take(), "OpenOption(1) FileName('/img/scan.TIFF') ViewMode(10)");
    EXPECT_EQ(window.Edit(5), "");

    // A drag with only a web URL is refused, and the viewer hears no call.
    const auto web = Carrying({QUrl("https://example.org/x.dcm")});
    EXPECT_FALSE(Drop(window.Dialog(), *web));
    EXPECT_EQ(window.viewer.Take(), "");
}

// Each key runs in a fresh window with four pages, starting from page 2, with one open answer and
// one save answer queued. From page 2, Page Down ends at GoToPage(3), End at 4 and Home at 1. Plus
// and Equal both zoom in.
TEST(ViewerOpening, KeysRunTheCommandsOfTheirButtons) {
    const struct {
        QKeySequence keys;
        const char* calls;
    } cases[] = {
        {QKeySequence(Qt::Key_PageDown), "PageCount ViewMode(10) GoToPage(3)"},
        {QKeySequence(Qt::Key_PageUp), "GoToPage(2) PageCount ViewMode(10) GoToPage(1)"},
        {QKeySequence(Qt::Key_End), "PageCount ViewMode(10) GoToPage(4)"},
        {QKeySequence(Qt::Key_Home), "ViewMode(10) GoToPage(1)"},
        {QKeySequence(Qt::Key_Plus), "ZoomIn"},
        {QKeySequence(Qt::Key_Equal), "ZoomIn"},
        {QKeySequence(Qt::Key_Minus), "ZoomOut"},
        {QKeySequence(Qt::CTRL | Qt::Key_O), "OpenOption(1) OpenFile('/data/k.dcm')"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "SaveImage('/out/k.png','',0,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        CViewerUnderTest window;
        window.viewer.pageCount = 4;
        window.StartAtPage(2);
        window.dialogs.opens.push_back({"/data/k.dcm"});
        window.dialogs.saves.push_back("/out/k.png");
        // Focus goes to the viewer control so that no edit box takes the keys.
        window.Dialog().ViewerControl()->setFocus();
        QTest::keySequence(&window.Dialog(), c.keys);
        // Only a prefix is compared because a command may go on with more calls.
        EXPECT_EQ(window.viewer.Take().substr(0, std::string(c.calls).size()), c.calls);
    }
}

TEST(ViewerOpening, KeysThatAnEditBoxTypesStayWithItAndCtrlQCloses) {
    CViewerUnderTest window;
    window.viewer.pageCount = 4;
    CSkinEdit& goTo = *window.Dialog().EditBoxes()[5];
    goTo.setFocus();
    // Home moves the caret before "-12" and Plus is typed there, giving "+-12"; neither key
    // reaches the viewer.
    QTest::keyClicks(&goTo, "-12");
    QTest::keyClick(&goTo, Qt::Key_Home);
    QTest::keyClick(&goTo, Qt::Key_Plus);
    EXPECT_EQ(goTo.text(), "+-12");
    EXPECT_EQ(window.viewer.Take(), "");

    // Ctrl+Q closes the window as accepted even while an edit box has focus.
    QTest::keyClick(&goTo, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.Dialog().isVisible());
    EXPECT_EQ(window.Dialog().result(), QDialog::Accepted);
}

TEST(ViewerOpening, WithoutAWindowManagerMinimiseShrinksTheWindowToItsIconUntilClicked) {
    CViewerUnderTest window;
    CViewerDialog& dialog = window.Dialog();
    const QSize size = dialog.size();
    // In the complete skin the progress slider starts hidden.
    QWidget* progress = dialog.FindSlider("SLIDER_PROGRESS");
    ASSERT_TRUE(progress->isHidden());

    // Iconic means a square window under 100 pixels wide, with no mask and its controls hidden.
    dialog.OnSkinButton("BUTTON_MINIMIZE");
    ASSERT_TRUE(dialog.IsIconic());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_LT(dialog.width(), 100);
    EXPECT_EQ(dialog.width(), dialog.height());
    EXPECT_TRUE(dialog.mask().isEmpty());
    EXPECT_TRUE(dialog.ViewerControl()->isHidden());
    EXPECT_TRUE(dialog.EditBoxes()[0]->isHidden());
    // Commands by key wait until the window is back.
    QTest::keyClick(&dialog, Qt::Key_Minus);
    EXPECT_EQ(window.viewer.Take(), "");

    // A click anywhere brings back the old size, the skin's shape as the mask, and the controls.
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.rect().center());
    EXPECT_FALSE(dialog.IsIconic());
    EXPECT_EQ(dialog.size(), size);
    EXPECT_EQ(dialog.mask(), dialog.Shape());
    EXPECT_FALSE(dialog.ViewerControl()->isHidden());
    EXPECT_FALSE(dialog.EditBoxes()[0]->isHidden());
    EXPECT_TRUE(progress->isHidden());  // what the skin hid stays hidden
}

// The viewer window with its window menu at hand.
class CMenuProbe : public CViewerDialog {
public:
    using CViewerDialog::FillWindowMenu;
};

TEST(ViewerOpening, TheWindowMenusMinimiseDoesWhatTheButtonDoes) {
    // The recorded boxes keep any message box from really showing while the menu acts.
    CRecordedBoxes boxes;
    CMenuProbe dialog;
    dialog.show();
    QMenu menu;
    dialog.FillWindowMenu(menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    // The first menu action is expected to be minimise; its effect may come later, so the check
    // waits on the event loop.
    menu.actions().front()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.IsIconic(); }));
}

// The real viewer control with real files.
class ViewerWithItsControl : public ::testing::Test {
protected:
    // The fixture's window is built before SetUp runs, so the real control replaces the scripted
    // one before each test body.
    void SetUp() override { window.Dialog().Viewer().Attach(window.Dialog().ViewerControl()); }

    CViewerUnderTest window;
};

TEST_F(ViewerWithItsControl, AFileNamedAtStartOpensOnceTheWindowRunsAndPagesToItsEnd) {
    window.Dialog().OpenWhenShown({PydicomFile("rtdose.dcm")});
    EXPECT_EQ(window.Edit(0), "");  // not before the event loop runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Edit(0) == PydicomFile("rtdose.dcm"); }));
    // Edit 4 holds the page count and edit 3 the page shown; rtdose.dcm opens with 15 pages and
    // shows page 1.
    EXPECT_EQ(window.Edit(4), "15");
    EXPECT_EQ(window.Edit(3), "1");
    EXPECT_FALSE(window.Rows(0).empty());
    EXPECT_FALSE(window.Rows(1).empty());
    // Fourteen presses of Next go from page 1 to page 15 without any message.
    for (int page = 2; page <= 15; ++page) {
        window.Dialog().OnSkinButton("BUTTON_NEXT");
    }
    EXPECT_EQ(window.Dialog().ViewerControl()->ShowFileIndex(), 15);
    EXPECT_TRUE(window.boxes.shown.empty());
    // One more Next goes past the last page, shows a message and leaves page 15 shown.
    window.Dialog().OnSkinButton("BUTTON_NEXT");
    EXPECT_EQ(window.boxes.Texts(), Texts{"The page is a last one!"});
    EXPECT_EQ(window.Edit(3), "15");
}

TEST_F(ViewerWithItsControl, FilesThatDoNotOpenSayWhyAndTheWindowStays) {
    CTempDir folder;
    const std::string text = folder.Write("notes.txt", "not an image");
    // A text file is not an image, so opening it shows exactly one box.
    window.Dialog().OpenImagePath(text);
    ASSERT_EQ(window.boxes.shown.size(), 1u);
    EXPECT_EQ(window.boxes.shown[0].text.rfind("Cannot open \"" + text + "\": ", 0), 0u)
        << window.boxes.shown[0].text;
    // The fixed parts around the path, `Cannot open "` and `": `, take 16 characters, so a longer
    // text holds a non-empty reason.
    EXPECT_GT(window.boxes.shown[0].text.size(), text.size() + 16);
    // The page count falls back to 0.
    EXPECT_EQ(window.Edit(4), "0");

    // The TIF route hears the reason from the control's error, caught at the drop.
    window.Dialog().OpenDropped(folder.File("missing.tif"));
    ASSERT_EQ(window.boxes.shown.size(), 2u);
    EXPECT_EQ(window.boxes.shown[1].text.rfind("Cannot open \"" + folder.File("missing.tif") + "\": ", 0),
              0u);
    // Errors are shown with the Stop icon.
    EXPECT_EQ(window.boxes.shown[1].icon, CMessageBoxes::Icon::Stop);
    EXPECT_TRUE(window.Dialog().isVisible());
}

// A folder reaches the window through the control menu's "Open folder..." and opens as a
// series once its headers are read; the lists follow the slice shown, and several dropped
// files open together.
TEST_F(ViewerWithItsControl, AFolderOpensAsASeriesWhoseListsFollowTheShownSlice) {
    CTempDir folder;
    CSyntheticSlices slices;
    slices.size = 8;
    // Three slices are written, and their file names come back in `names`.
    slices.slices = 3;
    Texts names;
    std::string error;
    ASSERT_TRUE(WriteSyntheticSlices(folder.Path(), slices, names, error)) << error;
    // The folder dialog's next answer is the folder just written.
    window.dialogs.folders.push_back(QString::fromStdString(folder.Path()));
    // The test owns the returned menu through unique_ptr; the loop keeps the last action whose
    // text matches.
    const std::unique_ptr<QMenu> menu(window.Dialog().ViewerControl()->CreateMenu(nullptr));
    QAction* openFolder = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Open folder...") {
            openFolder = action;
        }
    }
    ASSERT_TRUE(openFolder);
    openFolder->trigger();
    // The path box shows the folder at once, before its headers are read; the page count of 3
    // arrives later.
    EXPECT_EQ(window.Edit(0), folder.Path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Edit(4) == "3"; }));
    EXPECT_EQ(window.Edit(3), "1");
    EXPECT_EQ(window.Rows(2), Texts{names[0]});  // the value of File Name
    window.Dialog().OnSkinButton("BUTTON_NEXT");
    // After Next, the value list shows the second slice's file name.
    EXPECT_EQ(window.Rows(2), Texts{names[1]});
    EXPECT_TRUE(window.boxes.shown.empty());
    // Opened again, the series shows from its first slice at once, its lists filled once.
    const std::size_t sections = window.Rows(0).size();
    window.Dialog().OpenImagePaths({folder.Path()});
    EXPECT_EQ(window.Edit(3), "1");
    // An unchanged section count shows that the lists were filled once, not added to again.
    EXPECT_EQ(window.Rows(0).size(), sections);
    EXPECT_EQ(window.Rows(2), Texts{names[0]});

    // Although names[2] is dropped first, the two-file series is shown from names[0].
    window.Dialog().OpenDroppedFiles({folder.File(names[2]), folder.File(names[0])});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Edit(4) == "2"; }));
    EXPECT_EQ(window.Rows(2), Texts{names[0]});

    // A folder without images says why, once its reading ends.
    CTempDir empty;
    // An empty folder ends with one message and a page count of 0.
    window.Dialog().OpenImagePaths({empty.Path()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.boxes.shown.empty(); }));
    EXPECT_EQ(window.boxes.Texts(),
              Texts{"Cannot open \"" + empty.Path() + "\": There are no files to open."});
    EXPECT_EQ(window.Edit(4), "0");
}

}  // namespace
