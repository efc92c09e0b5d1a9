// JPEG 2000 frames (code streams and JP2 files) through OpenJPEG.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "FrameDecoders.h"

namespace {

// The frame's bytes as an OpenJPEG stream.
struct CMemoryStream {
    // The frame's bytes, which must stay valid while OpenJPEG reads them.
    CByteView bytes;
    // The next byte to read, from 0 up to bytes.size.
    std::size_t at = 0;
};

// Copies up to size bytes from the current position and advances it. Once the position reaches the
// end, it returns (OPJ_SIZE_T)-1 to signal that no bytes remain.
OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* stream = static_cast<CMemoryStream*>(user);
    if (stream->at >= stream->bytes.size) {
        return static_cast<OPJ_SIZE_T>(-1);
    }
    const std::size_t count = std::min<std::size_t>(size, stream->bytes.size - stream->at);
    std::memcpy(buffer, stream->bytes.data + stream->at, count);
    stream->at += count;
    return count;
}

// The target is clamped to the data, and the distance actually moved is returned: at 100 of 120
// bytes, a skip of 50 stops at 120 and returns 20.
OPJ_OFF_T Skip(OPJ_OFF_T count, void* user) {
    auto* stream = static_cast<CMemoryStream*>(user);
    const auto at = static_cast<OPJ_OFF_T>(stream->at);
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(at + count, 0, static_cast<OPJ_OFF_T>(stream->bytes.size));
    stream->at = static_cast<std::size_t>(target);
    return target - at;
}

// Seeking to exactly the end is allowed; a negative position or one past the end is refused, and
// the position is left unchanged.
OPJ_BOOL Seek(OPJ_OFF_T position, void* user) {
    auto* stream = static_cast<CMemoryStream*>(user);
    if (position < 0 || static_cast<std::uint64_t>(position) > stream->bytes.size) {
        return OPJ_FALSE;
    }
    stream->at = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

// The library's first error message becomes the reason; warnings are dropped.
void KeepError(const char* message, void* user) {
    // Only the first message is kept, with trailing newlines and spaces trimmed so that it fits
    // inside the error sentence.
    auto* first = static_cast<std::string*>(user);
    if (first->empty() && message) {
        *first = message;
        while (!first->empty() && (first->back() == '\n' || first->back() == ' ')) {
            first->pop_back();
        }
    }
}

// Used for warnings and information messages.
void Ignore(const char*, void*) {}

// These deleters let unique_ptr free each OpenJPEG object on every return path.
struct CCodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct CStreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct CImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

// A JP2 file starts with its signature box; anything else is taken for a bare code stream.
OPJ_CODEC_FORMAT FormatOf(CByteView bytes) {
    static const std::uint8_t kJp2Signature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
    // The size is checked first, so a stream shorter than the signature is never read past its
    // end.
    const bool jp2 = bytes.size >= sizeof kJp2Signature &&
                     std::memcmp(bytes.data, kJp2Signature, sizeof kJp2Signature) == 0;
    return jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
}

// Frames this decoder leaves to the decoder process: another size or number of samples than
// the file declares, subsampled components, samples wider than the file's.
bool Handles(const opj_image_t& image, const CPixelFormat& format) {
    // For example, if the file declares 512 x 512, one sample and 16 bits allocated, a 12-bit
    // stream needs 2 bytes per sample, which is 16 bits, so it is handled; an 8-bit stream gives
    // 8, which is not 16, so it goes to the decoder process.
    if (image.x1 <= image.x0 || image.y1 <= image.y0 ||
        static_cast<int>(image.x1 - image.x0) != format.columns ||
        static_cast<int>(image.y1 - image.y0) != format.rows ||
        static_cast<int>(image.numcomps) != format.samplesPerPixel || !image.comps) {
        return false;
    }
    const OPJ_UINT32 precision = image.comps[0].prec;
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        // Every component must match the first in precision and sign, lie within 1 to 16 bits and
        // have no subsampling; Interleave relies on this.
        if (component.dx != 1 || component.dy != 1 || component.prec != precision || component.prec < 1 ||
            component.prec > 16 || component.sgnd != image.comps[0].sgnd) {
            return false;
        }
    }
    return SampleBytes(static_cast<int>(precision)) * 8 == format.bitsAllocated;
}

// Interleaves the decoded components into native little-endian samples of 1 or 2 bytes.
bool Interleave(const opj_image_t& image, const CPixelFormat& format, std::vector<std::uint8_t>& out) {
    // Sample i of component c lands at (i * components + c) * bytes: for 8-bit RGB, the green of
    // pixel 10 is at byte 31.
    const std::size_t pixels = format.PixelCount();
    const std::size_t components = image.numcomps;
    const int bytes = SampleBytes(static_cast<int>(image.comps[0].prec));
    out.resize(pixels * components * static_cast<std::size_t>(bytes));
    for (std::size_t c = 0; c < components; ++c) {
        const opj_image_comp_t& component = image.comps[c];
        // Each component's plane is checked against the declared pixel count before it is read, so
        // the loop never reads past the component's data.
        if (!component.data || std::size_t{component.w} * component.h != pixels) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            // Only the low one or two bytes are kept, so a signed 16-bit value of -1 becomes FF FF
            // in two's complement.
            const auto value = static_cast<std::uint32_t>(component.data[i]);
            std::uint8_t* sample = out.data() + (i * components + c) * static_cast<std::size_t>(bytes);
            sample[0] = static_cast<std::uint8_t>(value);
            if (bytes == 2) {
                sample[1] = static_cast<std::uint8_t>(value >> 8);
            }
        }
    }
    return true;
}

}  // namespace

// Reads the header, compares it with the layout the file declares, then decodes and interleaves
// the samples; only on success is the format updated from the stream.
EFrameDecode DecodeJpeg2000Frame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                                 std::string& error) {
    std::string reason;
    // memory is declared before codec and input, so it is destroyed after them and stays valid for
    // as long as they read it.
    CMemoryStream memory{stream};
    const std::unique_ptr<opj_codec_t, CCodecDeleter> codec(opj_create_decompress(FormatOf(stream)));
    const std::unique_ptr<opj_stream_t, CStreamDeleter> input(opj_stream_default_create(OPJ_TRUE));
    if (!codec || !input) {
        error = "The JPEG 2000 decoder cannot start.";
        return EFrameDecode::Failed;
    }
    opj_stream_set_user_data(input.get(), &memory, nullptr);
    // The length tells OpenJPEG where the data ends.
    opj_stream_set_user_data_length(input.get(), stream.size);
    opj_stream_set_read_function(input.get(), Read);
    opj_stream_set_skip_function(input.get(), Skip);
    opj_stream_set_seek_function(input.get(), Seek);
    // reason is declared before the codec, so the error handler's pointer stays valid for the
    // codec's whole life.
    opj_set_error_handler(codec.get(), KeepError, &reason);
    opj_set_warning_handler(codec.get(), Ignore, nullptr);
    opj_set_info_handler(codec.get(), Ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* header = nullptr;
    // Code blocks are decoded in parallel, one thread per core.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Short-circuiting means the header is read only after setup and the thread count succeed;
    // otherwise header stays null and read is false.
    bool read = opj_setup_decoder(codec.get(), &parameters) && opj_codec_set_threads(codec.get(), threads) &&
                opj_read_header(input.get(), codec.get(), &header);
    // The image is owned at once, so it is freed on every return path, including the NotHandled
    // one.
    const std::unique_ptr<opj_image_t, CImageDeleter> image(header);
    // A stream that does not match the file's layout goes back as NotHandled before any pixels are
    // decoded.
    if (read && !Handles(*image, format)) {
        return EFrameDecode::NotHandled;
    }
    read = read && opj_decode(codec.get(), input.get(), image.get()) &&
           opj_end_decompress(codec.get(), input.get()) && Interleave(*image, format, out);
    if (!read) {
        // With a library message the result reads "The JPEG 2000 decoder failed: <message>.";
        // without one it ends after "failed".
        error = "The JPEG 2000 decoder failed" + (reason.empty() ? std::string() : ": " + reason) + ".";
        return EFrameDecode::Failed;
    }
    // bitsStored and highBit come from the stream's precision: 12 gives 11 as the high bit.
    format.bitsStored = static_cast<int>(image->comps[0].prec);
    format.highBit = format.bitsStored - 1;
    format.isSigned = image->comps[0].sgnd != 0;
    // Interleave always writes interleaved samples, so planar is cleared whatever the file
    // declared.
    format.planar = false;
    // The colour transform of the YBR_RCT and YBR_ICT forms is undone by the decoder.
    if (format.photometricText == "YBR_RCT" || format.photometricText == "YBR_ICT") {
        SetPhotometric(format, "RGB");
    }
    return EFrameDecode::Decoded;
}
