#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

// Retrieved series on disk, one folder per series under the cache's root
// ($XDG_CACHE_HOME/vitrine/series by default). A series counts as cached only once all its
// instances are in and it is marked complete; each instance is written beside its final name
// and renamed into place, so a cut transfer never leaves a partial file under an instance's name.
// The cache is bounded: after a series completes, the least recently used series go until the
// total fits the limit.
class CSeriesCache {
public:
    static constexpr std::uint64_t kDefaultLimit = std::uint64_t{4} << 30;

    explicit CSeriesCache(std::string root = DefaultRoot(), std::uint64_t limitBytes = kDefaultLimit);

    // $XDG_CACHE_HOME/vitrine/series, or ~/.cache/vitrine/series.
    static std::string DefaultRoot();
    // The folder name of a series on a server: a digest of the three, so that any server
    // address and UID make a safe name.
    static std::string Key(const std::string& serverIdentity, const std::string& studyUid,
                           const std::string& seriesUid);

    std::string Folder(const std::string& key) const;
    bool IsComplete(const std::string& key) const;
    // The instance files of a series, by name.
    std::vector<std::string> Files(const std::string& key) const;
    // Empties the series' folder for a new retrieval; false with a reason when it cannot.
    bool Begin(const std::string& key, std::string& error);
    // Writes one instance as `name` (a SOP Instance UID, or empty for the next number); its path.
    bool Store(const std::string& key, const std::string& name, const QByteArray& bytes, std::string& path,
               std::string& error);
    // Marks the series complete and trims the cache, keeping this series.
    bool Complete(const std::string& key, std::string& error);
    // Records a use of the series, for the least-recently-used order.
    void Touch(const std::string& key) const;
    // Removes the least recently used series other than `keep` until the total fits the limit.
    void Trim(const std::string& keep) const;

private:
    std::string m_root;
    std::uint64_t m_limit;
    int m_sequence = 0;
};
