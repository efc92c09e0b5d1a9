// vitrine-export as scripts see it: its output, files, exit statuses and messages.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>

#include "ExportCommand.h"
#include "common/IndependentDecoder.h"
#include "common/TempDir.h"
#include "dicomgen/DicomWriter.h"
#include "dicomgen/SyntheticSeries.h"

namespace {

// status is the exit code, or -1 when the tool did not exit normally.
struct CRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool at EXPORT_TOOL, waits up to 30 s, and collects both streams after it ends.
CRun Export(const QStringList& arguments) {
    QProcess process;
    process.start(EXPORT_TOOL, arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

class ExportCliTest : public ::testing::Test {
protected:
    // Writes two.dcm: two 3 x 2 pages of 16-bit samples, window centre 100 and width 200 in
    // (0028,1050) and (0028,1051), and a text entry holding a tab, a newline and a backslash for
    // the escaping checks.
    void SetUp() override {
        CDicomWriter writer;
        writer.Image(2, 3, 1, 16, 16, false, "MONOCHROME2", 2);
        writer.Text(0x0028, 0x1050, "DS", "100").Text(0x0028, 0x1051, "DS", "200");
        writer.Text(0x4000, 0x4000, "LT", "tab\there\nnew\\line");
        std::vector<std::uint8_t> pixels;
        // Little-endian 16-bit samples: page 1 holds 0 to 250 and page 2 holds 10 to 60, six
        // values each, first row first.
        for (const int value : {0, 50, 100, 150, 200, 250, 10, 20, 30, 40, 50, 60}) {
            pixels.push_back(static_cast<std::uint8_t>(value));
            pixels.push_back(0);
        }
        writer.Bytes(0x7FE0, 0x0010, "OW", pixels);
        m_file = QString::fromStdString(m_folder.File("two.dcm"));
        writer.Save(m_file.toStdString());
    }

    QString Out(const char* name) const { return QString::fromStdString(m_folder.File(name)); }

    static std::vector<int> Row(const QImage& image, int y) {
        std::vector<int> row;
        for (int x = 0; x < image.width(); ++x) {
            row.push_back(qGray(image.pixel(x, y)));
        }
        return row;
    }

    CTempDir m_folder;
    QString m_file;
};

// Every line has five tab-separated fields and the first line names the file. Tab, newline and
// backslash in a value are escaped so that an entry never spans lines.
TEST_F(ExportCliTest, InfoWritesOneEscapedTabSeparatedLinePerEntry) {
    const CRun run = Export({"info", m_file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("0\tFile\t0\tFile Name\ttwo.dcm\n", 0), 0u);
    EXPECT_NE(run.out.find("\tText\t0\t(4000,4000) TextComments\ttab\\there\\nnew\\\\line\n"),
              std::string::npos);
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        ++lines;
    }
    EXPECT_GT(lines, 10u);
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(ExportCliTest, PagesWritesThePageCount) {
    const CRun run = Export({"pages", m_file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2\n");
}

TEST_F(ExportCliTest, SaveWritesTheChosenPageWithTheChosenWindow) {
    struct CCase {
        QStringList options;
        std::vector<int> firstRow;
    };
    // The expected grey levels follow the linear window. Centre 100 and width 200 map 50 to ((50 -
    // 99.5) / 199 + 0.5) * 255, about 64, and minmax over 0 to 250 maps 50 to 51. "50,100" acts as
    // centre 50 and width 100, so 100 reaches 255, and page 2's 10 under the file window gives 13.
    const CCase cases[] = {
        {{}, {0, 64, 128}},                   // page 1, the file's window 100 / 200
        {{"--voi", "minmax"}, {0, 51, 102}},  // page 1 spans 0 to 250
        {{"--voi", "50,100"}, {0, 129, 255}},
        {{"--page", "2", "--voi", "file"}, {13, 26, 38}},
        {{"--page", "2", "--voi", "minmax"}, {0, 51, 102}},  // 10 to 60
    };
    for (const CCase& c : cases) {
        const CRun run = Export(QStringList{"save", m_file, Out("page.png")} + c.options);
        ASSERT_EQ(run.status, 0) << c.options.join(' ').toStdString() << ": " << run.err;
        const QImage image(Out("page.png"));
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(Row(image, 0), c.firstRow) << c.options.join(' ').toStdString();
    }
    // JPEG is lossy, so the test checks only that the file is written and readable; the extra
    // option pairs do not make the tool fail.
    const CRun jpeg =
        Export({"save", m_file, Out("page.jpg"), "--a", "100", "--option", "ignored", "--b", "0"});
    EXPECT_EQ(jpeg.status, 0) << jpeg.err;
    EXPECT_FALSE(QImage(Out("page.jpg")).isNull());
}

TEST_F(ExportCliTest, SaveWritesEveryFormatOfTheSaveFilter) {
    std::vector<std::string> names;
    // One save per extension, and a success must print nothing on either stream.
    for (const char* extension : {"pdf", "psd", "j2k", "j2c", "jpg", "pcx", "wmf", "wbmp", "bmp", "tif",
                                  "tga", "gif", "pgx", "ras", "pnm", "png", "ico"}) {
        const std::string name = std::string("page.") + extension;
        const CRun run = Export({"save", m_file, Out(name.c_str()), "--voi", "minmax"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_TRUE(run.out.empty() && run.err.empty()) << name << ": " << run.out << run.err;
        names.push_back(name);
    }
    // Read back by other programs: the 3 x 2 page, its first row 0, 50 and 100 of 0 to 250.
    const std::map<std::string, CDecodedFile> decoded = DecodeIndependently(m_folder, names);
    for (const std::string& name : names) {
        const CDecodedFile& file = decoded.at(name);
        ASSERT_EQ(file.frames.size(), 1u) << name << ": " << file.error;
        EXPECT_EQ(file.frames[0].Size(), QSize(3, 2)) << name;
        if (name != "page.jpg" && name != "page.wbmp") {
            const std::vector<std::uint8_t>& pixels = file.frames[0].pixels;
            const int step = file.frames[0].channels;
            EXPECT_EQ(std::vector<int>({pixels[0], pixels[static_cast<std::size_t>(step)],
                                        pixels[static_cast<std::size_t>(2 * step)]}),
                      std::vector<int>({0, 51, 102}))
                << name;
        }
    }
}

TEST_F(ExportCliTest, FailuresExitWithTheirStatusAndOneLineNamingTheFile) {
    struct CCase {
        QStringList arguments;
        int status;
        std::string mentions;
    };
    const QString missing = Out("missing.dcm");
    // Cut inside an element header after its first elements: opens, with no page and the reason.
    CDicomWriter header;
    header.Text(0x0008, 0x0020, "DA", "20040119");
    std::vector<std::uint8_t> cut = header.Encode();
    // Appends the tag bytes of (0008,0030) and its VR but no length, so the file ends in the
    // middle of an element header after a complete date element.
    cut.insert(cut.end(), {0x08, 0x00, 0x30, 0x00, 'T', 'M'});
    const QString truncated =
        QString::fromStdString(m_folder.Write("cut.dcm", std::string(cut.begin(), cut.end())));
    // Status 1 covers files that open but cannot be saved as asked. Status 2 covers missing files
    // and bad commands or options. Each case writes exactly one line to stderr and nothing to
    // stdout.
    const CCase cases[] = {
        {{"save", truncated, Out("page.png")}, 1, "ends inside an element header"},
        {{"save", m_file, Out("page.png"), "--page", "3"}, 1, "no page 3"},
        {{"save", m_file, Out("page.unknown")}, 1, "page.unknown"},
        {{"save", missing, Out("page.png")}, 2, "does not exist"},
        {{"info", missing}, 2, "does not exist"},
        {{"pages"}, 2, "usage"},
        {{"convert", m_file}, 2, "unknown command"},
        {{"save", m_file, Out("page.png"), "--voi", "wide"}, 2, "--voi wide"},
        {{"save", m_file, Out("page.png"), "--page"}, 2, "--page"},
    };
    for (const CCase& c : cases) {
        const CRun run = Export(c.arguments);
        const std::string arguments = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << arguments << ": " << run.err;
        // A failure about a file starts its message with that file's path: the missing input when
        // it is among the arguments, otherwise the input at index 1.
        if (c.status == 1 || c.arguments.contains(missing)) {
            const QString named = c.arguments.contains(missing) ? missing : c.arguments[1];
            EXPECT_EQ(run.err.rfind(named.toStdString(), 0), 0u) << run.err;
        }
    }
    // An unknown extension leaves no output file behind.
    EXPECT_FALSE(QFile::exists(Out("page.unknown")));
}

TEST_F(ExportCliTest, AFolderGivesTheCommandsItsSeriesByNumber) {
    // Series a (3 slices, number 1) and b (2 slices, number 2) go into subfolders beside two.dcm,
    // so the folder holds three series. Without --series the first one is used.
    for (const auto& [name, slices] : {std::pair{"a", 3}, std::pair{"b", 2}}) {
        CSyntheticSlices series;
        series.size = 4;
        series.slices = slices;
        series.seriesNumber = slices == 3 ? 1 : 2;
        series.seriesUid = "2.25.5" + std::to_string(slices);
        std::vector<std::string> names;
        std::string error;
        QDir().mkpath(Out(name));
        ASSERT_TRUE(WriteSyntheticSlices(m_folder.File(name), series, names, error)) << error;
    }
    const QString folder = QString::fromStdString(m_folder.Path());
    EXPECT_EQ(Export({"pages", folder}).out, "3\n");
    EXPECT_EQ(Export({"pages", folder, "--series", "2"}).out, "2\n");
    // info names files by their path relative to the folder.
    EXPECT_EQ(Export({"info", folder, "--series", "2"}).out.rfind("0\tFile\t0\tFile Name\tb/IM00001\n", 0),
              0u);
    const CRun saved = Export({"save", folder, Out("stack.tif"), "--series", "2", "--b", "1"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    // Both pages of series 2 go into one multi-page TIFF.
    EXPECT_EQ(QImageReader(Out("stack.tif")).imageCount(), 2);

    const CRun none = Export({"pages", folder, "--series", "4"});  // two.dcm is the third
    EXPECT_EQ(none.status, 2);
    // The message names the folder and how many series it found.
    EXPECT_EQ(none.err, m_folder.Path() + ": there is no series 4 (found 3)\n");
    CTempDir empty;
    EXPECT_EQ(Export({"pages", QString::fromStdString(empty.Path())}).err,
              empty.Path() + ": There are no files to open.\n");
}

// Whatever vitrine-export starts and leaves behind is handed to this process (as the nearest
// reaper) when the tool ends: a decoder process still running, or one ended but not awaited.
TEST_F(ExportCliTest, SaveOfCompressedFilesLeavesNoProcessBehind) {
    // As a child subreaper, this process inherits the tool's orphaned descendants, so the waitpid
    // below can see any process the tool left.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    CDicomWriter writer;
    writer.Image(64, 48, 1, 16, 12, false, "MONOCHROME2", 2);
    std::vector<std::uint16_t> words;
    // Values stay below 4096 so they fit 12 bits, and the count fills two 64 x 48 frames.
    for (int i = 0; i < 64 * 48 * 2; ++i) {
        words.push_back(static_cast<std::uint16_t>(i % 4096));
    }
    std::vector<std::uint8_t> pixels;
    for (const std::uint16_t word : words) {
        pixels.push_back(static_cast<std::uint8_t>(word));
        pixels.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    writer.Bytes(0x7FE0, 0x0010, "OW", pixels);
    const QString native = Out("twelve.dcm");
    writer.Save(native.toStdString());
    // 12-bit JPEG goes to the decoder process; lossless JPEG is decoded in the tool itself.
    for (const char* option : {"+ee", "+e1"}) {
        const QString compressed = Out(option) + ".dcm";
        QProcess encoder;
        // dcmcjpeg from DCMTK writes the compressed copy, and saving page 2 needs the second frame
        // decoded.
        encoder.start("dcmcjpeg", {option, native, compressed});
        ASSERT_TRUE(encoder.waitForFinished(30000) && encoder.exitCode() == 0) << option;
        const CRun run = Export({"save", compressed, Out("page.png"), "--page", "2"});
        EXPECT_EQ(run.status, 0) << option << ": " << run.err;
        int status = 0;
        // With WNOHANG, -1 with ECHILD means there is no child at all, running or ended. A pid
        // means a child was left, and it is killed and reaped so the next round starts clean.
        const pid_t left = waitpid(-1, &status, WNOHANG);
        EXPECT_TRUE(left == -1 && errno == ECHILD) << option << ": process " << left << " was left behind";
        if (left > 0) {
            kill(left, SIGKILL);
            waitpid(left, &status, 0);
        }
    }
    // Turns the subreaper off again so later tests run without it.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(ExportCommand, EscapeFieldKeepsEachEntryOnOneLine) {
    // Backslash is doubled so an escaped \t or \n can be told apart from a literal backslash
    // followed by t or n.
    EXPECT_EQ(EscapeField("a\tb\nc\\d"), "a\\tb\\nc\\\\d");
    EXPECT_EQ(EscapeField("plain"), "plain");
}

}  // namespace
