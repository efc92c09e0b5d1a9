/*
 * Tests for CLabel: how a font size in points becomes a pixel height on a screen of a given
 * resolution, with extreme sizes held to a maximum, and how the label draws on a recording host.
 * The drawing tests put a label in a large yellow face at (30, 20), cut its rectangle out of a
 * screenshot and locate the yellow pixels with FindInk. Alignment, replacing text, ampersand
 * underlines, line breaks and clipping are all judged by comparing those ink bounds or whole
 * images between labels.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstdlib>

#include "RecordingHost.h"
#include "controls/Label.h"
#include "platform/ScreenInfo.h"

namespace {

// A screen of a fixed vertical resolution; everything else as Qt reports it.
class CFixedDpi : public CQtScreenInfo {
public:
    explicit CFixedDpi(int dpi) : m_dpi(dpi) {}
    // Only the vertical resolution is fixed, since that alone decides the pixel height; every
    // other query falls through to the Qt screen.
    int LogicalDpiY() const override { return m_dpi; }

private:
    int m_dpi;
};

// Installs a screen for the scope.
class CScreenScope {
public:
    // Installs a pointer, not a copy: `info` must outlive this scope, which is why each loop pass
    // declares the screen before the scope.
    explicit CScreenScope(const CScreenInfo& info) { CScreenInfo::Install(&info); }
    // Uninstalls on leaving, so the next case or test never sees a screen that has already been
    // destroyed.
    ~CScreenScope() { CScreenInfo::Install(nullptr); }
};

TEST(Label, FontSizeInPointsBecomesACharacterHeightInPixels) {
    struct SCase {
        int points;
        int dpi;
        int height;
    };
    // The expected heights are points × dpi / 72 with the fraction dropped, then negated: 10 pt at
    // 120 dpi is 16.67, expected -16, and 8 pt at 96 dpi is 10.67, expected -10.
    const SCase cases[] = {{10, 96, -13},
                           {8, 96, -10},
                           {10, 120, -16},
                           {12, 72, -12},
                           {0, 96, 0},
                           // Any 32-bit size of a description: held to what a screen could show.
                           {2147483647, 96, -CLabel::kMaxFontHeight},
                           {-2147483647, 96, CLabel::kMaxFontHeight},
                           {-2147483647 - 1, 120, CLabel::kMaxFontHeight}};
    for (const SCase& c : cases) {
        const CFixedDpi screen(c.dpi);
        const CScreenScope scope(screen);
        CLabel label;
        label.SetFontName("DejaVu Sans");
        label.SetFontSize(c.points);
        EXPECT_EQ(label.FontHeight(), c.height) << c.points << " pt at " << c.dpi;
        if (c.height != 0) {
            // Checks that the Qt font really got that pixel size; a zero height is skipped because
            // it sets no pixel size to compare.
            EXPECT_EQ(QFontInfo(label.font()).pixelSize(), std::abs(c.height));
        }
        EXPECT_EQ(label.font().family(), "DejaVu Sans");
    }
}

constexpr QRgb kInk = qRgb(255, 255, 0);

// A label at (30, 20) on a recording host, in a large face so that strokes are solid.
struct SLabelOnHost {
    CRecordingHost host;
    CLabel* label = new CLabel(&host);

    explicit SLabelOnHost(const std::string& text, QSize size = QSize(120, 80)) {
        // A label on the host rather than alone, so the skin canvas behind it shows where no text
        // is drawn.
        label->setGeometry(QRect(QPoint(30, 20), size));
        label->SetFontName("DejaVu Sans");
        label->SetFontSize(20);
        label->SetTextColor(0x0000FFFF);  // yellow, red in the low byte
        label->SetText(text);
    }

    // Cuts the label's own rectangle out of a screenshot of the whole host, so pixel (0, 0) here
    // is the label's top-left corner.
    QImage Pixels() { return Shot(host).copy(label->geometry()); }
};

// Rows and columns of `image` that hold a pixel of the ink colour.
struct SInk {
    // All four bounds stay -1 when no pixel has the ink colour, which callers check through `top`.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    // One flag per image row, to find blank rows between lines of text.
    std::vector<bool> rows;
};

SInk FindInk(const QImage& image) {
    SInk ink;
    ink.rows.assign(static_cast<size_t>(image.height()), false);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kInk) {
                continue;
            }
            ink.rows[static_cast<size_t>(y)] = true;
            // Rows are scanned top to bottom, so the first hit fixes `top` and the last hit sets
            // `bottom`; columns need min and max because each row starts again at x = 0.
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(Label, DrawsItsTextOverTheSkinBackgroundUnderIt) {
    SLabelOnHost on("H");
    const QImage pixels = on.Pixels();
    const SInk ink = FindInk(pixels);
    ASSERT_GE(ink.top, 0) << "no pixel in the text colour";
    EXPECT_LT(ink.left, 5);  // top-left aligned
    EXPECT_LT(ink.top, 10);
    // Label point (100, 70) is host point (130, 90) once the label's origin is added; far from the
    // letter, it must match the canvas pixel underneath.
    EXPECT_EQ(pixels.pixel(100, 70), CanvasPixel(30 + 100, 20 + 70));
}

TEST(Label, ANewTextReplacesTheOldOneCompletely) {
    SLabelOnHost changed("Old text");
    // Paints the old text once before it is replaced, so any leftover of it would show in the
    // comparison below.
    changed.Pixels();
    changed.label->SetText("New");
    changed.label->update();
    SLabelOnHost fresh("New");
    EXPECT_EQ(changed.Pixels(), fresh.Pixels());
}

TEST(Label, AmpersandsUnderlineTheNextCharacter) {
    const QImage plain = SLabelOnHost("AB").Pixels();
    const QImage marked = SLabelOnHost("A&B").Pixels();
    const SInk plainInk = FindInk(plain);
    const SInk markedInk = FindInk(marked);
    // The same letters, and a line beneath the B.
    EXPECT_EQ(markedInk.top, plainInk.top);
    EXPECT_GT(markedInk.bottom, plainInk.bottom);
    // Only the rows down to the plain text's lowest ink row are compared, since the underline sits
    // below them.
    const QImage letters = marked.copy(0, 0, marked.width(), plainInk.bottom + 1);
    EXPECT_EQ(letters, plain.copy(0, 0, plain.width(), plainInk.bottom + 1));

    const SInk doubled = FindInk(SLabelOnHost("A&&B").Pixels());
    // The doubled ampersand becomes one literal character, which widens the ink by more than 5
    // pixels.
    EXPECT_GT(doubled.right, plainInk.right + 5);  // an ampersand stands between the letters
    EXPECT_EQ(doubled.bottom, plainInk.bottom);    // and nothing is underlined
}

TEST(Label, LineBreaksStartNewLinesAndLongLinesAreCutNotWrapped) {
    const SInk one = FindInk(SLabelOnHost("H").Pixels());
    // The three line-break forms must each give exactly two lines.
    for (const char* text : {"H\nH", "H\r\nH", "H\rH"}) {
        const SInk two = FindInk(SLabelOnHost(text).Pixels());
        EXPECT_GT(two.bottom, one.bottom + 10) << text;
        EXPECT_EQ(two.left, one.left) << text;
        // The row two pixels under the first line's lowest ink must be blank, which a single tall
        // glyph would not give.
        EXPECT_FALSE(two.rows[static_cast<size_t>(one.bottom + 2)]) << text;  // a gap between lines
    }
    SLabelOnHost narrow("HHHHHHHHHHHHHHHH", QSize(50, 80));
    const SInk cut = FindInk(narrow.Pixels());
    EXPECT_EQ(cut.bottom, one.bottom);
    // In a 50-pixel-wide label the ink reaching column 49 means the line ran to the edge and was
    // cut; the unchanged bottom shows it did not wrap to a second line.
    EXPECT_EQ(cut.right, 49);
}

TEST(Label, LetsTheMouseThroughToTheWindow) {
    CLabel label;
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
