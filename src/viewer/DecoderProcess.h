#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dicom/ByteView.h"
#include "dicom/PixelFormat.h"

// Decodes one compressed frame (its fragments in order) in vitrine-codec, the decoder process,
// into native little-endian bytes; `format` is updated where the code stream says otherwise. The
// process runs GDCM's copies of the codecs, which may abort on damaged data: that ends the
// process, never this program. A frame that takes longer than `timeLimitMs` (DecodeTimeLimitMs
// of FrameDecoders.h for the frame) fails, and its process is ended.
bool DecodeInDecoderProcess(const std::vector<CByteView>& fragments, const std::string& transferSyntax,
                            int timeLimitMs, CPixelFormat& format, std::vector<std::uint8_t>& out,
                            std::string& error);
