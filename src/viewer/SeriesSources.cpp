// Which files a folder, a DICOMDIR or a list of files stands for when opened as series.
#include "SeriesSources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "dicom/DicomParser.h"
#include "viewer/SeriesOrder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMediaDirectoryClass[] = "1.2.840.10008.1.3.10";
constexpr CDicomTag kMediaStorageClass{0x0002, 0x0002};
constexpr CDicomTag kDirectoryRecords{0x0004, 0x1220};
constexpr CDicomTag kReferencedFileId{0x0004, 0x1500};
// The meta information of any file fits in this many bytes.
constexpr std::size_t kMetaBytes = 4096;

// Reads at most `limit` bytes. A shorter file gives what it holds, and a file that cannot be
// opened gives none.
std::vector<std::uint8_t> ReadBytes(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!in) {
        return bytes;
    }
    bytes.resize(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// `component` inside `folder`: as written, else the entry whose name differs only in case.
std::optional<fs::path> FindComponent(const fs::path& folder, const std::string& component) {
    std::error_code error;
    // The name as written is tried first, so the folder is scanned only when it is missing. An
    // error while scanning ends the search with nothing found.
    if (fs::exists(folder / component, error)) {
        return folder / component;
    }
    const std::string wanted = Lower(component);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (Lower(it->path().filename().string()) == wanted) {
            return it->path();
        }
    }
    return std::nullopt;
}

class CSourceList {
public:
    explicit CSourceList(std::vector<CSkippedFile>& unread) : m_unread(unread) {}

    void Add(const fs::path& path, const std::string& name) {
        // The absolute, lexically normalised path is both the key for duplicates and the path
        // stored. "a/./b" and "a/b" are listed once, under the name given first; links are not
        // resolved.
        const std::string key = fs::absolute(path).lexically_normal().string();
        if (m_seen.insert(key).second) {
            m_sources.push_back({key, name});
        }
    }

    void AddFolder(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        // Subfolders that cannot be entered are passed over, but a folder that cannot be opened at
        // all goes to `unread` under its own name.
        const auto options = fs::directory_options::skip_permission_denied;
        fs::recursive_directory_iterator it(folder, options, error);
        if (error) {
            m_unread.push_back({folder.filename().string(), error.message()});
            return;
        }
        for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
            // An error partway through ends the walk and keeps the files found so far.
            if (error) {
                break;
            }
            std::error_code typeError;
            // Only regular files are kept. is_regular_file follows links, so a link to a file is
            // listed; an entry whose type cannot be read counts as not a file.
            if (it->is_regular_file(typeError)) {
                names.push_back(it->path().lexically_relative(folder).string());
            }
        }
        // Names are relative to the folder and sorted with NameBefore, so "IM2" precedes "IM10".
        // They are then joined back onto the folder for the path.
        std::sort(names.begin(), names.end(), NameBefore);
        for (const std::string& name : names) {
            Add(folder / name, name);
        }
    }

    void AddDirectory(const fs::path& dicomdir) {
        const std::string shown = dicomdir.filename().string();
        std::error_code sizeError;
        // The whole DICOMDIR is read by its size. If the size is unknown or the file is empty,
        // there are no bytes and it goes to `unread`, with the parser's message when there is one.
        const std::uintmax_t size = fs::file_size(dicomdir, sizeError);
        const std::vector<std::uint8_t> bytes =
            sizeError ? std::vector<std::uint8_t>() : ReadBytes(dicomdir.string(), size);
        CDicomFile file;
        std::string error;
        if (bytes.empty() || !ParseDicom({bytes.data(), bytes.size()}, file, error)) {
            m_unread.push_back({shown, error.empty() ? "The DICOMDIR cannot be read." : error});
            return;
        }
        const CDicomElement* records = file.dataSet.Find(kDirectoryRecords);
        const fs::path folder = dicomdir.parent_path();
        // Without the records sequence nothing is added, and records with no Referenced File ID
        // are passed over.
        for (const CDicomDataSet& record : records ? records->items : std::vector<CDicomDataSet>()) {
            const std::string id = record.Text(kReferencedFileId);
            if (!id.empty()) {
                AddReferenced(folder, id);
            }
        }
    }

    std::vector<CSeriesSource> Take() { return std::move(m_sources); }

private:
    void AddReferenced(const fs::path& folder, const std::string& id) {
        fs::path path = folder;
        std::string name;
        for (const std::string& component : DicomValues::Split(id)) {
            // Empty, "." and ".." components are dropped, so the path is built one level down from
            // the DICOMDIR's folder for each named component.
            if (component.empty() || component == "." || component == "..") {
                continue;
            }
            const std::optional<fs::path> found = FindComponent(path, component);
            // The shown name uses each component as found on disk, in the case the file system
            // has. When a component is missing, `unread` reports the name up to and including it.
            name += (name.empty() ? "" : "/") + (found ? found->filename().string() : component);
            if (!found) {
                m_unread.push_back({name, "The DICOMDIR names this file, but it does not exist."});
                return;
            }
            path = *found;
        }
        // An ID made only of dropped components leaves the name empty and adds nothing.
        if (!name.empty()) {
            Add(path, name);
        }
    }

    std::vector<CSkippedFile>& m_unread;
    std::vector<CSeriesSource> m_sources;
    std::set<std::string> m_seen;
};

}  // namespace

bool IsDicomDirectory(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;  // nor read: a pipe would hold the reading up
    }
    // Only the first kMetaBytes are read and only the header is parsed, so a large file is not
    // read whole just to test it.
    const std::vector<std::uint8_t> head = ReadBytes(path, kMetaBytes);
    CDicomFile file;
    std::string parseError;
    return ParseDicomHeader({head.data(), head.size()}, file, parseError) &&
           file.meta.Text(kMediaStorageClass) == kMediaDirectoryClass;
}

std::vector<CSeriesSource> ListSeriesSources(const std::vector<std::string>& paths,
                                             std::vector<CSkippedFile>& unread) {
    CSourceList list(unread);
    for (const std::string& path : paths) {
        std::error_code error;
        // A path is tried as a folder, then as a DICOMDIR, then taken as a file. A path that does
        // not exist reaches the last branch, and its reading later decides what happens to it.
        if (fs::is_directory(path, error)) {
            list.AddFolder(path);
        } else if (IsDicomDirectory(path)) {
            list.AddDirectory(path);
        } else {
            list.Add(path, fs::path(path).filename().string());
        }
    }
    // Sources come in the order of `paths`: each folder's files in name order, each DICOMDIR's in
    // record order.
    return list.Take();
}
