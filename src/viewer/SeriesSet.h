#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "viewer/SeriesDocument.h"

// How far a reading of series has come, for a window to show while it waits; setting
// `cancelled` makes the reading stop early.
struct CSeriesProgress {
    std::atomic<int> read{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancelled{false};
};

// The series found in a folder, a DICOMDIR or a list of files.
struct CSeriesSet {
    // By Series Number, then by description; never empty unless `error` says why.
    std::vector<std::shared_ptr<const CSeriesDocument>> series;
    std::string error;
    // What was left out (each series holds it too).
    CSeriesNotes notes;
};

// Reads the headers of every file that `paths` stand for (see ListSeriesSources) and stacks
// them by Series Instance UID. Files that cannot be read are skipped with their reasons, never
// a failure of the whole; only finding no image at all is one.
CSeriesSet ReadSeriesSet(const std::vector<std::string>& paths, CSeriesProgress* progress = nullptr);

// Stacks files already read, one series per Series Instance UID, in the order of CSeriesSet.
std::vector<std::shared_ptr<const CSeriesDocument>> GroupSeries(
    const std::vector<std::shared_ptr<const CSeriesFile>>& files, const CSeriesNotes& notes);
