#pragma once

#include <cstdint>
#include <string>

#include "ZipBigFile.h"

// An extracted file on its way to its target: written under a temporary name in the target's folder
// and renamed over the target only once it is whole and checked, so that a failed entry leaves
// nothing and never damages a file that was there before. Removed on destruction unless committed.
class CZipPendingFile {
public:
    // Creates the temporary file; the platform's refusal throws CFileException.
    explicit CZipPendingFile(std::string target);
    CZipPendingFile(const CZipPendingFile&) = delete;
    CZipPendingFile& operator=(const CZipPendingFile&) = delete;
    ~CZipPendingFile();

    // Appends to the file; a refusal throws CFileException naming the target.
    void Write(const void* buffer, std::uint32_t size);
    // Closes the file and gives its present path, for the entry's checks and its time and attributes.
    std::string Close();
    // Renames the closed file over the target. False when the target's name is longer than the file
    // system allows (the file is then removed); other refusals throw CFileException.
    bool Commit();

private:
    std::string m_target;
    std::string m_temporary;
    CZipBigFile m_file;
    bool m_committed = false;
};
