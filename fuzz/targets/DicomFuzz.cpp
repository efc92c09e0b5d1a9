// Parses a fuzzed DICOM file and decodes what the viewer decodes in its own process: native frames,
// RLE frames, and the text of every element in the file's character set. Frames of other transfer
// syntaxes go to the decoder process, which contains its libraries' faults, and are not fuzzed here.
#include <cstdint>
#include <string>
#include <vector>

#include "dicom/CharacterSet.h"
#include "dicom/DicomParser.h"
#include "dicom/DicomValueText.h"
#include "dicom/EncapsulatedFrames.h"
#include "dicom/PixelFormat.h"
#include "dicom/PixelUnpack.h"
#include "dicom/RleDecoder.h"

namespace {

// Smaller than the viewer's limit, so that the fuzzer's memory limit is never the finding.
constexpr std::uint64_t kMaxFrameBytes = std::uint64_t{64} << 20;
constexpr std::size_t kMaxInflated = std::size_t{64} << 20;
constexpr char kRleLossless[] = "1.2.840.10008.1.2.5";

void DecodeFrame(const CDicomFile& file, const CDicomElement& pixels,
                 const std::vector<std::vector<CByteView>>& frames, CPixelFormat format, int page) {
    CFrame frame;
    std::string error;
    if (!pixels.encapsulated) {
        const std::uint64_t bitOffset = static_cast<std::uint64_t>(page) * format.NativeFrameBits();
        UnpackFrame(pixels.value.Sub(static_cast<std::size_t>(bitOffset / 8)), bitOffset % 8, format,
                    pixels.bigEndian, frame, error);
        return;
    }
    if (file.transferSyntax != kRleLossless || static_cast<std::size_t>(page) >= frames.size()) {
        return;
    }
    std::vector<std::uint8_t> joined;
    for (const CByteView& fragment : frames[static_cast<std::size_t>(page)]) {
        joined.insert(joined.end(), fragment.data, fragment.data + fragment.size);
    }
    format.planar = false;
    format.subsampled = false;
    std::vector<std::uint8_t> bytes;
    if (DecodeRleFrame({joined.data(), joined.size()}, format.rows, format.columns, format.samplesPerPixel,
                       format.bitsAllocated, bytes, error)) {
        UnpackFrame({bytes.data(), bytes.size()}, 0, format, false, frame, error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CDicomFile file;
    std::string error;
    if (!ParseDicom({data, size}, file, error, kMaxInflated)) {
        return 0;
    }
    const CDicomElement* specific = file.dataSet.Find(DicomTags::kSpecificCharacterSet);
    const CCharacterSet characterSet(
        specific ? std::string(reinterpret_cast<const char*>(specific->value.data), specific->value.size)
                 : std::string());
    for (const CDicomDataSet* set : {&file.meta, &file.dataSet}) {
        for (const CDicomElement& element : set->elements) {
            ElementValueText(element, characterSet, file.transferSyntax);
        }
    }
    const CDicomElement* pixels = file.dataSet.Find(DicomTags::kPixelData);
    CPixelFormat format;
    if (pixels == nullptr || !ReadPixelFormat(file.dataSet, format, error)) {
        return 0;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(format.PixelCount()) *
                                     format.samplesPerPixel *
                                     static_cast<std::uint64_t>(std::max(1, format.bitsAllocated / 8));
    if (frameBytes > kMaxFrameBytes || format.frames < 1) {
        return 0;
    }
    const auto frames = pixels->encapsulated ? SplitFrames(*pixels, file.dataSet, format.frames)
                                             : std::vector<std::vector<CByteView>>();
    DecodeFrame(file, *pixels, frames, format, 0);
    if (format.frames > 1) {
        DecodeFrame(file, *pixels, frames, format, format.frames - 1);
    }
    return 0;
}
