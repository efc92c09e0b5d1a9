// Extracting entries into files and folders.
#include <sys/stat.h>

#include "ZipFileStatus.h"
#include "ZipFolderMaker.h"
#include "ZipPath.h"
#include "ZipPendingFile.h"
#include "ZipReader.h"
#include "ZipTarget.h"

bool CZipReader::ExtractEntry(int index, const std::string& folder, bool keepPath, std::uint32_t bufferSize) {
    // Without a folder the name would land at the root; without a buffer nothing could be read.
    if (folder.empty() || bufferSize == 0) {
        return false;
    }
    CZipEntry info;
    GetEntryInfo(index, info);  // a bad index leaves an empty name, which is refused below
    const std::optional<SZipTarget> target = ResolveTarget(folder, info, keepPath);
    if (!target) {
        return false;
    }
    // The destination is the caller's and stays; the folders below it are the entry's own until it
    // succeeds. A name too long for the file system is refused like any other unwritable name, and
    // the entries after it go on.
    CZipFolderMaker destination;
    destination.Make(folder);
    destination.Keep();
    CZipFolderMaker folders;
    if (target->isFolder) {
        if (!folders.Make(target->path)) {
            return false;
        }
        ApplyAttributes(target->path, info, true);
        folders.Keep();
        return true;
    }
    if (!folders.Make(FolderPart(target->path))) {
        return false;
    }
    CZipPendingFile output(target->path);
    if (!OpenEntry(index)) {
        return false;
    }
    CZipBuffer buffer;
    buffer.Allocate(bufferSize);
    std::uint32_t count;
    do {
        count = ReadEntry(buffer.Data(), bufferSize);
        if (count > 0) {
            output.Write(buffer.Data(), count);
        }
    } while (count == bufferSize);
    if (CloseEntry(output.Close()) != 1 || !output.Commit()) {
        return false;
    }
    folders.Keep();
    return true;
}

bool CZipReader::CreateFolderPath(const std::string& path) {
    // From the top down, creating each part that is not a folder yet. The path grows by appending, so
    // that a name of thousands of parts costs no more than its length.
    const std::string folder = RemoveTrailingSlashes(path);
    std::string partial;
    return ForEachPart(folder, [&](std::string_view part, std::size_t end) {
        partial.append(folder, partial.size(), end - partial.size());
        return part.empty() || GetPathKind(partial) == -1 || ::mkdir(partial.c_str(), 0777) == 0;
    });
}

int CZipReader::GetPathKind(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return 0;
    }
    return S_ISDIR(status.st_mode) ? -1 : 1;
}
