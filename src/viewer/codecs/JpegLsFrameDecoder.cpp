// JPEG-LS frames (lossless and near-lossless) through CharLS.
#include <charls/charls.h>

#include <memory>

#include "FrameDecoders.h"

namespace {

struct CDecoderDeleter {
    void operator()(charls_jpegls_decoder* decoder) const { charls_jpegls_decoder_destroy(decoder); }
};

// Frames this decoder leaves to the decoder process: another size or number of samples than
// the file declares, or samples wider than the file's.
bool Handles(const charls_frame_info& frame, const CPixelFormat& format) {
    return static_cast<int>(frame.width) == format.columns && static_cast<int>(frame.height) == format.rows &&
           frame.component_count == format.samplesPerPixel && frame.bits_per_sample >= 2 &&
           frame.bits_per_sample <= 16 && SampleBytes(frame.bits_per_sample) * 8 == format.bitsAllocated;
}

EFrameDecode Failure(charls_jpegls_errc code, std::string& error) {
    error = std::string("The JPEG-LS decoder failed: ") + charls_get_error_message(code);
    return EFrameDecode::Failed;
}

}  // namespace

EFrameDecode DecodeJpegLsFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                               std::string& error) {
    const std::unique_ptr<charls_jpegls_decoder, CDecoderDeleter> decoder(charls_jpegls_decoder_create());
    if (!decoder) {
        error = "The JPEG-LS decoder cannot start.";
        return EFrameDecode::Failed;
    }
    charls_frame_info frame{};
    charls_interleave_mode interleave = charls::interleave_mode::none;
    charls_jpegls_errc code =
        charls_jpegls_decoder_set_source_buffer(decoder.get(), stream.data, stream.size);
    if (code == charls::jpegls_errc::success) {
        code = charls_jpegls_decoder_read_header(decoder.get());
    }
    if (code == charls::jpegls_errc::success) {
        code = charls_jpegls_decoder_get_frame_info(decoder.get(), &frame);
    }
    if (code == charls::jpegls_errc::success) {
        code = charls_jpegls_decoder_get_interleave_mode(decoder.get(), &interleave);
    }
    if (code != charls::jpegls_errc::success) {
        return Failure(code, error);
    }
    if (!Handles(frame, format)) {
        return EFrameDecode::NotHandled;
    }
    // The size follows from the checked header: the frame's declared size.
    out.resize(format.PixelCount() * static_cast<std::size_t>(format.samplesPerPixel) *
               static_cast<std::size_t>(SampleBytes(frame.bits_per_sample)));
    code = charls_jpegls_decoder_decode_to_buffer(decoder.get(), out.data(), out.size(), 0);
    if (code != charls::jpegls_errc::success) {
        return Failure(code, error);
    }
    // Without interleaving the stream holds one component after the other.
    format.planar = frame.component_count > 1 && interleave == charls::interleave_mode::none;
    return EFrameDecode::Decoded;
}
