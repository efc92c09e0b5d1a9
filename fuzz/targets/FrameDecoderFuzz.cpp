// Decodes a fuzzed code stream with one of the in-process frame decoders (JPEG, lossless JPEG,
// JPEG-LS, JPEG 2000), as the viewer engine does for a compressed frame. The build makes one
// target per decoder (FUZZED_DECODER is its index in kDecoders). The input's first eight bytes
// declare the frame's layout (the first names the decoder the seed was made for); the rest is
// the code stream. Beyond the
// sanitizers it checks what the engine relies on: a decoded frame covers its declared size, and a
// decoder that refuses says why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/codecs/FrameDecoders.h"

namespace {

// Larger declared frames only cost the fuzzer memory and time; the decoders' checks are the same.
constexpr std::size_t kMaxSamples = std::size_t{1} << 22;

const FFrameDecoder kDecoders[] = {DecodeJpegFrame, DecodeLosslessJpegFrame, DecodeJpegLsFrame,
                                   DecodeJpeg2000Frame};
const char* const kPhotometrics[] = {"MONOCHROME2",  "MONOCHROME1", "RGB",     "YBR_FULL",
                                     "YBR_FULL_422", "YBR_RCT",     "YBR_ICT", "PALETTE COLOR"};

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    CPixelFormat format;
    format.rows = data[1] | data[2] << 8;
    format.columns = data[3] | data[4] << 8;
    format.samplesPerPixel = (data[5] & 1) != 0 ? 3 : 1;
    format.bitsAllocated = (data[6] & 1) != 0 ? 16 : 8;
    format.bitsStored = format.bitsAllocated;
    format.highBit = format.bitsStored - 1;
    format.isSigned = (data[6] & 2) != 0;
    SetPhotometric(format, kPhotometrics[data[7] % (sizeof kPhotometrics / sizeof *kPhotometrics)]);
    const std::size_t samples = format.PixelCount() * static_cast<std::size_t>(format.samplesPerPixel);
    if (samples == 0 || samples > kMaxSamples) {
        return 0;
    }
    const FFrameDecoder decoder = kDecoders[FUZZED_DECODER];
    std::vector<std::uint8_t> out;
    std::string error;
    const EFrameDecode result = decoder({data + 8, size - 8}, format, out, error);
    if (result == EFrameDecode::Decoded) {
        Require(out.size() >= samples * static_cast<std::size_t>(format.bitsAllocated / 8));
        Require(format.bitsStored >= 1 && format.bitsStored <= format.bitsAllocated);
    }
    if (result == EFrameDecode::Failed) {
        Require(!error.empty());
    }
    return 0;
}
