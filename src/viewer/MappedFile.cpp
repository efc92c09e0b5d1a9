/*
 * Opens a file read-only and exposes its bytes as one CByteView. The view points into a memory
 * mapping when QFile can map the file, and into a vector copy when it cannot. A zero-length file
 * gets an empty view. The destructor unmaps only what was mapped, and Release drops mapped pages a
 * caller is done with.
 */
#include "MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QFileInfo>

// The folder and special-file checks run before opening, so each case gets its own message.
// `error` is written only on the paths that return null.
std::unique_ptr<CMappedFile> CMappedFile::Open(const std::string& path, std::string& error) {
    std::unique_ptr<CMappedFile> file(new CMappedFile);
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.isDir()) {
        error = "It is a folder.";
        return nullptr;
    }
    // A pipe or a device would hold the open (or the read) until something writes to it.
    if (info.exists() && !info.isFile()) {
        error = "It is not a file.";
        return nullptr;
    }
    file->m_file.setFileName(name);
    if (!file->m_file.open(QIODevice::ReadOnly)) {
        // A failed open on a path that no longer exists reads as a missing file. Any other failure
        // keeps Qt's own message.
        error = file->m_file.error() == QFileDevice::OpenError && !QFileInfo::exists(name)
                    ? "The file does not exist."
                    : "The file cannot be opened: " + file->m_file.errorString().toStdString() + ".";
        return nullptr;
    }
    const qint64 size = file->m_file.size();
    if (size == 0) {
        return file;
    }
    file->m_map = file->m_file.map(0, size);
    if (file->m_map) {
        file->m_bytes = {file->m_map, static_cast<std::size_t>(size)};
        return file;
    }
    // Used only when mapping fails. A read shorter than the size reported at open fails the whole
    // call instead of exposing part of the file.
    const QByteArray content = file->m_file.readAll();
    if (content.size() != size) {
        error = "The file cannot be read: " + file->m_file.errorString().toStdString() + ".";
        return nullptr;
    }
    file->m_buffer.assign(content.begin(), content.end());
    file->m_bytes = {file->m_buffer.data(), file->m_buffer.size()};
    return file;
}

CMappedFile::~CMappedFile() {
    if (m_map) {
        m_file.unmap(m_map);
    }
}

void CMappedFile::Release(CByteView part) const {
    // Buffered files, and parts not lying wholly inside Bytes(), are left alone.
    if (!m_map || part.data < m_bytes.data || part.data + part.size > m_bytes.data + m_bytes.size) {
        return;
    }
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(part.data);
    // The start is rounded up and the end down to page boundaries, so only whole pages inside the
    // part are dropped. With 4096-byte pages, a part at address 5000 of 10000 bytes ends at 15000,
    // giving first 8192 and last 12288: one page.
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t last = (begin + part.size) / pageSize * pageSize;
    if (last > first) {
        // The mapping is read-only: dropped pages come back from the file unchanged.
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}
