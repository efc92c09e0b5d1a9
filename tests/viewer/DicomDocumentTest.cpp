/*
 * Builds small DICOM files with CDicomWriter and checks how the parser and the document read them:
 * stored values from the bit layout, colour order, one-bit frames, truncated and oversized pixel
 * data, files without pixels, damaged and deflated files, nesting limits, per-frame functional
 * groups, and how encapsulated fragments are split into frames. Most tests write a file into a
 * CTempDir, open it with OpenWritten or OpenBytes, and read a page's values with DecodedValues.
 * The damage tests accept two outcomes: a refusal with a non-empty error, or a document whose
 * pages either decode or fail with a reason.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

#include "DicomFixtures.h"
#include "dicom/DicomDataSet.h"
#include "dicom/DicomParser.h"
#include "dicom/EncapsulatedFrames.h"

namespace {

// A one-row image of `values` (raw words of the pixel data) with the given bit layout.
CDicomWriter Row(int bitsAllocated, int bitsStored, int highBit, bool isSigned,
                 const std::vector<std::uint32_t>& raw) {
    // One row with one column per raw word; High Bit is written afterwards to give the layout each
    // case tests.
    CDicomWriter writer;
    writer.Image(1, static_cast<int>(raw.size()), 1, bitsAllocated, bitsStored, isSigned, "MONOCHROME2");
    writer.UShort(0x0028, 0x0102, {static_cast<std::uint16_t>(highBit)});
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t value : raw) {
        // Each word is written little-endian in bitsAllocated / 8 bytes: 0xF123 at 16 bits becomes
        // 0x23, 0xF1, and at 8 bits only the low byte is kept.
        for (int byte = 0; byte < bitsAllocated / 8; ++byte) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
    }
    writer.Bytes(0x7FE0, 0x0010, bitsAllocated > 8 ? "OW" : "OB", bytes);
    return writer;
}

// One bit layout: the raw words as written and the values the document must decode from them.
struct CBitsCase {
    int allocated, stored, highBit;
    bool isSigned;
    std::vector<std::uint32_t> raw;
    std::vector<double> expected;
};

TEST(DicomDocument, StoredValuesTakeBitsStoredHighBitAndSign) {
    // Traced: at 16/12/11 signed, 0x0800 has bit 11 set and reads -2048; at 16/12/15, 0x1230
    // shifts down four bits to 0x123; at 8/6/5 signed, 0xE0 keeps its low six bits, 0x20, whose
    // sign bit makes it -32, and 0x3F reads -1.
    const CBitsCase cases[] = {
        // Bits above Bits Stored (overlay bits, garbage) are not part of the value.
        {16, 12, 11, false, {0xF123, 0x0FFF}, {0x123, 0xFFF}},
        {16, 12, 11, true, {0x0800, 0xF7FF, 0x0001}, {-2048, 2047, 1}},
        // Values stored in the upper bits.
        {16, 12, 15, false, {0x1230, 0xFFF0}, {0x123, 0xFFF}},
        {16, 16, 15, true, {0x8000, 0x7FFF}, {-32768, 32767}},
        {8, 6, 5, true, {0xE0, 0x3F, 0x1F}, {-32, -1, 31}},
        {32, 24, 23, true, {0xFF800000, 0x007FFFFF}, {-8388608, 8388607}},
        {32, 32, 31, false, {0xFFFFFFFF, 0}, {4294967295.0, 0}},
    };
    CTempDir folder;
    for (const CBitsCase& c : cases) {
        // Failures carry the layout as allocated/stored/high bit, such as 16/12/11.
        SCOPED_TRACE(std::to_string(c.allocated) + "/" + std::to_string(c.stored) + "/" +
                     std::to_string(c.highBit));
        const auto document = OpenWritten(folder, Row(c.allocated, c.stored, c.highBit, c.isSigned, c.raw));
        ASSERT_TRUE(document);
        // The values come back as doubles, so the 32-bit unsigned maximum 4294967295 is compared
        // without wrapping.
        EXPECT_EQ(DecodedValues(*document, 0), c.expected);
    }
}

TEST(DicomDocument, ColourComesOutInterleavedAtFullResolution) {
    CTempDir folder;
    CDicomWriter planar;
    // Planar Configuration 1 stores each colour as its own plane: here red 10, 11, then green 20,
    // 21, then blue 30, 31.
    planar.Image(1, 2, 3, 8, 8, false, "RGB").UShort(0x0028, 0x0006, {1});
    planar.Bytes(0x7FE0, 0x0010, "OB", {10, 11, 20, 21, 30, 31});
    auto document = OpenWritten(folder, planar);
    ASSERT_TRUE(document);
    // Interleaved per pixel: (10, 20, 30), then (11, 21, 31).
    EXPECT_EQ(DecodedValues(*document, 0), (std::vector<double>{10, 20, 30, 11, 21, 31}));

    // Two pixels share one pair of chrominance samples: Y1 Y2 Cb Cr.
    CDicomWriter subsampled;
    subsampled.Image(1, 2, 3, 8, 8, false, "YBR_FULL_422");
    subsampled.Bytes(0x7FE0, 0x0010, "OB", {100, 200, 90, 160});
    document = OpenWritten(folder, subsampled);
    ASSERT_TRUE(document);
    // Both pixels take Cb 90 and Cr 160 with their own Y; the values stay YBR and are not
    // converted to RGB.
    EXPECT_EQ(DecodedValues(*document, 0), (std::vector<double>{100, 90, 160, 200, 90, 160}));
}

TEST(DicomDocument, OneBitFramesFollowEachOtherWithoutPadding) {
    // Two 3 x 3 frames take 18 bits: the second starts at bit 9, inside the second byte.
    CDicomWriter writer;
    writer.Image(3, 3, 1, 1, 1, false, "MONOCHROME2", 2);
    // Bits are taken from the least significant end of each byte. Frame 1 is the first byte's
    // eight bits, 0,1,0,1,0,1,0,1, plus bit 0 of the second byte, 1. Frame 2 is bits 1 to 7 of the
    // second byte, 0,1,0,1,0,1,0, followed by bits 0 and 1 of the third byte, 0 and 1.
    writer.Bytes(0x7FE0, 0x0010, "OB", {0b10101010, 0b01010101, 0b00000010, 0});
    CTempDir folder;
    const auto document = OpenWritten(folder, writer);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->PageCount(), 2);
    EXPECT_EQ(DecodedValues(*document, 0), (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(DecodedValues(*document, 1), (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 0, 1}));
}

TEST(DicomDocument, TruncatedPixelDataKeepsTheCompleteFramesAndReportsTheRest) {
    CDicomWriter writer;
    writer.Image(2, 2, 1, 16, 16, false, "MONOCHROME2", 3);
    // Three 2 x 2 frames need 12 words, but only 10 are written: frames 1 and 2 are whole, and
    // frame 3 has 2 of its 4.
    writer.Bytes(0x7FE0, 0x0010, "OW", LittleEndianWords({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    CTempDir folder;
    const auto document = OpenWritten(folder, writer);
    ASSERT_TRUE(document);
    // The page count comes from the declared frames, not from the bytes present.
    ASSERT_EQ(document->PageCount(), 3);
    EXPECT_EQ(DecodedValues(*document, 1), (std::vector<double>{5, 6, 7, 8}));
    std::string error;
    EXPECT_TRUE(DecodedValues(*document, 2, &error).empty());
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(DicomDocument, SizeClaimsBeyondTheDataAreErrorsNotAllocations) {
    CTempDir folder;
    CDicomWriter native;
    // Claims 100000 frames of 32 MiB each, about 3.4 TB, backed by four bytes; decoding the last
    // page must report truncation.
    native.Image(4096, 4096, 1, 16, 16, false, "MONOCHROME2", 100000);
    native.Bytes(0x7FE0, 0x0010, "OW", {1, 2, 3, 4});
    auto document = OpenWritten(folder, native);
    ASSERT_TRUE(document);
    std::string error;
    EXPECT_TRUE(DecodedValues(*document, 99999, &error).empty());
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    // Compressed data may claim any size; a frame beyond any real image is refused unread.
    CDicomWriter compressed("1.2.840.10008.1.2.4.90");
    // A 65535 x 65535 RGB frame at 16 bits would need about 25.8 GB.
    compressed.Image(65535, 65535, 3, 16, 16, false, "RGB");
    compressed.Encapsulated({}, {{0xFF, 0x4F, 0xFF, 0x51}});
    document = OpenWritten(folder, compressed);
    ASSERT_TRUE(document);
    EXPECT_TRUE(DecodedValues(*document, 0, &error).empty());
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST(DicomDocument, FilesWithoutPixelDataOpenWithTheirMetadataAndNoPages) {
    CDicomWriter writer;
    // A Modality and a Patient's Name only, with no image attributes and no pixel data.
    writer.Text(0x0008, 0x0060, "CS", "SR").Text(0x0010, 0x0010, "PN", "Doe^Jane");
    CTempDir folder;
    const auto document = OpenWritten(folder, writer);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->PageCount(), 0);
    // The caret between the name's components is shown as a space.
    EXPECT_EQ(document->PatientName(), "Doe Jane");
    ASSERT_FALSE(document->Metadata().empty());
    const auto& file = document->Metadata().front().entries;
    EXPECT_TRUE(std::any_of(file.begin(), file.end(), [](const CMetadataEntry& entry) {
        return entry.name == "Image" && entry.value == "The file holds no pixel data.";
    }));
}

// A file cut inside an element header before its pixel data says so; zeros after the last element
// are padding.
TEST(DicomDocument, AFileCutInsideAnElementHeaderSaysSo) {
    CDicomWriter writer;
    writer.Text(0x0008, 0x0020, "DA", "20040119");
    // Encode gives the complete file; each case appends its own tail to a copy of it.
    const std::vector<std::uint8_t> whole = writer.Encode();
    const struct {
        std::vector<std::uint8_t> tail;
        std::string image;
    } cases[] = {
        {{0x08, 0x00, 0x30, 0x00, 'T', 'M'},
         "No pixel data was read: The file ends inside an element header"},
        {{0x08}, "No pixel data was read: The file ends inside an element header"},
        {{0, 0, 0, 0}, "The file holds no pixel data."},
    };
    CTempDir folder;
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = whole;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        const auto document = OpenBytes(folder, bytes);
        ASSERT_TRUE(document);
        const auto& file = document->Metadata().front().entries;
        const auto image =
            std::find_if(file.begin(), file.end(), [](const CMetadataEntry& e) { return e.name == "Image"; });
        ASSERT_NE(image, file.end());
        // Only the start of the message is compared, so it may go on with more detail.
        EXPECT_EQ(image->value.substr(0, c.image.size()), c.image);
    }
}

// A small file with a sequence and encapsulated RLE pixel data: enough structure for damage.
std::vector<std::uint8_t> StructuredFile() {
    CDicomWriter item = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
    item.Text(0x0008, 0x1150, "UI", "1.2.3").Text(0x0008, 0x1155, "UI", "4.5.6");
    CDicomWriter writer("1.2.840.10008.1.2.5");
    writer.Text(0x0010, 0x0010, "PN", "Damage^Test").Sequence(0x0008, 0x1140, {item, item});
    writer.Image(2, 2, 1, 8, 8, false, "MONOCHROME2", 2);
    // A 64-byte RLE header: one segment, which starts at offset 64, right after the header.
    std::vector<std::uint8_t> rle(64, 0);
    rle[0] = 1;
    rle[4] = 64;
    // A literal run: control byte 3 copies the next four bytes, which gives the 2 x 2 values 1, 2,
    // 3, 4 checked below.
    rle.insert(rle.end(), {3, 1, 2, 3, 4});
    // Two frames, each a single fragment holding the same stream.
    writer.Encapsulated({}, {rle, rle});
    return writer.Encode();
}

// Opens damaged bytes: either a reason, or a document whose pages decode or give a reason.
void ExpectCleanOutcome(const CTempDir& folder, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder.File("damaged.dcm");
    // Removed rather than truncated: rewriting a truncated file makes the file system flush it.
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    const auto document = OpenImageDocument(path, error);
    if (!document) {
        EXPECT_FALSE(error.empty());
        return;
    }
    // At most four pages are decoded per damaged file, which keeps the many rounds below short.
    for (int page = 0; page < std::min(document->PageCount(), 4); ++page) {
        CFrame frame;
        if (!document->DecodePage(page, frame, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(DicomDocument, DamagedFilesOpenPartlyOrFailWithAReason) {
    const std::vector<std::uint8_t> whole = StructuredFile();
    CTempDir folder;
    {
        const auto document = OpenBytes(folder, whole);
        ASSERT_TRUE(document);
        EXPECT_EQ(DecodedValues(*document, 1), (std::vector<double>{1, 2, 3, 4}));
    }
    // Every prefix, from zero bytes to one byte short of the whole file, must open partly or fail
    // with a reason.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ExpectCleanOutcome(folder, std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
    }
    // A fixed seed, so each run repeats the same damage.
    std::mt19937 random(6);
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::uint8_t> damaged = whole;
        for (int flips = 0; flips < 3; ++flips) {
            // Each round gives three bytes random values; two of them may land on the same
            // position.
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        ExpectCleanOutcome(folder, damaged);
    }
}

// The bytes of `data` as a raw deflate stream, as a deflated data set holds them.
std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data) {
    z_stream stream{};
    // Negative window bits make a raw deflate stream with no zlib header or checksum; level 9 and
    // memory level 9.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that one deflate call with Z_FINISH holds the whole output.
    std::vector<std::uint8_t> out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Trimmed to the bytes actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Deflate shrinks zeros a thousand times: a small file may claim a data set of gigabytes. Past the
// limit it is refused with that reason before anything of it is held.
TEST(DicomParser, DeflatedDataSetsInflateWholeOrAreRefusedPastTheLimit) {
    // Only the file header for the deflated syntax; the deflated data set is appended after it.
    std::vector<std::uint8_t> bytes = CDicomWriter("1.2.840.10008.1.2.1.99").Encode();
    CDicomWriter dataSet = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
    dataSet.Image(1024, 1024, 1, 16, 16, false, "MONOCHROME2");
    // 2 << 20 is 2 MiB of zeros, matching 1024 x 1024 samples of 2 bytes each.
    dataSet.Bytes(0x7FE0, 0x0010, "OW", std::vector<std::uint8_t>(2 << 20, 0));
    const std::vector<std::uint8_t> plain = dataSet.Encode();
    const std::vector<std::uint8_t> packed = RawDeflate(plain);
    // The zeros pack into fewer than 10000 bytes, far less than they inflate to.
    ASSERT_LT(packed.size(), 10000u);
    bytes.insert(bytes.end(), packed.begin(), packed.end());

    CDicomFile whole;
    std::string error;
    ASSERT_TRUE(ParseDicom({bytes.data(), bytes.size()}, whole, error)) << error;
    // Under the default limit the whole data set inflates, and inflated holds exactly the plain
    // encoding.
    EXPECT_EQ(whole.inflated, plain);
    ASSERT_NE(whole.dataSet.Find(DicomTags::kPixelData), nullptr);
    EXPECT_EQ(whole.dataSet.Find(DicomTags::kPixelData)->value.size, 2u << 20);

    CDicomFile limited;
    // A limit of 1 << 20 bytes, half of what the data set inflates to.
    EXPECT_FALSE(ParseDicom({bytes.data(), bytes.size()}, limited, error, 1 << 20));
    EXPECT_NE(error.find("inflates to more than 1 MB"), std::string::npos) << error;
    // Refused before anything is kept: inflated stays empty.
    EXPECT_TRUE(limited.inflated.empty());

    // Cut short, the stream keeps what came out; damaged, it is refused.
    CDicomFile cut;
    // Drops the last half of the packed bytes.
    const std::vector<std::uint8_t> shortened(bytes.begin(),
                                              bytes.end() - static_cast<long>(packed.size() / 2));
    EXPECT_TRUE(ParseDicom({shortened.data(), shortened.size()}, cut, error)) << error;
    // The parse succeeds and keeps what was inflated so far, which is shorter than the plain data
    // set.
    EXPECT_LT(cut.inflated.size(), plain.size());
}

TEST(DicomDocument, UnreadableInputsNameTheirReason) {
    CTempDir folder;
    struct CCase {
        std::string path;
        std::string reason;
    };
    // A missing path, a folder, an empty file and a text file, each paired with a word its error
    // must contain.
    const CCase cases[] = {
        {folder.File("missing.dcm"), "does not exist"},
        {folder.Path(), "folder"},
        {folder.Write("empty.dcm", ""), "empty"},
        {folder.Write("text.dcm", "Just some words, not an image at all.\n"), "not a DICOM"},
    };
    for (const CCase& c : cases) {
        std::string error;
        EXPECT_FALSE(OpenImageDocument(c.path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
}

TEST(DicomDocument, DeeplyNestedSequencesStopWithAProblemInsteadOfOverflowing) {
    CDicomWriter inner = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
    inner.Text(0x0008, 0x0100, "SH", "deep");
    // Wraps the item 200 times, each time in a new item's sequence, so the data set nests more
    // than 200 levels deep.
    for (int depth = 0; depth < 200; ++depth) {
        CDicomWriter outer = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
        outer.Sequence(0x0040, 0xA730, {inner});
        inner = outer;
    }
    CDicomWriter writer;
    writer.Text(0x0010, 0x0010, "PN", "Nested").Sequence(0x0040, 0xA730, {inner});
    CTempDir folder;
    const auto document = OpenWritten(folder, writer);
    ASSERT_TRUE(document);
    const auto& file = document->Metadata().front().entries;
    // Opening does not fail; the metadata carries a Problem entry that mentions nesting.
    EXPECT_TRUE(std::any_of(file.begin(), file.end(), [](const CMetadataEntry& entry) {
        return entry.name == "Problem" && entry.value.find("nest") != std::string::npos;
    }));
}

TEST(DicomDocument, EnhancedFramesTakeTheirOwnRescaleAndWindow) {
    // One functional group item: Pixel Value Transformation with intercept -10 and the given
    // slope, and Frame VOI LUT with the given centre and width 100.
    const auto group = [](const char* slope, const char* centre) {
        CDicomWriter transform = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
        transform.Text(0x0028, 0x1052, "DS", "-10").Text(0x0028, 0x1053, "DS", slope);
        CDicomWriter voi = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
        voi.Text(0x0028, 0x1050, "DS", centre).Text(0x0028, 0x1051, "DS", "100");
        CDicomWriter item = CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle);
        item.Sequence(0x0028, 0x9145, {transform}).Sequence(0x0028, 0x9132, {voi});
        return item;
    };
    CDicomWriter writer;
    writer.Image(1, 1, 1, 16, 16, false, "MONOCHROME2", 3);
    // A top-level window of centre 7 and width 70; the expectations show that the frames take the
    // functional groups' windows instead.
    writer.Text(0x0028, 0x1050, "DS", "7").Text(0x0028, 0x1051, "DS", "70");
    // The shared groups give slope 1 and centre 50; the per-frame groups cover only frames 1 and
    // 2, with slopes 2 and 3 and centres 20 and 30.
    writer.Sequence(0x5200, 0x9229, {group("1", "50")});
    writer.Sequence(0x5200, 0x9230, {group("2", "20"), group("3", "30")});
    writer.Bytes(0x7FE0, 0x0010, "OW", LittleEndianWords({1, 2, 3}));
    CTempDir folder;
    const auto document = OpenWritten(folder, writer);
    ASSERT_TRUE(document);
    const CDisplayParameters first = document->DisplayParameters(0);
    const CDisplayParameters second = document->DisplayParameters(1);
    const CDisplayParameters third = document->DisplayParameters(2);
    EXPECT_EQ(first.rescaleSlope, 2);
    EXPECT_EQ(first.rescaleIntercept, -10);
    EXPECT_EQ(first.windows.front().centre, 20);
    EXPECT_EQ(second.rescaleSlope, 3);
    EXPECT_EQ(second.windows.front().centre, 30);
    // Frames without their own group item fall back to the shared groups.
    EXPECT_EQ(third.rescaleSlope, 1);
    EXPECT_EQ(third.windows.front().centre, 50);
}

CByteView View(const std::vector<std::uint8_t>& bytes) {
    return {bytes.data(), bytes.size()};
}

TEST(EncapsulatedFrames, FramesAreFoundByOffsetTableCountOrStartMarkers) {
    const std::vector<std::uint8_t> jpegStart = {0xFF, 0xD8, 1, 2};
    const std::vector<std::uint8_t> middle = {5, 6, 7, 8, 9, 10};
    const std::vector<std::uint8_t> empty;
    const auto pixels = [&](std::vector<std::uint32_t> offsets,
                            std::vector<const std::vector<std::uint8_t>*> parts) {
        // Static, so the table's bytes outlive the call and the returned element's views stay
        // valid; each call clears it, so only the latest element may be used.
        static std::vector<std::uint8_t> table;
        table.clear();
        for (const std::uint32_t offset : offsets) {
            for (int b = 0; b < 4; ++b) {
                table.push_back(static_cast<std::uint8_t>(offset >> (8 * b)));
            }
        }
        CDicomElement element;
        element.encapsulated = true;
        element.fragments.push_back(View(table));
        for (const auto* part : parts) {
            element.fragments.push_back(View(*part));
        }
        return element;
    };
    const CDicomDataSet none;
    // Offset table: frame 2 starts at the third fragment (two items of 8 + 4 and 8 + 6 bytes).
    auto frames = SplitFrames(pixels({0, 26}, {&jpegStart, &middle, &jpegStart}), none, 2);
    ASSERT_EQ(frames.size(), 2u);
    // Frame 1 takes the first two fragments, and frame 2 takes the third.
    EXPECT_EQ(frames[0].size(), 2u);
    EXPECT_EQ(frames[1].size(), 1u);
    // No table, one fragment per frame.
    frames = SplitFrames(pixels({}, {&middle, &middle, &middle}), none, 3);
    EXPECT_EQ(frames.size(), 3u);
    // No table, more fragments than frames: the code streams' start markers decide.
    frames = SplitFrames(pixels({}, {&jpegStart, &middle, &middle, &jpegStart, &middle}), none, 2);
    ASSERT_EQ(frames.size(), 2u);
    // A fragment that begins with jpegStart's bytes opens a new frame: fragments 1 to 3 form frame
    // 1, and fragments 4 and 5 form frame 2.
    EXPECT_EQ(frames[0].size(), 3u);
    EXPECT_EQ(frames[1].size(), 2u);
    // An offset table that points between fragments is ignored.
    frames = SplitFrames(pixels({0, 3}, {&jpegStart, &jpegStart}), none, 2);
    EXPECT_EQ(frames.size(), 2u);
    // A single frame takes every fragment.
    frames = SplitFrames(pixels({}, {&jpegStart, &middle, &empty}), none, 1);
    ASSERT_EQ(frames.size(), 1u);
    // The empty fragment is counted too.
    EXPECT_EQ(frames[0].size(), 3u);
}

}  // namespace
