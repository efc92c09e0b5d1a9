// 8-bit JPEG frames (baseline, extended, progressive) through libjpeg-turbo.
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "FrameDecoders.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

using CClock = std::chrono::steady_clock;

// libjpeg-turbo's advice against progressive streams of endless scans, each of which re-reads
// the whole picture.
constexpr int kMaxScans = 500;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to DecodeJpegFrame with the message.
struct CJpegErrors {
    jpeg_error_mgr manager;  // first, as libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct CJpegProgress {
    jpeg_progress_mgr manager;  // first, likewise
    CClock::time_point deadline;
};

[[noreturn]] void Stop(j_common_ptr info, const char* message) {
    auto* errors = reinterpret_cast<CJpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    std::longjmp(errors->jump, 1);
}

[[noreturn]] void ExitOnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    Stop(info, message);
}

// Warnings (a stream that ends early, a bad marker) let decoding go on, as in the decoder
// process: the page shows what the stream holds.
void IgnoreMessage(j_common_ptr, int) {}

void CheckProgress(j_common_ptr info) {
    const auto* progress = reinterpret_cast<const CJpegProgress*>(info->progress);
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        Stop(info, "too many scans");
    }
    if (CClock::now() > progress->deadline) {
        Stop(info, "decoding takes too long");
    }
}

// Frames this decoder leaves to the decoder process: 12-bit precision (libjpeg-turbo 2.1 has 8
// only), another size or number of samples than the file declares, colour models it does not
// convert.
bool Handles(const jpeg_decompress_struct& info, const CPixelFormat& format) {
    return info.data_precision == 8 && format.bitsAllocated == 8 &&
           static_cast<int>(info.image_width) == format.columns &&
           static_cast<int>(info.image_height) == format.rows &&
           info.num_components == format.samplesPerPixel &&
           (info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
            info.jpeg_color_space == JCS_RGB);
}

// The samples come out as the stream holds them, as the decoder process delivers them: the file's
// photometric interpretation, not the stream's markers, says what they are (RGB files whose
// streams look like YCbCr to the library exist, and YBR frames are converted by the engine as
// native ones are), at full resolution.
void ChooseOutput(jpeg_decompress_struct& info) {
    if (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) {
        info.jpeg_color_space = JCS_RGB;
        info.out_color_space = JCS_RGB;
    }
}

}  // namespace

EFrameDecode DecodeJpegFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                             std::string& error) {
    jpeg_decompress_struct info;
    CJpegErrors errors;
    CJpegProgress progress;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnError;
    errors.manager.emit_message = IgnoreMessage;
    progress.manager.progress_monitor = CheckProgress;
    progress.deadline = CClock::now() + std::chrono::milliseconds(DecodeTimeLimitMs(format));
    // Nothing below that needs destroying lives in this frame but `info`, which the jump
    // target destroys.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        error = std::string("The JPEG decoder failed: ") + errors.message + ".";
        return EFrameDecode::Failed;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress.manager;
    jpeg_mem_src(&info, stream.data, static_cast<unsigned long>(stream.size));
    jpeg_read_header(&info, TRUE);
    if (!Handles(info, format)) {
        jpeg_destroy_decompress(&info);
        return EFrameDecode::NotHandled;
    }
    ChooseOutput(info);
    jpeg_start_decompress(&info);
    const std::size_t rowBytes =
        std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components);
    out.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            Stop(reinterpret_cast<j_common_ptr>(&info), "no more rows");
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    format.planar = false;
    return EFrameDecode::Decoded;
}
