// Extracted files written beside their target and renamed over it once checked.
#include "ZipPendingFile.h"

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
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        if (error == ENAMETOOLONG) {
            return false;
        }
        throw CFileException(m_target, error);
    }
    m_committed = true;
    return true;
}
