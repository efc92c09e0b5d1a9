// Our decoders (in-process, and CharLS in vitrine-jpegls) against GDCM's in vitrine-codec: on
// every compressed file of pydicom's corpus and on CT, MR and colour pictures compressed here by
// DCMTK and GDCM in each syntax, a frame ours decode comes out as GDCM's decode it, to the sample.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <map>

#include "common/TempDir.h"
#include "dicom/DicomParser.h"
#include "dicom/EncapsulatedFrames.h"
#include "dicom/PixelFormat.h"
#include "dicom/PixelUnpack.h"
#include "dicomgen/DicomWriter.h"
#include "viewer/DecoderProcess.h"
#include "viewer/codecs/FrameDecoders.h"

namespace {

// Frames compared per file: enough for multi-frame files, short for long ones.
constexpr int kFramesPerFile = 3;

// Returns an empty vector when the file cannot be opened, so the parse that follows fails and the
// file is skipped.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

bool Unpacked(std::vector<std::uint8_t>& bytes, const CPixelFormat& format, CFrame& frame) {
    // Bytes one native frame needs, rounded up from its bit count: a frame of 13 bits needs (13 +
    // 7) / 8 = 2 bytes.
    const std::uint64_t need = (format.NativeFrameBits() + 7) / 8;
    std::string error;
    // A decode shorter than one frame of the format cannot be unpacked, so it counts as a failed
    // unpack.
    if (bytes.size() < need) {
        return false;
    }
    // Longer output is cut to exactly one frame, so both decodes are unpacked from buffers of the
    // same length.
    bytes.resize(static_cast<std::size_t>(need));
    return UnpackFrame({bytes.data(), bytes.size()}, 0, format, false, frame, error);
}

// Per-syntax counts: frames our decoders decoded, and frames they declined and left to GDCM's.
struct CTally {
    int ours = 0;
    int left = 0;
};

// Compares the first frames of one file; counts them by syntax.
void CompareFile(const std::string& path, std::map<std::string, CTally>& tally) {
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    CDicomFile dicom;
    std::string error;
    CPixelFormat declared;
    if (!ParseDicom({bytes.data(), bytes.size()}, dicom, error) ||
        !ReadPixelFormat(dicom.dataSet, declared, error)) {
        return;
    }
    // Empty when no in-process decoder handles the syntax; the two JPEG-LS syntaxes go to a
    // decoder process instead.
    const FFrameDecoder decoder = InProcessFrameDecoder(dicom.transferSyntax);
    const bool jpegLs =
        dicom.transferSyntax == "1.2.840.10008.1.2.4.80" || dicom.transferSyntax == "1.2.840.10008.1.2.4.81";
    const CDicomElement* pixels = dicom.dataSet.Find(DicomTags::kPixelData);
    // Skips a file when our side has no decoder for it, when it has no pixel data, or when its
    // pixel data is not encapsulated.
    if ((!decoder && !jpegLs) || !pixels || !pixels->encapsulated) {
        return;
    }
    // Groups the fragments into frames; only the first kFramesPerFile of them are compared.
    const auto frames = SplitFrames(*pixels, dicom.dataSet, declared.frames);
    for (std::size_t index = 0; index < frames.size() && index < kFramesPerFile; ++index) {
        std::vector<std::uint8_t> joined;
        // The in-process decoder takes one contiguous stream, so the frame's fragments are
        // concatenated; the decoder process gets the fragment list unchanged.
        for (const CByteView& fragment : frames[index]) {
            joined.insert(joined.end(), fragment.data, fragment.data + fragment.size);
        }
        CPixelFormat ours = declared;
        std::vector<std::uint8_t> ourBytes;
        std::string reason;
        // Each side starts from its own copy of the declared format, which the decoder may change
        // to describe what it returned.
        const EFrameDecode result =
            jpegLs ? DecodeInDecoderProcess(DecoderPrograms::kJpegLs, frames[index], dicom.transferSyntax,
                                            DecodeTimeLimitMs(ours), ours, ourBytes, reason)
                   : decoder({joined.data(), joined.size()}, ours, ourBytes, reason);
        // A frame ours do not decode is not a failure: it is counted and not compared.
        if (result != EFrameDecode::Decoded) {
            ++tally[dicom.transferSyntax].left;
            continue;
        }
        ++tally[dicom.transferSyntax].ours;
        CPixelFormat theirs = declared;
        std::vector<std::uint8_t> theirBytes;
        const std::string name = path + " frame " + std::to_string(index + 1);
        // Once ours decode a frame, GDCM's must decode it too; a failed assertion returns from
        // CompareFile and skips the file's remaining frames.
        ASSERT_EQ(DecodeInDecoderProcess(DecoderPrograms::kGdcm, frames[index], dicom.transferSyntax,
                                         DecodeTimeLimitMs(theirs), theirs, theirBytes, error),
                  EFrameDecode::Decoded)
            << name << ": the decoder process fails where ours decodes: " << error;
        // Our output is unpacked as not subsampled, whatever the declared format says; theirs
        // keeps the format its decoder reported.
        ours.subsampled = false;
        CFrame a;
        CFrame b;
        ASSERT_TRUE(Unpacked(ourBytes, ours, a)) << name;
        ASSERT_TRUE(Unpacked(theirBytes, theirs, b)) << name;
        EXPECT_EQ(a.photometric, b.photometric) << name;
        EXPECT_EQ(a.bitsStored, b.bitsStored) << name;
        // The samples must be equal exactly, with no tolerance.
        EXPECT_TRUE(a.samples == b.samples) << name << ": samples differ";
    }
}

// Runs a compressing tool; fails the test when it does.
void RunTool(const QString& program, QStringList arguments) {
    QProcess process;
    process.start(program, arguments);
    // Fails when the tool runs longer than 60 s or exits non-zero, and puts its standard error in
    // the message.
    ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

// A 256 x 200 picture with edges, gradients and noise, written natively.
std::string WriteNative(const CTempDir& folder, const std::string& name, int samples, int bits,
                        bool isSigned) {
    CDicomWriter writer;
    const int rows = 200;
    const int columns = 256;
    // Bits Allocated is 16 when more than 8 bits are stored and 8 otherwise; colour is RGB, grey
    // is MONOCHROME2, one frame.
    writer.Image(rows, columns, samples, bits > 8 ? 16 : 8, bits, isSigned,
                 samples == 3 ? "RGB" : "MONOCHROME2", 1);
    std::vector<std::uint8_t> pixels;
    std::uint32_t noise = 12345;
    // The largest stored value: 4095 for 12 unsigned bits, 32767 for 16 signed bits.
    const int top = (1 << (isSigned ? bits - 1 : bits)) - 1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            for (int s = 0; s < samples; ++s) {
                // A linear congruential generator with a fixed seed that wraps modulo 2^32, so
                // every run writes the same pixels; its top four bits add noise from 0 to 15.
                noise = noise * 1103515245 + 12345;
                // A disc of radius about 63 around (128, 100) adds half the range, which gives
                // sharp edges.
                const int disc = (x - 128) * (x - 128) + (y - 100) * (y - 100) < 4000 ? top / 2 : 0;
                // The gradient repeats every top / 4 + 1 values, and its offset differs per sample
                // so the colour channels differ.
                int value = (x * 7 + y * 3 + s * 50) % (top / 4 + 1) + disc + static_cast<int>(noise >> 28);
                // Clamped to top; signed pictures are shifted down by top / 3, so the 16-bit
                // signed source spans -10922 to 21845.
                value = std::min(value, top) - (isSigned ? top / 3 : 0);
                // Stored little-endian: the low byte first, then the high byte when more than 8
                // bits are stored.
                pixels.push_back(static_cast<std::uint8_t>(value));
                if (bits > 8) {
                    pixels.push_back(static_cast<std::uint8_t>(value >> 8));
                }
            }
        }
    }
    writer.Bytes(0x7FE0, 0x0010, bits > 8 ? "OW" : "OB", pixels);
    const std::string path = folder.File(name);
    writer.Save(path);
    return path;
}

TEST(CodecAgreement, InProcessDecodersAgreeWithTheDecoderProcess) {
    std::map<std::string, CTally> tally;
    // Walks the corpus's test files, subfolders included.
    QDirIterator files(QString(PYDICOM_DATA) + "/test_files", QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        CompareFile(files.next().toStdString(), tally);
    }
    CTempDir folder;
    struct CSource {
        const char* name;
        int samples;
        int bits;
        bool isSigned;
    };
    const CSource sources[] = {{"ct16s.dcm", 1, 16, true},
                               {"mr12.dcm", 1, 12, false},
                               {"grey8.dcm", 1, 8, false},
                               {"rgb8.dcm", 3, 8, false}};
    for (const CSource& source : sources) {
        const std::string native =
            WriteNative(folder, source.name, source.samples, source.bits, source.isSigned);
        const QString in = QString::fromStdString(native);
        const QString stem = QString::fromStdString(folder.File(source.name));
        std::vector<std::pair<QString, QStringList>> tools = {{"dcmcjpeg", {"+e1"}},
                                                              {"dcmcjpeg", {"+el", "+sv", "3"}},
                                                              {"dcmcjpeg", {"+el", "+sv", "7"}},
                                                              {"gdcmconv", {"--j2k"}}};
        // The JPEG-LS versions are made only from unsigned sources.
        if (!source.isSigned) {
            tools.push_back({"dcmcjpls", {"+el"}});
            tools.push_back({"dcmcjpls", {"+en"}});
        }
        // The +eb and +ep runs are made only from sources of at most 12 bits.
        if (source.bits <= 12) {
            tools.push_back({"dcmcjpeg", {"+eb"}});
            tools.push_back({"dcmcjpeg", {"+ep"}});
        }
        int count = 0;
        for (const auto& [program, options] : tools) {
            // The stem keeps its .dcm, so ct16s.dcm gives ct16s.dcm.0.dcm, ct16s.dcm.1.dcm and so
            // on.
            const QString out = stem + "." + QString::number(count++) + ".dcm";
            RunTool(program, QStringList(options) << in << out);
            CompareFile(out.toStdString(), tally);
        }
    }
    for (const auto& [syntax, counts] : tally) {
        std::printf("[ codecs ] %s: %d frames by ours, %d left to GDCM's\n", syntax.c_str(), counts.ours,
                    counts.left);
    }
    // Every family reaches our decoder.
    for (const char* syntax : {"1.2.840.10008.1.2.4.50", "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.57",
                               "1.2.840.10008.1.2.4.80", "1.2.840.10008.1.2.4.90"}) {
        // operator[] inserts a zero tally for a syntax that was never seen, so a family that no
        // file reached fails here as well.
        EXPECT_GT(tally[syntax].ours, 0) << syntax;
    }
}

}  // namespace
