// Folders made for one entry, taken back when the entry fails.
#include "ZipFolderMaker.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileException.h"
#include "ZipPath.h"

CZipFolderMaker::~CZipFolderMaker() {
    for (auto folder = m_made.rbegin(); folder != m_made.rend(); ++folder) {
        ::rmdir(folder->c_str());
    }
}

namespace {

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool CZipFolderMaker::Make(const std::string& path) {
    const std::string folder = RemoveTrailingSlashes(path);
    if (folder.empty() || IsFolder(folder)) {
        return true;  // the usual case: the entries before made it already
    }
    // From the top down; the partial path grows by appending, so that a name of thousands of parts
    // costs no more than its length.
    std::string partial;
    int error = 0;
    ForEachPart(folder, [&](std::string_view part, std::size_t end) {
        partial.append(folder, partial.size(), end - partial.size());
        if (part.empty() || IsFolder(partial)) {
            return true;
        }
        if (::mkdir(partial.c_str(), 0777) == 0) {
            m_made.push_back(partial);
            return true;
        }
        // Another process may have made it meanwhile; anything else in the way is not a folder.
        if (errno == EEXIST && IsFolder(partial)) {
            return true;
        }
        error = errno == EEXIST ? ENOTDIR : errno;
        return false;
    });
    if (error == ENAMETOOLONG) {
        return false;
    }
    if (error != 0) {
        throw CFileException(partial, error);
    }
    return true;
}
