// Extracted files written beside their target and renamed over it once checked.
#include "ZipPendingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "FileException.h"
#include "ZipPath.h"

namespace {

// A short name, so that it fits wherever the target's name fits; hidden, so that a crash in the middle
// does not leave something that looks like an extracted file.
std::string TemporaryName(const std::string& folder) {
    static thread_local std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".vitrine-%08x", static_cast<unsigned>(random()));
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// Gives the target's present contents a second, temporary name and frees the target's name, so
// that the new file can be renamed onto a free name. Renaming over an existing file makes ext4 write
// the new file's data out at once (its guard for programs that replace files without syncing them),
// which made extracting over a previous extraction ten times slower. Empty when there is no regular
// file to keep, or when the file system cannot link it: the rename then replaces the target.
std::string KeepAside(const std::string& target) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    const std::string folder = FolderPart(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string aside = TemporaryName(folder);
        if (::link(target.c_str(), aside.c_str()) == 0) {
            if (::unlink(target.c_str()) == 0) {
                return aside;
            }
            ::unlink(aside.c_str());
            return {};
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

}  // namespace

CZipPendingFile::CZipPendingFile(std::string target) : m_target(std::move(target)) {
    const std::string folder = FolderPart(m_target);
    for (int attempt = 0;; ++attempt) {
        m_temporary = TemporaryName(folder);
        try {
            m_file.Open(m_temporary, CZipBigFile::EAccess::CreateNew);
            return;
        } catch (const CFileException& error) {
            if (error.Error() != EEXIST || attempt == 100) {
                // Reported against the target: the temporary name means nothing to the user.
                throw CFileException(m_target, error.Error());
            }
        }
    }
}

CZipPendingFile::~CZipPendingFile() {
    if (!m_committed) {
        m_file.Close();
        ::unlink(m_temporary.c_str());
    }
}

void CZipPendingFile::Write(const void* buffer, std::uint32_t size) {
    try {
        m_file.Write(buffer, size);
    } catch (const CFileException& error) {
        throw CFileException(m_target, error.Error());
    }
}

std::string CZipPendingFile::Close() {
    m_file.Close();
    return m_temporary;
}

bool CZipPendingFile::Commit() {
    m_file.Close();
    const std::string aside = KeepAside(m_target);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        if (!aside.empty()) {
            ::rename(aside.c_str(), m_target.c_str());
        }
        if (error == ENAMETOOLONG) {
            return false;
        }
        throw CFileException(m_target, error);
    }
    if (!aside.empty()) {
        ::unlink(aside.c_str());
    }
    m_committed = true;
    return true;
}
