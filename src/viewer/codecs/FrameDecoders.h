#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dicom/ByteView.h"
#include "dicom/PixelFormat.h"

// Decoders of compressed frames: libjpeg-turbo (8-bit JPEG), our own lossless JPEG decoder and
// OpenJPEG (JPEG 2000) run inside the program; CharLS (JPEG-LS) runs in the vitrine-jpegls process,
// because a damaged stream can keep it busy for seconds. Each fails cleanly on damaged data (an
// error, never an abort), was fuzzed for that (see fuzz/), and checks the code stream's header
// against the layout the file declares before it decodes anything, so what it allocates follows
// from the frame's declared size. What one of them does not handle goes to vitrine-codec, the
// process with GDCM's copies of the codecs.

enum class EFrameDecode {
    Decoded,
    // A form of code stream this decoder leaves to the decoder process (12-bit JPEG, a stream
    // whose size or precision differs from the file's, ...).
    NotHandled,
    Failed,
};

// Decodes the frame's code stream into native little-endian bytes, samples interleaved unless
// `format.planar` says otherwise on return; `format` is updated where the stream says otherwise
// (precision, sign, colour space).
using FFrameDecoder = EFrameDecode (*)(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                                       std::string& error);

// The in-process decoder for the transfer syntax, or null when there is none (JPEG-LS included).
FFrameDecoder InProcessFrameDecoder(const std::string& transferSyntax);

EFrameDecode DecodeJpegFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                             std::string& error);
EFrameDecode DecodeLosslessJpegFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                                     std::string& error);
EFrameDecode DecodeJpegLsFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                               std::string& error);
EFrameDecode DecodeJpeg2000Frame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                                 std::string& error);

// How long a frame of this layout may take to decode: a decoder caught in damaged data is
// stopped after a time in proportion to the frame's size rather than a fixed one, so a small
// frame fails in seconds and a large one still has time to decode on a busy machine.
int DecodeTimeLimitMs(const CPixelFormat& format);

// Bytes one decoded sample takes: 1 up to 8 bits, else 2 (the decoders deliver at most 16).
inline int SampleBytes(int bits) {
    return bits <= 8 ? 1 : 2;
}
