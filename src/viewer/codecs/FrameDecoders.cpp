// Which in-process decoder takes which transfer syntax, and the time a frame may take.
#include "FrameDecoders.h"

#include <algorithm>

namespace {

struct CSyntaxDecoder {
    const char* uid;
    FFrameDecoder decoder;
};

// JPEG baseline, extended, spectral selection and progressive (8-bit); lossless (process 14, and
// its first-order prediction); JPEG 2000 in its four forms. JPEG-LS runs in vitrine-jpegls.
const CSyntaxDecoder kDecoders[] = {
    {"1.2.840.10008.1.2.4.50", DecodeJpegFrame},         {"1.2.840.10008.1.2.4.51", DecodeJpegFrame},
    {"1.2.840.10008.1.2.4.53", DecodeJpegFrame},         {"1.2.840.10008.1.2.4.55", DecodeJpegFrame},
    {"1.2.840.10008.1.2.4.57", DecodeLosslessJpegFrame}, {"1.2.840.10008.1.2.4.70", DecodeLosslessJpegFrame},
    {"1.2.840.10008.1.2.4.90", DecodeJpeg2000Frame},     {"1.2.840.10008.1.2.4.91", DecodeJpeg2000Frame},
    {"1.2.840.10008.1.2.4.92", DecodeJpeg2000Frame},     {"1.2.840.10008.1.2.4.93", DecodeJpeg2000Frame},
};

// A frame gets this long, and one more millisecond for each this many bytes of the decoded
// frame: well beyond what decoding takes (tens of milliseconds for a 512 x 512 frame), yet a
// stream that keeps a decoder busy fails in seconds.
constexpr int kBaseTimeLimitMs = 2000;
constexpr std::uint64_t kBytesPerMs = 4096;
constexpr std::uint64_t kLongestTimeLimitMs = 600000;

}  // namespace

FFrameDecoder InProcessFrameDecoder(const std::string& transferSyntax) {
    for (const CSyntaxDecoder& entry : kDecoders) {
        if (transferSyntax == entry.uid) {
            return entry.decoder;
        }
    }
    return nullptr;
}

int DecodeTimeLimitMs(const CPixelFormat& format) {
    const std::uint64_t bytes = std::uint64_t{format.PixelCount()} *
                                static_cast<std::uint64_t>(std::max(1, format.samplesPerPixel)) *
                                static_cast<std::uint64_t>(std::max(1, (format.bitsAllocated + 7) / 8));
    return static_cast<int>(std::min(kBaseTimeLimitMs + bytes / kBytesPerMs, kLongestTimeLimitMs));
}
