#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dicom/DicomParser.h"
#include "dicom/PixelFormat.h"
#include "viewer/DicomDisplay.h"

// A file left out of the stacks, and why.
struct CSkippedFile {
    std::string name;
    std::string reason;
};

// One DICOM file of a series as its header describes it, read up to the pixel data and no
// further. Records are made once and never change, so that every series document built over
// them (a series that grows as files arrive, say) shares them instead of reading them again.
struct CSeriesFile {
    std::string path;
    // The name shown for the file: its path below the folder or DICOMDIR it was found through.
    std::string name;
    std::uint64_t size = 0;

    std::string seriesUid;
    std::string sopInstanceUid;
    std::string seriesDescription;
    std::string modality;
    std::optional<int> seriesNumber;
    std::optional<int> instanceNumber;
    // Image Position (Patient) and Image Orientation (Patient): row direction, then column
    // direction.
    std::optional<std::array<double, 3>> position;
    std::optional<std::array<double, 6>> orientation;

    // Why the file has no image to stack; empty when it has one.
    std::string imageProblem;
    CPixelFormat format;
    std::unique_ptr<CDicomDisplay> display;

    // The header bytes and the data set read from them (elements point into `head`).
    std::vector<std::uint8_t> head;
    std::unique_ptr<CDicomFile> header;

    bool HasImage() const { return imageProblem.empty(); }
    int Frames() const { return HasImage() ? format.frames : 0; }
};

// Reads the header of the file at `path`, shown as `name`; null with a reason when the file
// cannot be read, is not DICOM, or is damaged before its pixel data ends.
std::shared_ptr<const CSeriesFile> ReadSeriesFile(const std::string& path, const std::string& name,
                                                  std::string& error);
