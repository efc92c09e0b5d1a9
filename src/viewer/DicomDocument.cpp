/*
 * Turns a mapped DICOM file into a document whose pages are the image's frames. Open parses the
 * file, then FindImage decides whether the pixel data can be shown and how, and Open then gathers
 * the patient name, study date, frame interval and the File metadata section. m_pageCount is set
 * only when FindImage passes every check, so PageSize, DecodePage and FileSection all treat any
 * other file as having no image. DecodePage unpacks native frames straight from the mapped bytes;
 * encapsulated frames go through DecodeFrameBytes to the RLE decoder or DecodeCodecFrame and are
 * unpacked from the decoded buffer. Either way the frame's mapped bytes are handed to
 * m_file->Release afterwards.
 */
#include "DicomDocument.h"

#include <algorithm>
#include <cmath>

#include "dicom/CharacterSet.h"
#include "dicom/DicomDictionary.h"
#include "dicom/EncapsulatedFrames.h"
#include "dicom/PixelUnpack.h"
#include "dicom/RleDecoder.h"
#include "viewer/CodecDecoder.h"
#include "viewer/DicomMetadata.h"

namespace {

// A decoded frame larger than this is refused rather than allocated: no real image comes near
// it, and compressed data can claim any size.
constexpr std::uint64_t kMaxFrameBytes = std::uint64_t{512} << 20;

constexpr char kRleLossless[] = "1.2.840.10008.1.2.5";

// Adds the dictionary's name in parentheses when it knows the UID; an unknown UID is shown bare.
std::string UidWithName(const std::string& uid) {
    const std::string name = DicomDictionary::UidName(uid);
    return name.empty() ? uid : uid + " (" + name + ")";
}

// Reads, for example, "16 allocated, 12 stored, high bit 11, unsigned".
std::string BitsText(const CPixelFormat& format) {
    return std::to_string(format.bitsAllocated) + " allocated, " + std::to_string(format.bitsStored) +
           " stored, high bit " + std::to_string(format.highBit) +
           (format.isSigned ? ", signed" : ", unsigned");
}

std::string FormattedDate(const std::string& date) {
    // Only exactly eight digits are split 4-2-2 with hyphens; anything else, the empty string
    // included, comes back unchanged.
    if (date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos) {
        return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
    }
    return date;
}

std::string DisplayName(const CDicomDataSet& dataSet) {
    const CDicomElement* element = dataSet.Find(DicomTags::kPatientName);
    if (!element) {
        return {};
    }
    const std::string raw = DicomValues::Text(*element);
    // The raw bytes are decoded as a PN value in the file's Specific Character Set.
    std::string name =
        CCharacterSet(dataSet.Text(DicomTags::kSpecificCharacterSet))
            .Decode({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()}, MakeVr("PN"));
    // The '^' separators between name components become spaces.
    for (char& c : name) {
        if (c == '^') {
            c = ' ';
        }
    }
    return name;
}

// Frame Time in milliseconds, else a rate in frames per second (Cine Rate, Recommended Display
// Frame Rate); 0 when the file gives none.
int FrameIntervalOf(const CDicomDataSet& dataSet) {
    constexpr CDicomTag kFrameTime{0x0018, 0x1063};
    constexpr CDicomTag kRates[] = {{0x0018, 0x0040}, {0x0008, 0x2144}};
    constexpr double kLongest = 60000;
    // A positive Frame Time wins, capped at kLongest; zero, negative or absent moves on to the
    // rates.
    if (const std::optional<double> time = dataSet.Number(kFrameTime); time && *time > 0) {
        return static_cast<int>(std::lround(std::min(*time, kLongest)));
    }
    // The rate tags are tried in the order listed, and the first positive one wins.
    for (const CDicomTag tag : kRates) {
        if (const std::optional<double> rate = dataSet.Number(tag); rate && *rate > 0) {
            // A rate becomes an interval: 25 per second gives 1000 / 25 = 40 ms. 2000 per second
            // gives 0.5, clamped up to 1, so the result is never 0.
            return static_cast<int>(std::lround(std::clamp(1000 / *rate, 1.0, kLongest)));
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<CDicomDocument> CDicomDocument::Open(std::unique_ptr<CMappedFile> file,
                                                     const std::string& name, std::string& error) {
    std::unique_ptr<CDicomDocument> document(new CDicomDocument);
    document->m_dicom = std::make_unique<CDicomFile>();
    // When parsing fails, the document and the mapped file are both dropped here.
    if (!ParseDicom(file->Bytes(), *document->m_dicom, error)) {
        return nullptr;
    }
    document->m_file = std::move(file);
    // Must run before FileSection, which reports m_format, m_pageCount and m_imageProblem as
    // FindImage left them.
    document->FindImage();
    const CDicomDataSet& dataSet = document->m_dicom->dataSet;
    document->m_patientName = DisplayName(dataSet);
    document->m_studyDate = FormattedDate(dataSet.Text(DicomTags::kStudyDate));
    document->m_frameInterval = FrameIntervalOf(dataSet);
    document->m_metadata = BuildDicomMetadata(*document->m_dicom, document->FileSection(name));
    return document;
}

void CDicomDocument::FindImage() {
    const CDicomDataSet& dataSet = m_dicom->dataSet;
    m_pixelData = dataSet.Find(DicomTags::kPixelData);
    if (!m_pixelData) {
        return;
    }
    // A format that cannot be read leaves its reason in m_imageProblem, and no pages.
    if (!ReadPixelFormat(dataSet, m_format, m_imageProblem)) {
        return;
    }
    const std::string& syntax = m_dicom->transferSyntax;
    if (m_pixelData->encapsulated) {
        // Encapsulated data is accepted only for RLE Lossless or a syntax the codecs take.
        if (syntax != kRleLossless && !IsCodecTransferSyntax(syntax)) {
            m_imageProblem = "The transfer syntax " + UidWithName(syntax) + " cannot be decoded.";
            return;
        }
        // Yields one fragment list per frame, with the declared frame count passed along.
        m_frames = SplitFrames(*m_pixelData, dataSet, m_format.frames);
        if (m_frames.empty()) {
            m_imageProblem = "The encapsulated pixel data holds no frames.";
            return;
        }
    } else if (m_pixelData->value.Empty()) {
        m_imageProblem = "The pixel data is empty.";
        return;
    }
    // Reached only when every check has passed; the page count is the declared number of frames.
    m_display = std::make_unique<CDicomDisplay>(dataSet, m_format);
    m_pageCount = m_format.frames;
}

CMetadataSection CDicomDocument::FileSection(const std::string& name) const {
    CMetadataSection section{"File", {}};
    auto& entries = section.entries;
    entries.push_back({"File Name", name});
    entries.push_back({"File Size", std::to_string(m_file->Bytes().size) + " bytes"});
    entries.push_back({"Format", "DICOM"});
    entries.push_back({"Transfer Syntax", UidWithName(m_dicom->transferSyntax)});
    const std::string sopClass = m_dicom->dataSet.Text({0x0008, 0x0016});
    if (!sopClass.empty()) {
        entries.push_back({"SOP Class", UidWithName(sopClass)});
    }
    if (m_pageCount > 0) {
        entries.push_back(
            {"Dimensions", std::to_string(m_format.columns) + " x " + std::to_string(m_format.rows)});
        entries.push_back({"Frames", std::to_string(m_format.frames)});
        entries.push_back({"Photometric Interpretation", m_format.photometricText});
        entries.push_back({"Samples per Pixel", std::to_string(m_format.samplesPerPixel)});
        entries.push_back({"Bits", BitsText(m_format)});
    } else {
        entries.push_back({"Frames", "0"});
        // A file cut short before its pixel data says so, rather than that it has none.
        const std::string missing = m_dicom->problem.empty() ? "The file holds no pixel data."
                                                             : "No pixel data was read: " + m_dicom->problem;
        // With pixel data present, FindImage's reason is shown; without it, either the parse
        // problem or plain absence.
        entries.push_back({"Image", m_pixelData ? m_imageProblem : missing});
    }
    if (!m_dicom->problem.empty()) {
        entries.push_back({"Problem", m_dicom->problem});
    }
    return section;
}

QSize CDicomDocument::PageSize(int page) const {
    // A page outside [0, m_pageCount) gets an empty size.
    return page >= 0 && page < m_pageCount ? QSize(m_format.columns, m_format.rows) : QSize();
}

CDisplayParameters CDicomDocument::DisplayParameters(int page) const {
    return m_display ? m_display->ForFrame(page) : CDisplayParameters();
}

bool CDicomDocument::DecodeFrameBytes(int page, CPixelFormat& format, std::vector<std::uint8_t>& bytes,
                                      std::string& error) const {
    // A negative page turns into a huge unsigned value, so it is refused here too. The message
    // counts frames from 1.
    if (static_cast<std::size_t>(page) >= m_frames.size()) {
        error = "Frame " + std::to_string(page + 1) + " is missing from the pixel data.";
        return false;
    }
    const std::vector<CByteView>& fragments = m_frames[static_cast<std::size_t>(page)];
    // RLE frames are joined into `joined` only when they come in several fragments; a single
    // fragment is decoded in place.
    if (m_dicom->transferSyntax == kRleLossless) {
        std::vector<std::uint8_t> joined;
        const CByteView* frame = &fragments.front();
        CByteView whole;
        if (fragments.size() > 1) {
            for (const CByteView& fragment : fragments) {
                joined.insert(joined.end(), fragment.data, fragment.data + fragment.size);
            }
            whole = {joined.data(), joined.size()};
            frame = &whole;
        }
        // Makes the later UnpackFrame read the decoded bytes as interleaved samples at full
        // resolution.
        format.planar = false;
        format.subsampled = false;
        return DecodeRleFrame(*frame, format.rows, format.columns, format.samplesPerPixel,
                              format.bitsAllocated, bytes, error);
    }
    return DecodeCodecFrame(fragments, m_dicom->transferSyntax, format, bytes, error);
}

bool CDicomDocument::DecodePage(int page, CFrame& frame, std::string& error) const {
    if (page < 0 || page >= m_pageCount) {
        error = "There is no page " + std::to_string(page + 1) + ".";
        return false;
    }
    CPixelFormat format = m_format;
    // Estimated before anything is decoded or allocated, with at least one byte per sample: a
    // PixelCount of 16777216 with one 16-bit sample gives 33554432 bytes, 32 MB, under the limit.
    const std::uint64_t decodedBytes = static_cast<std::uint64_t>(format.PixelCount()) *
                                       format.samplesPerPixel * std::max(1, format.bitsAllocated / 8);
    if (decodedBytes > kMaxFrameBytes) {
        // Shifting right by 20 gives whole megabytes, rounded down.
        error = "The frame is too large to show (" + std::to_string(decodedBytes >> 20) + " MB).";
        return false;
    }
    if (!m_pixelData->encapsulated) {
        // Native frames need not start on a byte boundary. At 1001 bits per frame, page 3 starts
        // at bit 3003, which is byte 375, bit 3.
        const std::uint64_t bitOffset = static_cast<std::uint64_t>(page) * format.NativeFrameBits();
        const CByteView bytes = m_pixelData->value.Sub(static_cast<std::size_t>(bitOffset / 8));
        const bool unpacked = UnpackFrame(bytes, bitOffset % 8, format, m_pixelData->bigEndian, frame, error);
        // The frame's mapped bytes, rounded up to whole bytes, are released whether or not
        // unpacking succeeded.
        m_file->Release(bytes.Sub(0, static_cast<std::size_t>((format.NativeFrameBits() + 7) / 8)));
        if (!unpacked) {
            error = "Frame " + std::to_string(page + 1) + ": " + error;
        }
        return unpacked;
    }
    std::vector<std::uint8_t> bytes;
    const bool decoded = DecodeFrameBytes(page, format, bytes, error);
    // Release happens even after a failed decode; the bound check covers a page that
    // DecodeFrameBytes refused.
    if (static_cast<std::size_t>(page) < m_frames.size()) {
        for (const CByteView& fragment : m_frames[static_cast<std::size_t>(page)]) {
            m_file->Release(fragment);
        }
    }
    // Decoded bytes are native little-endian from bit 0, so offset 0 and bigEndian false. `format`
    // carries what decoding changed.
    if (!decoded || !UnpackFrame({bytes.data(), bytes.size()}, 0, format, false, frame, error)) {
        error = "Frame " + std::to_string(page + 1) + ": " + error;
        return false;
    }
    return true;
}
