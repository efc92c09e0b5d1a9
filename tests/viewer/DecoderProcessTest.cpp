// The decoder processes' time limit: a frame that keeps a decoder busy longer than its limit fails
// with that reason, and the next frame gets a working decoder again.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include "common/TempDir.h"
#include "dicomgen/DicomWriter.h"
#include "viewer/DecoderProcess.h"
#include "viewer/ImageDocument.h"
#include "viewer/writers/ImageWriter.h"

namespace {

constexpr char kJpeg2000[] = "1.2.840.10008.1.2.4.90";

TEST(DecoderProcess, AFrameThatKeepsTheDecoderBusyFailsAtItsTimeLimit) {
    // Noise does not compress: decoding this frame takes the decoder a good part of a second.
    constexpr int kSize = 1200;
    QImage noise(kSize, kSize, QImage::Format_Grayscale8);
    QRandomGenerator random(3);
    for (int y = 0; y < kSize; ++y) {
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), kSize / 4);
    }
    CTempDir folder;
    std::string error;
    ASSERT_TRUE(SaveImageFile(noise, folder.File("noise.j2k"), {}, error)) << error;
    QFile file(QString::fromStdString(folder.File("noise.j2k")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stream = file.readAll();
    const std::vector<CByteView> fragments = {
        {reinterpret_cast<const std::uint8_t*>(stream.constData()), static_cast<std::size_t>(stream.size())}};
    CPixelFormat declared;
    declared.rows = kSize;
    declared.columns = kSize;
    SetPhotometric(declared, "MONOCHROME2");

    for (const int limit : {20, 60000}) {
        CPixelFormat format = declared;
        std::vector<std::uint8_t> out;
        const bool decoded = DecodeInDecoderProcess(DecoderPrograms::kGdcm, fragments, kJpeg2000, limit,
                                                    format, out, error) == EFrameDecode::Decoded;
        if (limit == 20) {
            EXPECT_FALSE(decoded);
            EXPECT_NE(error.find("took longer than 20 ms"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(decoded) << error;
            ASSERT_GE(out.size(), std::size_t{kSize} * kSize);
            EXPECT_EQ(std::memcmp(out.data(), noise.constScanLine(0), kSize), 0);
        }
    }
}

// A JPEG-LS stream of 64 x 64 with a few damaged bytes (found by fuzzing) on which CharLS spends
// seconds before it fails: the page fails at the frame's limit, about 2 s, instead.
TEST(DecoderProcess, ADamagedJpegLsStreamFailsItsPageAtTheFramesTimeLimit) {
    QFile fixture(VITRINE_TEST_DATA "/damaged-64x64.jls");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    stream.resize(stream.size() + stream.size() % 2);
    CDicomWriter writer("1.2.840.10008.1.2.4.80");
    writer.Image(64, 64, 1, 16, 16, true, "MONOCHROME2");
    writer.Encapsulated({}, {stream});
    CTempDir folder;
    const std::string path = folder.File("damaged.dcm");
    ASSERT_TRUE(writer.Save(path));
    std::string error;
    const auto damaged = OpenImageDocument(path, error);
    ASSERT_TRUE(damaged) << error;
    CFrame frame;
    EXPECT_FALSE(damaged->DecodePage(0, frame, error));
    EXPECT_NE(error.find("took longer than 2002 ms"), std::string::npos) << error;

    const auto sound = OpenImageDocument(PYDICOM_DATA "/test_files/MR_small_jpeg_ls_lossless.dcm", error);
    ASSERT_TRUE(sound) << error;
    EXPECT_TRUE(sound->DecodePage(0, frame, error)) << error;
}

}  // namespace
