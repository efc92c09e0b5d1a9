// Compressed frames: the in-process decoders first, then the decoder processes.
#include "CodecDecoder.h"

#include <algorithm>
#include <iterator>

#include "FrameDecoders.h"
#include "viewer/DecoderProcess.h"

namespace {

// The JPEG (baseline, extended, spectral, progressive, lossless), JPEG-LS and JPEG 2000 syntaxes.
const char* const kCodecSyntaxes[] = {
    "1.2.840.10008.1.2.4.50", "1.2.840.10008.1.2.4.51", "1.2.840.10008.1.2.4.52", "1.2.840.10008.1.2.4.53",
    "1.2.840.10008.1.2.4.55", "1.2.840.10008.1.2.4.57", "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.4.80",
    "1.2.840.10008.1.2.4.81", "1.2.840.10008.1.2.4.90", "1.2.840.10008.1.2.4.91", "1.2.840.10008.1.2.4.92",
    "1.2.840.10008.1.2.4.93",
};

// The syntaxes that DecodeCodecFrame sends to the kJpegLs program before kGdcm.
bool IsJpegLs(const std::string& uid) {
    return uid == "1.2.840.10008.1.2.4.80" || uid == "1.2.840.10008.1.2.4.81";
}

// The frame's code stream in one piece: the fragment itself when there is one.
CByteView Joined(const std::vector<CByteView>& fragments, std::vector<std::uint8_t>& buffer) {
    // A single fragment is returned as it is, with no copy, and `buffer` stays untouched.
    if (fragments.size() == 1) {
        return fragments.front();
    }
    // Several fragments are copied end to end into `buffer`, which must outlive the returned view:
    // fragments of 100 and 40 bytes give one 140-byte view. An empty list gives an empty view.
    for (const CByteView& fragment : fragments) {
        buffer.insert(buffer.end(), fragment.data, fragment.data + fragment.size);
    }
    return {buffer.data(), buffer.size()};
}

// The decoded bytes must cover the frame; longer output is cut to it.
bool CoversFrame(std::vector<std::uint8_t>& out, const CPixelFormat& format, std::string& error) {
    // Rounds the frame's bits up to whole bytes: 1001 bits give (1001 + 7) / 8 = 126 bytes.
    const std::uint64_t need = (format.NativeFrameBits() + 7) / 8;
    if (out.size() < need) {
        error = "The decoder delivered " + std::to_string(out.size()) + " bytes where the frame needs " +
                std::to_string(need) + ".";
        return false;
    }
    out.resize(static_cast<std::size_t>(need));
    return true;
}

}  // namespace

bool IsCodecTransferSyntax(const std::string& uid) {
    return std::find(std::begin(kCodecSyntaxes), std::end(kCodecSyntaxes), uid) != std::end(kCodecSyntaxes);
}

bool DecodeCodecFrame(const std::vector<CByteView>& fragments, const std::string& transferSyntax,
                      CPixelFormat& format, std::vector<std::uint8_t>& out, std::string& error) {
    // A null FFrameDecoder means there is no in-process decoder for this syntax.
    if (const FFrameDecoder decoder = InProcessFrameDecoder(transferSyntax)) {
        std::vector<std::uint8_t> buffer;
        const CByteView stream = Joined(fragments, buffer);
        // Decodes into a copy, so a failed attempt leaves `format` as it was for the decoder
        // processes.
        CPixelFormat decoded = format;
        std::string reason;
        // An empty stream, or any result other than Decoded, falls through to the decoder
        // processes.
        if (!stream.Empty() && decoder(stream, decoded, out, reason) == EFrameDecode::Decoded) {
            // Decoders deliver every sample at full resolution.
            decoded.subsampled = false;
            format = decoded;
            // Once the in-process decoder has succeeded, output that is too short fails the frame,
            // with no fallback.
            return CoversFrame(out, format, error);
        }
        // Drops whatever the failed in-process decoder left behind before a process writes `out`.
        out.clear();
    }
    const int limit = DecodeTimeLimitMs(format);
    EFrameDecode result = EFrameDecode::NotHandled;
    // Only a NotHandled result from kJpegLs passes the frame on to kGdcm; Failed ends here.
    if (IsJpegLs(transferSyntax)) {
        result = DecodeInDecoderProcess(DecoderPrograms::kJpegLs, fragments, transferSyntax, limit, format,
                                        out, error);
    }
    if (result == EFrameDecode::NotHandled) {
        result = DecodeInDecoderProcess(DecoderPrograms::kGdcm, fragments, transferSyntax, limit, format, out,
                                        error);
    }
    // Success needs both a Decoded result and output that covers the frame.
    return result == EFrameDecode::Decoded && CoversFrame(out, format, error);
}
