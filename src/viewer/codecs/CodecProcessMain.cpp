// vitrine-codec: the viewer engine's decoder process for the JPEG and JPEG 2000 frames its
// in-process decoders leave, through GDCM's copies of the codecs. See CodecServer.h.
#include <gdcmJPEG2000Codec.h>
#include <gdcmJPEGCodec.h>
#include <gdcmJPEGLSCodec.h>
#include <gdcmSequenceOfFragments.h>
#include <gdcmTrace.h>
#include <gdcmTransferSyntax.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "CodecServer.h"

namespace {

using namespace CodecProtocol;

// Each GDCM codec is asked in turn whether it can decode the syntax, and the first that can is
// returned; unknown and unencapsulated syntaxes give null, which Decode reports as a failure.
std::unique_ptr<gdcm::ImageCodec> CodecFor(const std::string& uid) {
    const gdcm::TransferSyntax syntax = gdcm::TransferSyntax::GetTSType(uid.c_str());
    if (syntax == gdcm::TransferSyntax::TS_END || !syntax.IsEncapsulated()) {
        return nullptr;
    }
    if (gdcm::JPEGCodec().CanDecode(syntax)) {
        return std::make_unique<gdcm::JPEGCodec>();
    }
    if (gdcm::JPEGLSCodec().CanDecode(syntax)) {
        return std::make_unique<gdcm::JPEGLSCodec>();
    }
    if (gdcm::JPEG2000Codec().CanDecode(syntax)) {
        return std::make_unique<gdcm::JPEG2000Codec>();
    }
    return nullptr;
}

// Wraps each received fragment as one fragment of an encapsulated Pixel Data element (7FE0,0010)
// with VR OB, the form in which the GDCM codecs take their input.
gdcm::DataElement FragmentsElement(const std::vector<std::vector<std::uint8_t>>& fragments) {
    gdcm::SmartPointer<gdcm::SequenceOfFragments> sequence = new gdcm::SequenceOfFragments;
    for (const std::vector<std::uint8_t>& bytes : fragments) {
        gdcm::Fragment fragment;
        // Each size fits in 32 bits, because ReadRequest refuses any part larger than 2^31 bytes.
        fragment.SetByteValue(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::uint32_t>(bytes.size()));
        sequence->AddFragment(fragment);
    }
    gdcm::DataElement element(gdcm::Tag(0x7FE0, 0x0010));
    element.SetVR(gdcm::VR::OB);
    element.SetValue(*sequence);
    return element;
}

// Sets the codec up from the layout the file declares, decodes the frame and answers with the
// layout the codec reports afterwards, so precision, sign, planes and colour space follow the code
// stream.
CResponse Decode(const CRequest& request) {
    const std::unique_ptr<gdcm::ImageCodec> codec = CodecFor(request.transferSyntax);
    if (!codec) {
        return Failure("The transfer syntax cannot be decoded.");
    }
    const CFormat& in = request.format;
    codec->SetPhotometricInterpretation(gdcm::PhotometricInterpretation::GetPIType(in.photometric));
    codec->SetPlanarConfiguration(in.planar ? 1 : 0);
    // One frame: two dimensions, with a depth of 1.
    codec->SetNumberOfDimensions(2);
    const unsigned int dimensions[3] = {static_cast<unsigned int>(in.columns),
                                        static_cast<unsigned int>(in.rows), 1};
    codec->SetDimensions(dimensions);
    codec->SetNeedByteSwap(false);
    // Last: the JPEG codec sets up its inner decoder from the settings made so far.
    codec->SetPixelFormat(gdcm::PixelFormat(
        static_cast<unsigned short>(in.samplesPerPixel), static_cast<unsigned short>(in.bitsAllocated),
        static_cast<unsigned short>(in.bitsStored), static_cast<unsigned short>(in.highBit),
        static_cast<unsigned short>(in.isSigned ? 1 : 0)));
    gdcm::DataElement decoded;
    // A decode that reports success but leaves no byte value also counts as a failure.
    if (!codec->Decode(FragmentsElement(request.fragments), decoded) || !decoded.GetByteValue()) {
        return Failure("The compressed frame cannot be decoded.");
    }
    CResponse response;
    response.decoded = true;
    response.format = in;
    const gdcm::PixelFormat& format = codec->GetPixelFormat();
    // If the code stream says 12 bits where the file said 16, the answer carries 12.
    response.format.bitsAllocated = format.GetBitsAllocated();
    response.format.bitsStored = format.GetBitsStored();
    response.format.highBit = format.GetHighBit();
    response.format.isSigned = format.GetPixelRepresentation() == 1 ? 1 : 0;
    response.format.planar = codec->GetPlanarConfiguration() == 1 ? 1 : 0;
    const char* photometric =
        gdcm::PhotometricInterpretation::GetPIString(codec->GetPhotometricInterpretation());
    // When the codec's colour space has no name, the one from the request is kept.
    if (photometric && *photometric) {
        // snprintf truncates the name to fit the 32-byte field and always ends it with a NUL.
        std::snprintf(response.format.photometric, sizeof response.format.photometric, "%s", photometric);
    }
    const gdcm::ByteValue* value = decoded.GetByteValue();
    response.data.assign(value->GetPointer(), value->GetPointer() + value->GetLength());
    return response;
}

}  // namespace

int main() {
    // GDCM's debug, warning and error messages are turned off; a failure reaches the engine only
    // as the reason in the response.
    gdcm::Trace::SetDebug(false);
    gdcm::Trace::SetWarning(false);
    gdcm::Trace::SetError(false);
    // The loop's result becomes the exit status: 0 when the engine closes the socket, 1 when an
    // answer cannot be written.
    return ServeRequests(Decode);
}
