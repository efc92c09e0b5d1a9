#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImageReader>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <set>

#include "DicomFixtures.h"
#include "dicomgen/SyntheticSeries.h"
#include "viewer/ImageViewerControl.h"
#include "viewer/SeriesOrder.h"
#include "viewer/SeriesSet.h"
#include "viewer/SeriesSources.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Small slices, so that every test can write and decode whole series.
CSyntheticSlices SmallSlices(int count, unsigned seed) {
    CSyntheticSlices slices;
    slices.size = 8;
    slices.slices = count;
    slices.seed = seed;
    slices.shuffledNames = true;
    slices.numbers = CSyntheticSlices::ENumbers::Shuffled;
    return slices;
}

Texts WriteSlices(const std::string& folder, const CSyntheticSlices& slices) {
    fs::create_directories(folder);
    Texts names;
    std::string error;
    EXPECT_TRUE(WriteSyntheticSlices(folder, slices, names, error)) << error;
    return names;
}

// The slice each page shows, read from the first pixel, where the generator puts the index.
std::vector<int> SlicesShown(const CImageDocument& document) {
    std::vector<int> slices;
    for (int page = 0; page < document.PageCount(); ++page) {
        std::string error;
        const std::vector<double> values = DecodedValues(document, page, &error);
        EXPECT_FALSE(values.empty()) << error;
        slices.push_back(values.empty() ? -1 : static_cast<int>(values[0]));
    }
    return slices;
}

// The anatomical order of the generator's slices, worked out here from its geometry: the
// distance of each slice's position along the normal of its plane, nearest first.
std::vector<int> OrderAlongNormal(const CSyntheticSlices& slices) {
    const auto& o = slices.orientation;
    const double normal[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5],
                              o[0] * o[4] - o[1] * o[3]};
    std::vector<double> distance;
    for (int k = 0; k < slices.slices; ++k) {
        double d = 0;
        for (int axis = 0; axis < 3; ++axis) {
            d += (slices.origin[axis] + k * slices.step[axis]) * normal[axis];
        }
        distance.push_back(d);
    }
    std::vector<int> order(static_cast<std::size_t>(slices.slices));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return distance[a] < distance[b]; });
    return order;
}

std::vector<int> Range(std::initializer_list<int> values) {
    return values;
}

const CSeriesDocument& OnlySeries(const CSeriesSet& set) {
    EXPECT_EQ(set.series.size(), 1u) << set.error;
    return *set.series.at(0);
}

void Truncate(const std::string& path, std::uintmax_t size) {
    fs::resize_file(path, size);
}

// Cuts the file short in the middle of the first value that reads `text`.
void CutInside(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t found = bytes.find(text);
    ASSERT_NE(found, std::string::npos);
    Truncate(path, found + text.size() / 2);
}

TEST(SeriesOrder, SlicesStackAlongTheNormalOfTheirPlaneWhateverTheirNamesAndNumbers) {
    constexpr double kTilt = 0.35;  // radians of gantry tilt about the patient's left-right axis
    const struct {
        const char* name;
        std::array<double, 6> orientation;
        std::array<double, 3> step;
    } cases[] = {
        {"axial", {1, 0, 0, 0, 1, 0}, {0, 0, 2.5}},
        {"axial, feet first", {1, 0, 0, 0, 1, 0}, {0, 0, -2.5}},
        {"sagittal", {0, 1, 0, 0, 0, -1}, {1.5, 0, 0}},
        {"coronal", {1, 0, 0, 0, 0, -1}, {0, -2, 0}},
        {"oblique", {0.8, 0.6, 0, 0, 0, -1}, {-0.6, 0.8, 0.1}},
        {"gantry tilt", {1, 0, 0, 0, std::cos(kTilt), -std::sin(kTilt)}, {0, 0, 3}},
    };
    unsigned seed = 10;
    for (const auto& c : cases) {
        CTempDir folder;
        CSyntheticSlices slices = SmallSlices(9, ++seed);
        slices.orientation = c.orientation;
        slices.step = c.step;
        WriteSlices(folder.Path(), slices);
        const CSeriesSet set = ReadSeriesSet({folder.Path()});
        EXPECT_EQ(SlicesShown(OnlySeries(set)), OrderAlongNormal(slices)) << c.name;
    }
}

TEST(SeriesOrder, WithoutPositionsInstanceNumbersDecideThenNames) {
    CTempDir numbered;
    CSyntheticSlices slices = SmallSlices(6, 3);
    slices.positions = false;
    slices.numbers = CSyntheticSlices::ENumbers::InOrder;
    WriteSlices(numbered.Path(), slices);
    EXPECT_EQ(SlicesShown(OnlySeries(ReadSeriesSet({numbered.Path()}))), Range({0, 1, 2, 3, 4, 5}));

    CTempDir named;
    slices.numbers = CSyntheticSlices::ENumbers::None;
    const Texts names = WriteSlices(named.Path(), slices);
    std::vector<int> byName(names.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(), [&](int a, int b) { return names[a] < names[b]; });
    EXPECT_EQ(SlicesShown(OnlySeries(ReadSeriesSet({named.Path()}))), byName);
}

TEST(SeriesOrder, NamesCompareTheirNumbersAsNumbers) {
    const struct {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"IM2", "IM10", true},  {"IM10", "IM2", false},    {"a/IM9", "b/IM1", true}, {"IM01", "IM1", true},
        {"IM1", "IM01", false}, {"slice", "slice1", true}, {"IM7b", "IM7a", false},  {"", "a", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameBefore(c.a, c.b), c.before) << c.a << " " << c.b;
    }
}

TEST(SeriesOrder, AMultiFrameFileGivesItsFramesInTurnAmongTheSlices) {
    CTempDir folder;
    const auto write = [&](const std::string& name, int number,
                           const std::vector<std::uint16_t>& firstPixels) {
        CDicomWriter writer;
        writer.Text(0x0020, 0x000E, "UI", "2.25.9").Text(0x0020, 0x0013, "IS", std::to_string(number));
        writer.Image(2, 2, 1, 16, 16, false, "MONOCHROME2", static_cast<int>(firstPixels.size()));
        std::vector<std::uint16_t> words;
        for (const std::uint16_t first : firstPixels) {
            words.insert(words.end(), {first, 0, 0, 0});
        }
        writer.Bytes(0x7FE0, 0x0010, "OW", LittleEndianWords(words));
        writer.Save(folder.File(name));
    };
    write("a", 2, {10, 11, 12});
    write("b", 1, {7});
    const CSeriesSet set = ReadSeriesSet({folder.Path()});
    const CSeriesDocument& series = OnlySeries(set);
    EXPECT_EQ(SlicesShown(series), Range({7, 10, 11, 12}));
    EXPECT_EQ(series.FileOfPage(2).name, "a");
    std::set<std::string> keys;
    for (int page = 0; page < series.PageCount(); ++page) {
        keys.insert(series.PageKey(page));
    }
    EXPECT_EQ(keys.size(), 4u);
}

TEST(SeriesOrder, ASecondCopyOfAnImageIsLeftOutAndListed) {
    CTempDir folder;
    const Texts names = WriteSlices(folder.File("a"), SmallSlices(3, 4));
    fs::create_directories(folder.File("b"));
    fs::copy_file(folder.File("a/" + names[1]), folder.File("b/copy"));
    const CSeriesSet set = ReadSeriesSet({folder.Path()});
    const CSeriesDocument& series = OnlySeries(set);
    EXPECT_EQ(series.PageCount(), 3);
    ASSERT_EQ(series.Notes().duplicates.size(), 1u);
    EXPECT_EQ(series.Notes().duplicates[0].name, "b/copy");
    EXPECT_EQ(series.Notes().duplicates[0].reason, "The same image as a/" + names[1] + ".");
    // A series grown by an instance it holds already stays as it was.
    std::string error;
    const auto again = series.Grown({ReadSeriesFile(folder.File("b/copy"), "again", error)});
    EXPECT_EQ(again->PageCount(), 3);
}

TEST(SeriesFile, HeadersAreReadUpToThePixelDataAndNoFurther) {
    CTempDir folder;
    CSyntheticSlices slices = SmallSlices(1, 1);
    slices.size = 64;
    const Texts names = WriteSlices(folder.Path(), slices);
    const std::string path = folder.File(names[0]);
    const std::uintmax_t size = fs::file_size(path);

    std::string error;
    const std::shared_ptr<const CSeriesFile> file = ReadSeriesFile(path, names[0], error);
    ASSERT_TRUE(file) << error;
    const std::size_t pixelBytes = 64 * 64 * 2;
    EXPECT_TRUE(file->header->stoppedAtPixelData);
    EXPECT_EQ(file->header->pixelDataOffset, size - pixelBytes);
    EXPECT_LE(file->head.size(), size - pixelBytes + 4096);
    const CDicomElement* pixels = file->header->dataSet.Find(DicomTags::kPixelData);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(pixels->value.Empty());
    EXPECT_EQ(pixels->declaredLength, pixelBytes);
    EXPECT_EQ(file->format.rows, 64);
    ASSERT_TRUE(file->position);
    EXPECT_EQ(*file->position, (std::array<double, 3>{-160, -160, 0}));

    // A header longer than the first read is read on until its pixel data.
    CDicomWriter big;
    big.Image(4, 4, 1, 16, 16, false, "MONOCHROME2");
    big.Text(0x0020, 0x0032, "DS", "1\\2\\3");
    big.Bytes(0x0009, 0x1010, "OB", std::vector<std::uint8_t>(100000, 7));
    big.Bytes(0x7FE0, 0x0010, "OW", std::vector<std::uint8_t>(32, 1));
    big.Save(folder.File("big"));
    const std::shared_ptr<const CSeriesFile> read = ReadSeriesFile(folder.File("big"), "big", error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->HasImage()) << read->imageProblem;
    EXPECT_EQ(*read->position, (std::array<double, 3>{1, 2, 3}));
}

TEST(SeriesFile, DamagedAndForeignFilesAreRefusedWithTheirReasons) {
    CTempDir folder;
    const Texts names = WriteSlices(folder.Path(), SmallSlices(2, 5));
    CutInside(folder.File(names[0]), "MONOCHROME2");
    Truncate(folder.File(names[1]), fs::file_size(folder.File(names[1])) - 10);  // inside the pixels
    // A pipe named among several files must not hold the reading up waiting for a writer.
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    const std::string cases[] = {names[0], names[1], "notes.txt", "empty", "missing", "long", "pipe"};
    folder.Write("notes.txt", "a text, not DICOM");
    folder.Write("empty", "");
    // No pixel data in the first 32 MB: not read on to its end.
    CDicomWriter longHeader;
    longHeader.Bytes(0x0009, 0x1010, "OB", std::vector<std::uint8_t>(std::size_t{40} << 20, 1));
    longHeader.Save(folder.File("long"));
    for (const std::string& name : cases) {
        std::string error;
        EXPECT_FALSE(ReadSeriesFile(folder.File(name), name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(SeriesFile, APipeOpenedAsAFileIsRefusedAtOnce) {
    CTempDir folder;
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(IsDicomDirectory(folder.File("pipe")));
    CImageViewerControl control;
    EXPECT_FALSE(control.Open(folder.File("pipe")));
    EXPECT_EQ(control.LastError(), "It is not a file.");
}

// A folder of two series in sub-folders, with a damaged slice in the middle of one, a text
// file and a DICOM file that holds no image.
class MixedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        CSyntheticSlices axial = SmallSlices(5, 7);
        axial.seriesUid = "2.25.71";
        axial.description = "Axial";
        axial.seriesNumber = 2;
        axialNames = WriteSlices(folder.File("axial"), axial);
        axialOrder = OrderAlongNormal(axial);
        CutInside(folder.File("axial/" + axialNames[2]), "MONOCHROME2");
        CSyntheticSlices scout = SmallSlices(3, 8);
        scout.seriesUid = "2.25.72";
        scout.description = "Scout";
        scout.seriesNumber = 1;
        WriteSlices(folder.File("scout"), scout);
        folder.Write("notes.txt", "not an image");
        CDicomWriter report;
        report.Text(0x0008, 0x0060, "CS", "SR").Text(0x0020, 0x000E, "UI", "2.25.73");
        report.Save(folder.File("report.dcm"));
    }

    CTempDir folder;
    Texts axialNames;
    std::vector<int> axialOrder;
};

TEST_F(MixedFolder, EachSeriesStacksApartAndWhatWasLeftOutIsListedWithItsReason) {
    const CSeriesSet set = ReadSeriesSet({folder.Path()});
    ASSERT_EQ(set.series.size(), 2u) << set.error;
    EXPECT_EQ(set.series[0]->Label(), "Scout (CT, 3 slices)");
    EXPECT_EQ(set.series[1]->Label(), "Axial (CT, 4 slices)");
    std::vector<int> expected = axialOrder;
    expected.erase(std::find(expected.begin(), expected.end(), 2));
    EXPECT_EQ(SlicesShown(*set.series[1]), expected);

    const CSeriesNotes& notes = set.series[1]->Notes();
    Texts unread;
    for (const CSkippedFile& skipped : notes.unread) {
        unread.push_back(skipped.name);
        EXPECT_FALSE(skipped.reason.empty()) << skipped.name;
    }
    std::sort(unread.begin(), unread.end());
    EXPECT_EQ(unread, (Texts{"axial/" + axialNames[2], "notes.txt"}));
    ASSERT_EQ(notes.withoutImage.size(), 1u);
    EXPECT_EQ(notes.withoutImage[0].name, "report.dcm");
    EXPECT_EQ(notes.withoutImage[0].reason, "The file holds no pixel data.");

    // Every slice describes its own file, with what the series left out.
    const CSeriesDocument& axial = *set.series[1];
    for (int page = 0; page < axial.PageCount(); ++page) {
        const CMetadataSection& file = axial.PageMetadata(page)->front();
        EXPECT_EQ(file.entries.front().value, axial.FileOfPage(page).name);
        const auto has = [&](const std::string& name, const std::string& value) {
            return std::any_of(file.entries.begin(), file.entries.end(),
                               [&](const CMetadataEntry& e) { return e.name == name && e.value == value; });
        };
        EXPECT_TRUE(has("Slice", std::to_string(page + 1) + " of 4"));
        EXPECT_TRUE(has("Unread Files", "2 files could not be read"));
        EXPECT_TRUE(has("report.dcm", "The file holds no pixel data."));
    }
}

TEST_F(MixedFolder, ADicomdirOpensTheFilesItReferencesInItsSubfoldersWhateverTheirCase) {
    // Media written elsewhere name files in capitals; these folders are in small letters.
    const auto record = [](const std::string& id) {
        return CDicomWriter::Item(CDicomWriter::EEncoding::ExplicitLittle)
            .Text(0x0004, 0x1430, "CS", "IMAGE")
            .Text(0x0004, 0x1500, "CS", id);
    };
    std::vector<CDicomWriter> records;
    for (int slice : {0, 1, 3}) {
        records.push_back(record("AXIAL\\" + axialNames[static_cast<std::size_t>(slice)]));
    }
    records.push_back(record("AXIAL\\GONE"));
    CDicomWriter dicomdir;
    // The meta information takes its media storage class from the SOP class.
    dicomdir.Text(0x0008, 0x0016, "UI", "1.2.840.10008.1.3.10").Sequence(0x0004, 0x1220, records);
    dicomdir.Save(folder.File("DICOMDIR"));
    fs::rename(folder.File("axial"), folder.File("Axial"));

    const CSeriesSet set = ReadSeriesSet({folder.File("DICOMDIR")});
    const CSeriesDocument& series = OnlySeries(set);
    std::vector<int> expected;
    std::copy_if(axialOrder.begin(), axialOrder.end(), std::back_inserter(expected),
                 [](int slice) { return slice == 0 || slice == 1 || slice == 3; });
    EXPECT_EQ(SlicesShown(series), expected);
    ASSERT_EQ(series.Notes().unread.size(), 1u);
    EXPECT_EQ(series.Notes().unread[0].name, "Axial/GONE");
}

TEST(SeriesSet, AFolderFullOfOtherFilesListsTheFirstHundredAndCountsTheRest) {
    CTempDir folder;
    WriteSlices(folder.Path(), SmallSlices(1, 2));
    for (int index = 0; index < 105; ++index) {
        folder.Write("other" + std::to_string(index) + ".txt", "text");
    }
    const CSeriesSet set = ReadSeriesSet({folder.Path()});
    const CMetadataSection& file = OnlySeries(set).Metadata().front();
    const auto unread = std::find_if(file.entries.begin(), file.entries.end(),
                                     [](const CMetadataEntry& e) { return e.name == "Unread Files"; });
    ASSERT_NE(unread, file.entries.end());
    EXPECT_EQ(unread->value, "105 files could not be read");
    ASSERT_EQ(file.entries.end() - unread, 102);
    EXPECT_EQ(file.entries.back().name, "More");
    EXPECT_EQ(file.entries.back().value, "and 5 files more");
}

TEST(SeriesSet, NothingToStackIsAFailureThatSaysWhy) {
    CTempDir empty;
    EXPECT_EQ(ReadSeriesSet({empty.Path()}).error, "There are no files to open.");
    CTempDir texts;
    texts.Write("a.txt", "text");
    const CSeriesSet set = ReadSeriesSet({texts.Path()});
    EXPECT_TRUE(set.series.empty());
    EXPECT_EQ(set.error, "No file holds an image (1 file could not be read).");
}

// The real control over a series: read on a worker, paged, saved, grown.
class SeriesInTheControl : public MixedFolder {
protected:
    void SetUp() override {
        MixedFolder::SetUp();
        control.resize(300, 200);
        control.show();
    }

    CImageViewerControl control;
};

TEST_F(SeriesInTheControl, AFolderOpensOnAWorkerThenPagesShowEachSlicesOwnFile) {
    QSignalSpy changed(&control, &CImageViewerControl::DocumentChanged);
    ASSERT_TRUE(control.OpenFile(folder.Path()));
    EXPECT_EQ(control.PageCount(), 0);  // the headers are still being read
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }));
    EXPECT_FALSE(control.IsReadingSeries());
    ASSERT_EQ(control.SeriesCount(), 2);
    EXPECT_EQ(control.ShownSeries(), 0);
    EXPECT_EQ(control.PageCount(), 3);
    // The menu's Series submenu names them and shows the one chosen.
    const std::unique_ptr<QMenu> menu(control.CreateMenu(nullptr));
    QMenu* series = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Series") {
            series = action->menu();
        }
    }
    ASSERT_TRUE(series);
    const QList<QAction*> choices = series->actions();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0]->text(), "Scout (CT, 3 slices)");
    EXPECT_TRUE(choices[0]->isChecked());
    choices[1]->trigger();
    EXPECT_EQ(control.ShownSeries(), 1);
    EXPECT_EQ(changed.count(), 2);

    QSignalSpy described(&control, &CImageViewerControl::MetadataChanged);
    std::vector<int> expected = axialOrder;
    expected.erase(std::find(expected.begin(), expected.end(), 2));
    for (int page = 1; page <= control.PageCount(); ++page) {
        ASSERT_TRUE(control.GoToPage(page));
        EXPECT_EQ(control.EntryValue(0, 0),
                  "axial/" + axialNames[static_cast<std::size_t>(expected[page - 1])]);
    }
    EXPECT_EQ(described.count(), 3);

    // b = 1 saves the whole stack.
    const std::string saved = folder.File("stack.tif");
    ASSERT_EQ(control.SaveImage(saved, "", 0, 1), 1) << control.LastError();
    EXPECT_EQ(QImageReader(QString::fromStdString(saved)).imageCount(), 4);

    // Opening the same folder again shows the chosen series from its start, without reading.
    ASSERT_TRUE(control.OpenFile(folder.Path()));
    EXPECT_FALSE(control.IsReadingSeries());
    EXPECT_EQ(control.ShownSeries(), 1);
    EXPECT_EQ(control.ShowFileIndex(), 1);
}

TEST_F(SeriesInTheControl, AFolderWithoutImagesOpensNothingAndSaysSo) {
    CTempDir texts;
    texts.Write("a.txt", "text");
    ASSERT_TRUE(control.OpenFile(texts.Path()));
    EXPECT_FALSE(control.FinishReading());
    EXPECT_EQ(control.LastError(), "No file holds an image (1 file could not be read).");
    EXPECT_EQ(control.PageCount(), 0);
    EXPECT_EQ(control.EntryName(0, 1), "Error");
    EXPECT_EQ(control.EntryName(0, 2), "a.txt");
}

TEST_F(SeriesInTheControl, AGrownSeriesKeepsTheShownSliceWhereverItsPageMoves) {
    // Slices arrive out of order: first those at the far end of the stack, then the rest.
    std::vector<std::shared_ptr<const CSeriesFile>> first;
    std::vector<std::shared_ptr<const CSeriesFile>> later;
    for (std::size_t rank = 0; rank < axialOrder.size(); ++rank) {
        const int slice = axialOrder[rank];
        if (slice == 2) {
            continue;  // the damaged one
        }
        std::string error;
        const std::string name = axialNames[static_cast<std::size_t>(slice)];
        auto file = ReadSeriesFile(folder.File("axial/" + name), name, error);
        ASSERT_TRUE(file) << error;
        (rank >= 3 ? first : later).push_back(file);
    }
    const auto small = CSeriesDocument::Create(first, {});
    ASSERT_EQ(small->PageCount(), 2);
    control.ShowDocument(small, folder.File("axial"));
    ASSERT_TRUE(control.GoToPage(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.IsPageShown(); }));
    const std::string shown = small->PageKey(1);
    control.Start(1000);

    const auto grown = small->Grown(later);
    ASSERT_EQ(grown->PageCount(), 4);
    EXPECT_EQ(grown->Files()[0], later[0]);  // records are shared, not read again
    control.ReplaceDocument(grown);
    EXPECT_EQ(control.PageCount(), 4);
    EXPECT_EQ(control.CurrentPage(), 3);
    EXPECT_EQ(grown->PageKey(3), shown);
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_TRUE(control.IsPageShown());
}

// A document of twenty grey pages that writes down which pages are decoded, in order.
class CRecordingDocument : public CImageDocument {
public:
    int PageCount() const override { return 20; }
    QSize PageSize(int) const override { return {2, 2}; }
    bool DecodePage(int page, CFrame& frame, std::string&) const override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_decoded.push_back(page);
        }
        frame.width = frame.height = 2;
        frame.samples = std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(page));
        frame.ComputeRange();
        return true;
    }
    CDisplayParameters DisplayParameters(int) const override { return {}; }
    const CMetadata& Metadata() const override { return m_metadata; }

    std::vector<int> Decoded() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_decoded;
    }

private:
    CMetadata m_metadata;
    mutable std::mutex m_mutex;
    mutable std::vector<int> m_decoded;
};

TEST(SeriesPaging, SlicesAheadInTheDirectionOfTravelAreDecodedFirst) {
    CImageViewerControl control;
    const auto document = std::make_shared<CRecordingDocument>();
    control.ShowDocument(document, "recorded");
    const auto settled = [&](std::size_t count) {
        return QTest::qWaitFor([&] { return control.IsPageShown() && document->Decoded().size() >= count; });
    };
    // Pages counted from 0 here. The first page, then two ahead.
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(document->Decoded(), Range({0, 1, 2}));
    // Forwards to 12: the next one, the one behind, then the one after the next.
    control.GoToPage(13);
    ASSERT_TRUE(settled(7)) << testing::PrintToString(document->Decoded());
    // Backwards to 11 (at hand) and on to 10: the pages below them are decoded, not 13 again.
    control.GoToPage(12);
    control.GoToPage(11);
    ASSERT_TRUE(settled(10)) << testing::PrintToString(document->Decoded());
    EXPECT_EQ(document->Decoded(), Range({0, 1, 2, 12, 13, 11, 14, 10, 9, 8}));
}

}  // namespace
