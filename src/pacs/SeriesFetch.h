#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pacs/PacsClient.h"
#include "pacs/SeriesCache.h"

// A series brought to local files: from the cache when it holds the whole series (no request is
// made then), else retrieved from its server into the cache.
struct CFetchedSeries {
    std::string folder;
    std::vector<std::string> files;
    bool fromCache = false;
};

// Called on the calling thread for each instance as its file lands: its path, how many are in
// and how many are expected (-1 while unknown). False stops the fetch.
using CFetchProgress = std::function<bool(const std::string& path, int received, int expected)>;

CPacsError FetchSeries(const CSeriesLocation& location, const CPacsOptions& options, CSeriesCache& cache,
                       const CFetchProgress& progress, CFetchedSeries& fetched);
