/*
 * Checks the parsers that turn a skin entry's comma list into values. NextField takes fields from
 * the front of the list and edits it, so ParseRect leaves the rest of an entry for later readers.
 * Numbers saturate, rectangles clamp only when turned into a QRect, and colours store red in the
 * low byte.
 */
#include <gtest/gtest.h>

#include "skin/SkinFields.h"

namespace {

using namespace SkinFields;

// Every field of `list` in turn, `count` calls of NextField.
std::vector<std::string> Fields(std::string list, int count) {
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        fields.push_back(NextField(list));
    }
    return fields;
}

TEST(SkinFields, NextFieldSplitsAndRepeatsTheLastField) {
    using V = std::vector<std::string>;
    // Once only one field is left, NextField returns it again instead of an empty string.
    EXPECT_EQ(Fields("a,b,c", 4), (V{"a", "b", "c", "c"}));
    // Blanks before a comma stay in the field, blanks after it never reach the next one.
    EXPECT_EQ(Fields("BUTTON_X ,  x.bmp\t, 1 ", 3), (V{"BUTTON_X ", "x.bmp\t", "1"}));
    EXPECT_EQ(Fields("a,,b", 3), (V{"a", "", "b"}));
    EXPECT_EQ(Fields("", 2), (V{"", ""}));
    EXPECT_EQ(Fields("a,", 3), (V{"a", "", ""}));
}

TEST(SkinFields, LongListsAreCutTo259Characters) {
    std::string list = std::string(300, 'n') + ",tail";
    EXPECT_EQ(NextField(list), std::string(259, 'n'));
    EXPECT_EQ(list, std::string(300, 'n') + ",tail");  // no comma within the part read

    // Only the first 259 characters are read: "name," takes 5 of them, so 254 x remain and
    // ",after" is lost.
    std::string withComma = "name," + std::string(400, 'x') + ",after";
    EXPECT_EQ(NextField(withComma), "name");
    EXPECT_EQ(withComma, std::string(254, 'x'));
    EXPECT_EQ(NextField(withComma), std::string(254, 'x'));
}

TEST(SkinFields, NumbersReadLikeAtoi) {
    // Leading blanks and a sign are taken, reading stops at the first non-digit, hex is not
    // understood, and values past the 32-bit range clamp to its ends.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" -7", -7},
        {"+3", 3},
        {"12px", 12},
        {"px", 0},
        {"", 0},
        {"0x10", 0},
        {"1 2", 1},
        {"-", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseNumber(text), value) << text;
    }
}

TEST(SkinFields, RectanglesTakeFourFields) {
    // Missing fields repeat the last one read, so "5" fills all four and "1,2" gives 1,2,2,2. Text
    // that is not a number reads as 0.
    const std::pair<const char*, SkinRect> cases[] = {
        {"10,20,110,70", {10, 20, 110, 70}},
        {"a,b,c,d", {0, 0, 0, 0}},
        {"5", {5, 5, 5, 5}},
        {"1,2", {1, 2, 2, 2}},
        {" 1 , 2 , 3 , 4 ", {1, 2, 3, 4}},
    };
    for (const auto& [text, expected] : cases) {
        std::string list = text;
        EXPECT_EQ(ParseRect(list), expected) << text;
    }
    std::string entry = "1,2,3,4,hint,TRUE";
    ParseRect(entry);
    EXPECT_EQ(entry, "hint,TRUE");
}

// A description may give any 32-bit numbers: extents saturate, a widget's geometry stays in range.
TEST(SkinFields, RectanglesOverTheWholeIntegerRange) {
    std::string list = "-2147483648,-2147483648,2147483647,2147483647";
    const SkinRect rect = ParseRect(list);
    EXPECT_EQ(rect, (SkinRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
    EXPECT_EQ(rect.Width(), INT32_MAX);
    EXPECT_EQ(rect.Height(), INT32_MAX);
    // Width is right minus left, clamped: INT32_MAX - INT32_MIN clamps to INT32_MAX, and INT32_MIN
    // - INT32_MAX clamps to INT32_MIN.
    EXPECT_EQ((SkinRect{INT32_MAX, 0, INT32_MIN, 0}).Width(), INT32_MIN);
    const int limit = kMaxSkinCoordinate;
    // ToQRect clamps each edge to plus or minus kMaxSkinCoordinate and treats right and bottom as
    // exclusive, hence limit - 1 here and the 100 x 50 size of 10,20,110,70.
    EXPECT_EQ(rect.ToQRect(), QRect(QPoint(-limit, -limit), QPoint(limit - 1, limit - 1)));
    EXPECT_EQ((SkinRect{10, 20, 110, 70}).ToQRect(), QRect(10, 20, 100, 50));
}

TEST(SkinFields, ColoursAreStoredWithRedLow) {
    // Text is 0xRRGGBB or decimal, and the red and blue bytes swap, so 0x123456 becomes 0x00563412
    // and decimal 255 becomes 0x00FF0000. Empty text gives kNoColor while unreadable text gives 0,
    // and wider values keep their low 24 bits.
    const std::pair<const char*, SkinColor> cases[] = {
        {"0x00FF00", 0x0000FF00},
        {"65280", 0x0000FF00},
        {"0xFF0000", 0x000000FF},
        {"0x123456", 0x00563412},
        {"0X0000ff", 0x00FF0000},
        {"", kNoColor},
        {"0", 0},
        {"-1", 0x00FFFFFF},
        {"0xFFFFFFFF", 0x00FFFFFF},
        {"nothing", 0},
        {" 255", 0x00FF0000},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseColor(text), expected) << text;
    }
}

TEST(SkinFields, FlagsEnabledAndOrientation) {
    // ParseFlag looks only at a leading uppercase T, ParseEnabled wants exactly TRUE, and
    // ParseOrientation gives Vertical only for a leading uppercase V.
    EXPECT_TRUE(ParseFlag("TRUE"));
    EXPECT_TRUE(ParseFlag("T"));
    EXPECT_TRUE(ParseFlag("Trouble"));
    EXPECT_FALSE(ParseFlag("true"));
    EXPECT_FALSE(ParseFlag(" TRUE"));
    EXPECT_FALSE(ParseFlag(""));

    EXPECT_TRUE(ParseEnabled("TRUE"));
    for (const char* text : {"True", "true", "TRUe", "T", "TRUE ", ""}) {
        EXPECT_FALSE(ParseEnabled(text)) << text;
    }

    EXPECT_EQ(ParseOrientation("VERTICAL"), Orientation::Vertical);
    EXPECT_EQ(ParseOrientation("V"), Orientation::Vertical);
    EXPECT_EQ(ParseOrientation("vertical"), Orientation::Horizontal);
    EXPECT_EQ(ParseOrientation(""), Orientation::Horizontal);
}

}  // namespace
