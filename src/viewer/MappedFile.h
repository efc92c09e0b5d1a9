#pragma once

#include <QFile>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dicom/ByteView.h"

// A file's bytes for reading: mapped into memory, so that only the parts a page needs are ever
// read from disk; read into a buffer where the file system cannot map it.
class CMappedFile {
public:
    // Null with a reason when the file cannot be opened or read.
    static std::unique_ptr<CMappedFile> Open(const std::string& path, std::string& error);

    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    ~CMappedFile();

    CByteView Bytes() const { return m_bytes; }
    // Gives back the memory pages that lie wholly inside `part` (a part of Bytes()): the bytes
    // stay readable and are read again from the file when next used. A run over every frame of
    // a large file then holds a frame's worth, not the file.
    void Release(CByteView part) const;

private:
    CMappedFile() = default;

    QFile m_file;
    std::uint8_t* m_map = nullptr;
    std::vector<std::uint8_t> m_buffer;
    CByteView m_bytes;
};
