// The bounded on-disk cache of retrieved series.
#include "SeriesCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kCompleteMarker[] = ".complete";
constexpr char kInstanceSuffix[] = ".dcm";

bool SafeName(const std::string& name) {
    return !name.empty() && name.size() < 128 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
           name != "." && name != "..";
}

std::uint64_t FolderBytes(const fs::path& folder) {
    std::uint64_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code sizeError;
        const std::uintmax_t size = entry.file_size(sizeError);
        total += sizeError ? 0 : size;
    }
    return total;
}

}  // namespace

CSeriesCache::CSeriesCache(std::string root, std::uint64_t limitBytes)
    : m_root(std::move(root)), m_limit(limitBytes) {}

std::string CSeriesCache::DefaultRoot() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.cache");
    }
    return (base + QStringLiteral("/vitrine/series")).toStdString();
}

std::string CSeriesCache::Key(const std::string& serverIdentity, const std::string& studyUid,
                              const std::string& seriesUid) {
    const QByteArray text = QByteArray::fromStdString(serverIdentity + '\n' + studyUid + '\n' + seriesUid);
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(40).toStdString();
}

std::string CSeriesCache::Folder(const std::string& key) const {
    return (fs::path(m_root) / key).string();
}

bool CSeriesCache::IsComplete(const std::string& key) const {
    std::error_code error;
    return fs::exists(fs::path(Folder(key)) / kCompleteMarker, error);
}

std::vector<std::string> CSeriesCache::Files(const std::string& key) const {
    std::vector<std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder(key), error)) {
        if (entry.path().extension() == kInstanceSuffix) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool CSeriesCache::Begin(const std::string& key, std::string& error) {
    std::error_code failure;
    const fs::path folder = Folder(key);
    fs::remove_all(folder, failure);
    if (!failure) {
        fs::create_directories(folder, failure);
    }
    if (failure) {
        error = "cannot prepare the cache folder " + folder.string() + ": " + failure.message();
        return false;
    }
    m_sequence = 0;
    return true;
}

bool CSeriesCache::Store(const std::string& key, const std::string& name, const QByteArray& bytes,
                         std::string& path, std::string& error) {
    char number[16];
    std::snprintf(number, sizeof number, "%06d", ++m_sequence);
    const std::string file = (SafeName(name) ? name : std::string(number)) + kInstanceSuffix;
    path = (fs::path(Folder(key)) / file).string();
    // QSaveFile writes beside the target and renames only on commit.
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error = "cannot write " + path + ": " + out.errorString().toStdString();
        return false;
    }
    return true;
}

bool CSeriesCache::Complete(const std::string& key, std::string& error) {
    QFile marker(QString::fromStdString((fs::path(Folder(key)) / kCompleteMarker).string()));
    if (!marker.open(QIODevice::WriteOnly)) {
        error = "cannot mark the cached series complete: " + marker.errorString().toStdString();
        return false;
    }
    marker.close();
    Trim(key);
    return true;
}

void CSeriesCache::Touch(const std::string& key) const {
    std::error_code error;
    fs::last_write_time(fs::path(Folder(key)) / kCompleteMarker, fs::file_time_type::clock::now(), error);
}

void CSeriesCache::Trim(const std::string& keep) const {
    struct CEntry {
        fs::path folder;
        fs::file_time_type used;
        std::uint64_t bytes;
    };
    std::vector<CEntry> entries;
    std::uint64_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root, error)) {
        if (!entry.is_directory()) {
            continue;
        }
        std::error_code timeError;
        // A series without its marker (being retrieved, or cut) counts as used when it was last written.
        fs::file_time_type used = fs::last_write_time(entry.path() / kCompleteMarker, timeError);
        if (timeError) {
            used = fs::last_write_time(entry.path(), timeError);
        }
        const std::uint64_t bytes = FolderBytes(entry.path());
        total += bytes;
        if (entry.path().filename() != keep) {
            entries.push_back({entry.path(), used, bytes});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const CEntry& a, const CEntry& b) { return a.used < b.used; });
    for (const CEntry& entry : entries) {
        if (total <= m_limit) {
            break;
        }
        std::error_code removeError;
        fs::remove_all(entry.folder, removeError);
        if (!removeError) {
            total -= entry.bytes;
        }
    }
}
