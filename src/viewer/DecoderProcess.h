#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dicom/ByteView.h"
#include "dicom/PixelFormat.h"

#include "codecs/FrameDecoders.h"

// The decoder processes that come with the program (see codecs/CodecProtocol.h).
namespace DecoderPrograms {
constexpr char kGdcm[] = "vitrine-codec";
constexpr char kJpegLs[] = "vitrine-jpegls";
}  // namespace DecoderPrograms

// Decodes one compressed frame (its fragments in order) in the decoder process `program` into
// native little-endian bytes; `format` is updated where the code stream says otherwise. A decoder
// that aborts on damaged data ends its process, never this program; a frame that takes longer
// than `timeLimitMs` (DecodeTimeLimitMs of FrameDecoders.h for the frame) fails, and its process
// is ended. NotHandled when the process leaves this kind of frame to another.
EFrameDecode DecodeInDecoderProcess(const std::string& program, const std::vector<CByteView>& fragments,
                                    const std::string& transferSyntax, int timeLimitMs, CPixelFormat& format,
                                    std::vector<std::uint8_t>& out, std::string& error);
