#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dicom/ByteView.h"
#include "dicom/DicomDataSet.h"

// A DICOM file read into data sets. Element values point into the parsed bytes (the caller's
// buffer, or `inflated` for deflated data sets), which must outlive this object.
struct CDicomFile {
    CDicomDataSet meta;
    CDicomDataSet dataSet;
    // The transfer syntax the data set was read with: the file's, or the one its bytes showed.
    std::string transferSyntax;
    bool explicitVr = true;
    bool bigEndian = false;
    bool deflated = false;
    // Set when reading stopped early (the file ends inside an element, a damaged sequence):
    // what was read before stays usable.
    std::string problem;
    std::vector<std::uint8_t> inflated;
    // Set by ParseDicomHeader when reading stopped at the pixel data: where its value starts in
    // the parsed bytes (the inflated ones for a deflated file).
    bool stoppedAtPixelData = false;
    std::size_t pixelDataOffset = 0;

    CDicomFile() = default;
    CDicomFile(const CDicomFile&) = delete;
    CDicomFile& operator=(const CDicomFile&) = delete;
};

namespace DicomTransferSyntaxes {
constexpr char kImplicitLittle[] = "1.2.840.10008.1.2";
constexpr char kExplicitLittle[] = "1.2.840.10008.1.2.1";
constexpr char kDeflated[] = "1.2.840.10008.1.2.1.99";
constexpr char kExplicitBig[] = "1.2.840.10008.1.2.2";
}  // namespace DicomTransferSyntaxes

// True when the bytes start like a DICOM file: the "DICM" mark after the preamble, or a data set
// written without one whose first elements read as plausible tags in order.
bool LooksLikeDicom(CByteView head);

// The most a deflated data set may inflate to: beyond it the file is refused with that reason
// rather than held in memory.
constexpr std::size_t kMaxInflatedBytes = std::size_t{1} << 30;

// Reads the file's meta information and data set. False, with a reason, when the bytes are not
// DICOM at all or a deflated data set inflates to more than `maxInflatedBytes`; damage after the
// first elements is reported in `problem` instead.
bool ParseDicom(CByteView bytes, CDicomFile& file, std::string& error,
                std::size_t maxInflatedBytes = kMaxInflatedBytes);

// As ParseDicom, but reading stops at the pixel data of the main data set: its element is kept
// with its declared length and no value, and `stoppedAtPixelData` and `pixelDataOffset` say
// where it is. Enough to place and describe an image without touching its pixels, so `bytes`
// may be only the start of the file (the file then reads as cut short where they end).
bool ParseDicomHeader(CByteView bytes, CDicomFile& file, std::string& error);
