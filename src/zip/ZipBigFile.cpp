/*
 * Wraps a POSIX file descriptor for reading and writing archive files and throws CFileException,
 * carrying the stored path and errno, on every system failure. Open closes any earlier handle,
 * records the path made absolute for messages, and must come before Read, Write, Seek or Length.
 * Read and Write loop until all bytes are moved, retrying calls interrupted by a signal; only Read
 * stops early, at end of file. Close may be called repeatedly, and the destructor calls it.
 */
#include "ZipBigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "FileException.h"

namespace {

int FlagsOf(CZipBigFile::EAccess access) {
    switch (access) {
        case CZipBigFile::EAccess::Read:
            return O_RDONLY;
        case CZipBigFile::EAccess::CreateNew:
            // O_EXCL refuses a name that already exists, and O_NOFOLLOW refuses a symbolic link as
            // the last path part.
            return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    // Reached only for a value outside the enum.
    return O_RDONLY;
}

}  // namespace

CZipBigFile::~CZipBigFile() {
    Close();
}

void CZipBigFile::Open(const std::string& path, EAccess access) {
    // Closing first means reopening an open object does not leak the earlier descriptor.
    Close();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The absolute form is only for error messages; if it cannot be made, the path is kept as
    // given, and open below still uses the path as given.
    m_path = error ? path : absolute.string();
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started by exec; the mode 0666, reduced
        // by the umask, matters only when a file is created.
        fd = ::open(path.c_str(), FlagsOf(access) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Fail(errno);
    }
    m_fd = fd;
}

void CZipBigFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Partial reads are continued; for example, with size 100, reads of 60 and then 40 return 100,
// while 60 followed by end of file returns 60.
std::uint32_t CZipBigFile::Read(void* buffer, std::uint32_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::uint32_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(m_fd, bytes + got, size - got);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        got += static_cast<std::uint32_t>(n);
    }
    return got;
}

void CZipBigFile::Write(const void* buffer, std::uint32_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        done += static_cast<std::uint32_t>(n);
    }
}

void CZipBigFile::Seek(std::uint64_t offset) {
    // off_t is signed, so a larger offset would turn negative; it is refused as EINVAL.
    if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
        Fail(EINVAL);
    }
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        Fail(errno);
    }
}

void CZipBigFile::SeekRelative(std::int64_t distance) {
    if (::lseek(m_fd, static_cast<off_t>(distance), SEEK_CUR) < 0) {
        Fail(errno);
    }
}

std::uint64_t CZipBigFile::Length() {
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        Fail(errno);
    }
    // A negative size from fstat is reported as 0.
    return status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// Callers depend on this never returning; Read and Write would otherwise add a negative count.
void CZipBigFile::Fail(int error) const {
    throw CFileException(m_path, error);
}
