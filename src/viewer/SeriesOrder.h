#pragma once

#include <memory>
#include <string>
#include <vector>

#include "viewer/SeriesFile.h"

// Puts the files of one series in anatomical order: by Image Position (Patient) along the normal
// of Image Orientation (Patient) when every file gives both, else by Instance Number when every
// file gives one, else by name. Files with equal keys keep the order of their names. The
// normal is the first file's, as the slices of one series share their orientation; positions
// of a tilted gantry step off the normal, but their projections on it keep the slices' order.
void OrderSeriesFiles(std::vector<std::shared_ptr<const CSeriesFile>>& files);

// True when `a` sorts before `b` as people sort names: runs of digits compare as numbers, so
// "IM2" comes before "IM10".
bool NameBefore(const std::string& a, const std::string& b);
