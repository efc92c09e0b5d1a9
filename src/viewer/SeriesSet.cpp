// Reading a folder, a DICOMDIR or several files into series.
#include "SeriesSet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <thread>

#include "viewer/SeriesOrder.h"
#include "viewer/SeriesSources.h"

namespace {

// A folder smaller than this many files for each thread is read by fewer threads.
constexpr std::size_t kFilesPerThread = 32;

// Orders series by their first files: Series Number, then description by NameBefore, then Series
// Instance UID, so that no two distinct series tie. It calls front(), so each document must hold
// at least one file.
bool SeriesBefore(const std::shared_ptr<const CSeriesDocument>& a,
                  const std::shared_ptr<const CSeriesDocument>& b) {
    const CSeriesFile& first = *a->Files().front();
    const CSeriesFile& second = *b->Files().front();
    // Series without a number come after the numbered ones.
    const int aNumber = first.seriesNumber.value_or(INT32_MAX);
    const int bNumber = second.seriesNumber.value_or(INT32_MAX);
    if (aNumber != bNumber) {
        return aNumber < bNumber;
    }
    if (first.seriesDescription != second.seriesDescription) {
        return NameBefore(first.seriesDescription, second.seriesDescription);
    }
    return first.seriesUid < second.seriesUid;
}

std::string NoImageReason(std::size_t sources, const CSeriesNotes& notes) {
    // With no sources at all, the first unread reason says why a folder or DICOMDIR gave nothing.
    // Otherwise the message counts the failures, e.g. "No file holds an image (3 files could not
    // be read)."
    if (sources == 0) {
        return notes.unread.empty() ? "There are no files to open." : notes.unread.front().reason;
    }
    std::string reason = "No file holds an image";
    if (!notes.unread.empty()) {
        reason += " (" + std::to_string(notes.unread.size()) +
                  (notes.unread.size() == 1 ? " file" : " files") + " could not be read)";
    }
    return reason + ".";
}

}  // namespace

std::vector<std::shared_ptr<const CSeriesDocument>> GroupSeries(
    const std::vector<std::shared_ptr<const CSeriesFile>>& files, const CSeriesNotes& notes) {
    std::map<std::string, std::vector<std::shared_ptr<const CSeriesFile>>> byUid;
    // Each series gets this copy of the notes, which lists the files without an image from every
    // series, not just its own.
    CSeriesNotes shared = notes;
    for (const auto& file : files) {
        if (file->HasImage()) {
            byUid[file->seriesUid].push_back(file);
        } else {
            shared.withoutImage.push_back({file->name, file->imageProblem});
        }
    }
    std::vector<std::shared_ptr<const CSeriesDocument>> series;
    for (auto& [uid, members] : byUid) {
        // Create may return null; that group is then dropped without a note.
        if (auto document = CSeriesDocument::Create(std::move(members), shared)) {
            series.push_back(std::move(document));
        }
    }
    std::sort(series.begin(), series.end(), SeriesBefore);
    return series;
}

CSeriesSet ReadSeriesSet(const std::vector<std::string>& paths, CSeriesProgress* progress) {
    CSeriesNotes notes;
    const std::vector<CSeriesSource> sources = ListSeriesSources(paths, notes.unread);
    if (progress) {
        progress->total = static_cast<int>(sources.size());
    }
    // Headers are read by a few threads at once: each read is short, and a folder of thousands
    // of them waits mostly on the file system.
    std::vector<std::shared_ptr<const CSeriesFile>> read(sources.size());
    std::vector<std::string> errors(sources.size());
    // Each thread claims the next index with an atomic increment, so each index is read by one
    // thread only and its slots in `read` and `errors` need no lock.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < sources.size(); index = next++) {
            // Cancelling is checked before each file, so a thread stops after the file it has in
            // hand; slots never reached stay null.
            if (progress && progress->cancelled) {
                return;
            }
            read[index] = ReadSeriesFile(sources[index].path, sources[index].name, errors[index]);
            if (progress) {
                ++progress->read;
            }
        }
    };
    // One thread per 32 files, capped by the hardware count clamped to 2 to 8 (a reported 0
    // becomes 2). With 100 files on 16 cores this gives min(3, 8) = 3: two helpers plus the
    // calling thread. Under 64 files no helper starts.
    const std::size_t threads = std::min<std::size_t>(
        sources.size() / kFilesPerThread, std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    std::vector<std::thread> helpers;
    for (std::size_t helper = 1; helper < threads; ++helper) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // A cancelled reading gives no series, only the notes made while listing.
    if (progress && progress->cancelled) {
        return {{}, "The reading was cancelled.", std::move(notes)};
    }
    std::vector<std::shared_ptr<const CSeriesFile>> files;
    files.reserve(sources.size());
    // Walking by index keeps the listing order and pairs each failed read with its own error text.
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (read[index]) {
            files.push_back(std::move(read[index]));
        } else {
            notes.unread.push_back({sources[index].name, errors[index]});
        }
    }
    CSeriesSet set;
    set.series = GroupSeries(files, notes);
    if (set.series.empty()) {
        set.error = NoImageReason(sources.size(), notes);
    }
    // The set's own notes get the files without an image only here, after GroupSeries has copied
    // the notes for the series.
    for (const auto& file : files) {
        if (!file->HasImage()) {
            notes.withoutImage.push_back({file->name, file->imageProblem});
        }
    }
    set.notes = std::move(notes);
    return set;
}
