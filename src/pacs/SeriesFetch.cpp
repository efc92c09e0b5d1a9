// A series from the cache, or from its server into the cache.
#include "SeriesFetch.h"

namespace {

using ECode = CPacsError::ECode;

}  // namespace

CPacsError FetchSeries(const CSeriesLocation& location, const CPacsOptions& options, CSeriesCache& cache,
                       const CFetchProgress& progress, CFetchedSeries& fetched) {
    const std::string key =
        CSeriesCache::Key(location.server.Identity(), location.studyUid, location.seriesUid);
    fetched = {};
    fetched.folder = cache.Folder(key);
    if (cache.IsComplete(key)) {
        cache.Touch(key);
        fetched.files = cache.Files(key);
        fetched.fromCache = true;
        const int count = static_cast<int>(fetched.files.size());
        for (int i = 0; i < count; ++i) {
            if (progress && !progress(fetched.files[i], i + 1, count)) {
                return PacsError(ECode::Cancelled, location.server.Display(), "stopped");
            }
        }
        return {};
    }
    const std::string server = location.server.Display();
    std::string reason;
    if (!cache.Begin(key, reason)) {
        return PacsError(ECode::Storage, server, reason);
    }
    int expected = -1;
    CPacsError storeError;
    const CInstanceSink sink = [&](CRetrievedInstance instance) {
        std::string path;
        if (!cache.Store(key, instance.sopInstanceUid, instance.bytes, path, reason)) {
            storeError = PacsError(ECode::Storage, server, reason);
            return false;
        }
        fetched.files.push_back(path);
        return !progress || progress(path, static_cast<int>(fetched.files.size()), expected);
    };
    const std::unique_ptr<IPacsClient> client = CreatePacsClient(location.server, options);
    CPacsError error = client->Retrieve(location.studyUid, location.seriesUid, sink,
                                        [&expected](int count) { expected = count; });
    if (storeError) {
        return storeError;
    }
    if (error) {
        return error;
    }
    // An empty answer is no series: caching it would make it open empty from now on.
    if (fetched.files.empty()) {
        return PacsError(ECode::NotFound, server, "the series has no instances");
    }
    if (expected >= 0 && static_cast<int>(fetched.files.size()) != expected) {
        return PacsError(ECode::Protocol, server,
                         "received " + std::to_string(fetched.files.size()) + " of " +
                             std::to_string(expected) + " instances");
    }
    if (!cache.Complete(key, reason)) {
        return PacsError(ECode::Storage, server, reason);
    }
    return {};
}
