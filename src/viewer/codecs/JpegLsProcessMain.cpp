// vitrine-jpegls: the decoder process for JPEG-LS frames, through CharLS. CharLS fails cleanly
// on damaged data, but a few damaged bytes can keep it busy for seconds on a frame of 64 x 64
// (found by fuzzing), so it runs where the engine can stop it at the frame's time limit. Without
// GDCM the process starts in a few milliseconds. See CodecServer.h.
#include "CodecServer.h"
#include "FrameDecoders.h"

namespace {

using namespace CodecProtocol;

CPixelFormat FormatOf(const CFormat& declared) {
    CPixelFormat format;
    format.rows = declared.rows;
    format.columns = declared.columns;
    format.samplesPerPixel = declared.samplesPerPixel;
    format.bitsAllocated = declared.bitsAllocated;
    format.bitsStored = declared.bitsStored;
    format.highBit = declared.highBit;
    format.isSigned = declared.isSigned != 0;
    format.planar = declared.planar != 0;
    SetPhotometric(format, declared.photometric);
    return format;
}

CResponse Decode(const CRequest& request) {
    std::vector<std::uint8_t> stream;
    for (const std::vector<std::uint8_t>& fragment : request.fragments) {
        stream.insert(stream.end(), fragment.begin(), fragment.end());
    }
    CPixelFormat format = FormatOf(request.format);
    CResponse response;
    std::string error;
    switch (DecodeJpegLsFrame({stream.data(), stream.size()}, format, response.data, error)) {
        case EFrameDecode::Decoded:
            response.decoded = true;
            response.format = request.format;
            response.format.planar = format.planar ? 1 : 0;
            return response;
        case EFrameDecode::NotHandled:
            response.data.clear();
            response.handled = false;
            return response;
        case EFrameDecode::Failed:
            break;
    }
    return Failure(error.c_str());
}

}  // namespace

int main() {
    return ServeRequests(Decode);
}
