#pragma once

#include <string>
#include <vector>

#include "viewer/SeriesFile.h"

// A file to read for a series: its path, and the name it is shown by (its path below the folder
// or the DICOMDIR it was found through).
struct CSeriesSource {
    std::string path;
    std::string name;
};

// The files that `paths` stand for, in this order: a folder for every file below it (searched
// recursively, without following links to folders, in name order), a DICOMDIR for the files it
// references (relative to its own folder, matched without regard to case as media written on
// other systems need), any other file for itself. A file named twice is listed once. Folders and
// DICOMDIRs that cannot be read, and references to files that do not exist, go to `unread`.
std::vector<CSeriesSource> ListSeriesSources(const std::vector<std::string>& paths,
                                             std::vector<CSkippedFile>& unread);

// True when the file at `path` is a DICOMDIR, by its content (the media storage class of a
// directory), whatever its name.
bool IsDicomDirectory(const std::string& path);
