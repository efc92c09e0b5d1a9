#pragma once

#include <array>
#include <string>
#include <vector>

// Synthetic CT-like images for benchmarks: a phantom of discs over air, shifting a little from
// frame to frame, with some noise so that compression has real work to do.
struct CSyntheticSeries {
    int size = 512;
    int frames = 1000;
    // JPEG 2000 (lossless) instead of native data; a few distinct frames are encoded and repeated,
    // as encoding every frame of a large series would take minutes.
    bool jpeg2000 = false;
    int distinctFrames = 8;
};

// Writes the series as one multi-frame file of signed 16-bit values with a CT window.
bool WriteSyntheticSeries(const std::string& path, const CSyntheticSeries& series, std::string& error);

// A CT-like series as scanners write it: one single-frame file per slice, each with its place
// in space. The first pixel of each slice holds the slice's index, so that a test can tell the
// slices apart by their pixels.
struct CSyntheticSlices {
    int size = 512;
    int slices = 500;
    // Image Orientation (Patient): the row direction, then the column direction.
    std::array<double, 6> orientation{1, 0, 0, 0, 1, 0};
    std::array<double, 3> origin{-160, -160, 0};
    // From one slice's position to the next one's; off the normal for a tilted gantry.
    std::array<double, 3> step{0, 0, 1.25};
    // Without them, the files have neither Image Position nor Image Orientation.
    bool positions = true;
    enum class ENumbers { InOrder, Shuffled, None };
    ENumbers numbers = ENumbers::InOrder;
    // File names in an order unrelated to the slices' order, drawn from `seed`.
    bool shuffledNames = false;
    unsigned seed = 1;
    std::string studyUid = "2.25.999";
    std::string seriesUid = "2.25.1000";
    std::string description = "Synthetic slices";
    int seriesNumber = 1;
};

// Writes one file per slice into `folder` (which exists); `names` receives the file names by
// slice index.
bool WriteSyntheticSlices(const std::string& folder, const CSyntheticSlices& slices,
                          std::vector<std::string>& names, std::string& error);
