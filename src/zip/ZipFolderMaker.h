#pragma once

#include <string>
#include <vector>

// Creates the missing folders of the path an entry is written to and remembers them, so that an entry
// that fails takes back the folders made for it alone. Removes them on destruction unless kept.
class CZipFolderMaker {
public:
    CZipFolderMaker() = default;
    CZipFolderMaker(const CZipFolderMaker&) = delete;
    CZipFolderMaker& operator=(const CZipFolderMaker&) = delete;
    ~CZipFolderMaker();

    // Makes `path` and its missing parents. False when a part is longer than the file system allows;
    // any other refusal (read-only file system, no permission, a file in the way) throws
    // CFileException naming the folder that could not be made.
    bool Make(const std::string& path);
    // The folders stay: the entry succeeded.
    void Keep() { m_made.clear(); }

private:
    std::vector<std::string> m_made;
};
