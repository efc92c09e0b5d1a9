// vitrine-dicomgen: writes synthetic DICOM files for benchmarks: one multi-frame file, or with
// --slices a folder of single-frame slices (shuffled names with --shuffle).
//
// Usage: vitrine-dicomgen OUT [--size N] [--frames N] [--jpeg2000] | OUT --slices N [--size N] [--shuffle]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "SyntheticSeries.h"

namespace {

// The usage text, printed when OUT is missing and after an unknown option; both cases exit with
// status 2.
constexpr char kUsage[] =
    "usage: vitrine-dicomgen OUT [--size N] [--frames N] [--jpeg2000]\n"
    "       vitrine-dicomgen FOLDER --slices N [--size N] [--shuffle]\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    CSyntheticSeries series;
    CSyntheticSlices slices;
    bool asSlices = false;
    // Options start at argv[2] because argv[1] is always the output path. An option without its
    // value, such as "--size" as the last word, fails the i + 1 < argc test and falls through to
    // the unknown-option branch.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--jpeg2000") == 0) {
            series.jpeg2000 = true;
        } else if (std::strcmp(argv[i], "--shuffle") == 0) {
            slices.shuffledNames = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            // Both structs get the size because the mode is known only once every option has been
            // read. atoi gives 0 for text that is not a number, and the size check below turns
            // that into a failure.
            series.size = slices.size = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            series.frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--slices") == 0 && i + 1 < argc) {
            slices.slices = std::atoi(argv[++i]);
            // A --slices anywhere switches the mode. --frames and --jpeg2000 then go unused, as
            // --shuffle does in series mode.
            asSlices = true;
        } else {
            std::fprintf(stderr, "vitrine-dicomgen: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    std::string error;
    bool written = false;
    if (asSlices) {
        std::error_code folderError;
        std::filesystem::create_directories(argv[1], folderError);
        std::vector<std::string> names;
        // The checks come first, so the writers never see a size or count below 1. The && also
        // skips writing when the folder could not be created.
        written = slices.size >= 1 && slices.slices >= 1 && !folderError &&
                  WriteSyntheticSlices(argv[1], slices, names, error);
    } else {
        written = series.size >= 1 && series.frames >= 1 && WriteSyntheticSeries(argv[1], series, error);
    }
    if (!written) {
        // The checks above fail without setting error, hence the fallback text; a writer's own
        // reason is printed when there is one.
        std::fprintf(stderr, "vitrine-dicomgen: %s\n", error.empty() ? "bad size or count" : error.c_str());
        return 1;
    }
    return 0;
}
