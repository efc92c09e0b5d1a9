// Opens a fuzzed archive and extracts every entry into a fresh folder, as a skin package is
// extracted. Beyond the sanitizers it checks what the reader promises: nothing lands outside the
// destination, no symbolic link is created, no entry gives more bytes than declared, and the
// destination can be deleted afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zip/DriveInfo.h"
#include "zip/FileException.h"
#include "zip/ZipException.h"
#include "zip/ZipReader.h"

namespace fs = std::filesystem;

namespace {

// Reports every path as lying on a fixed drive. The workspace installs it so that the kind of
// drive the temporary folder is on has no bearing on how the archive is read.
class CFixedDrive : public CDriveInfo {
public:
    EDriveKind KindOf(const std::string&) const override { return EDriveKind::Fixed; }
};

struct SWorkspace {
    SWorkspace() {
        std::string pattern = (fs::temp_directory_path() / "zipfuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root = pattern;
        archive = root / "archive.zip";
        destination = root / "out";
        // The drive is a member of the static workspace, so the installed pointer stays valid for
        // every input of the process.
        CDriveInfo::Install(&drive);
    }
    ~SWorkspace() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    fs::path archive;
    fs::path destination;
    CFixedDrive drive;
};

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Sums the uncompressed sizes the archive declares for its entries, read before anything is
// extracted. This is the bound that the extracted bytes are checked against.
std::uint64_t DeclaredBytes(const CZipReader& reader) {
    std::uint64_t total = 0;
    for (int i = 0; i < reader.GetCount(); ++i) {
        CZipEntry entry;
        reader.GetEntryInfo(i, entry);
        total += entry.m_uncompressedSize;
    }
    return total;
}

// A destination that was never created counts as 0 bytes, for example when no entry could be
// extracted. Any symbolic link met on the walk traps at once.
std::uint64_t ExtractedBytes(const fs::path& destination) {
    std::uint64_t total = 0;
    if (!fs::exists(destination)) {
        return total;
    }
    for (const auto& item : fs::recursive_directory_iterator(destination)) {
        Require(!item.is_symlink());
        if (item.is_regular_file()) {
            total += item.file_size();
        }
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SWorkspace workspace;
    {
        std::ofstream file(workspace.archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CZipReader reader;
    std::uint64_t declared = 0;
    try {
        reader.Close(true);
        reader.Open(workspace.archive.string(), CZipReader::zipOpen, 0);
        declared = DeclaredBytes(reader);
        for (int i = 0; i < reader.GetCount(); ++i) {
            reader.ExtractEntry(i, workspace.destination.string(), true, 65535);
        }
    } catch (const CZipException&) {
    } catch (const CFileException&) {
    }
    reader.Close(true);

    // If Open threw, declared is still 0, so nothing may have been extracted at all. Otherwise,
    // for example, an entry declaring 10 bytes that writes 11 traps here.
    Require(ExtractedBytes(workspace.destination) <= declared);
    // The workspace root may hold only the archive and the destination. Anything else there came
    // from an entry written outside the destination.
    for (const auto& item : fs::directory_iterator(workspace.root)) {
        Require(item.path() == workspace.archive || item.path() == workspace.destination);
    }
    std::error_code error;
    // The destination is deleted after each input, so the next input starts from an empty folder,
    // and a failed deletion traps.
    fs::remove_all(workspace.destination, error);
    Require(!error);
    return 0;
}
