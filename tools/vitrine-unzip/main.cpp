// vitrine-unzip: the zip reader from the command line.
//   vitrine-unzip list ARCHIVE          one line per entry: index, name, method, compressed size,
//                                       uncompressed size, CRC-32, flags, dir or file
//   vitrine-unzip extract ARCHIVE DEST  extracts every entry as a skin package is extracted, one line
//                                       per entry: index, name, ok / refused / error: REASON
//   vitrine-unzip --help | --version
// Names are printed with control characters and backslashes escaped (\xHH, \\), so that a name can
// neither act on the terminal nor break the tab-separated lines.
// Exit status: 0 every entry ok, 1 some refused, 2 wrong usage, 3 an error.
#include <cstdio>
#include <string>

#include "zip/FileException.h"
#include "zip/ZipException.h"
#include "zip/ZipReader.h"

namespace {

enum ExitStatus { kAllOk = 0, kSomeRefused = 1, kUsage = 2, kError = 3 };

const char kUsageText[] =
    "usage: vitrine-unzip list ARCHIVE\n"
    "       vitrine-unzip extract ARCHIVE DEST\n"
    "       vitrine-unzip --help | --version\n";

std::string Escaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool c1 = c == 0xC2 && next >= 0x80 && next < 0xA0;  // C1 controls in UTF-8
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F || c1) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
            if (c1) {
                std::snprintf(code, sizeof code, "\\x%02x", next);
                out += code;
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Runs `action`; a reader or file error is printed after `prefix`, in words and naming the file that
// failed, and turns into kError. The archive is named when `nameArchive`.
template <typename Action>
int Guarded(const std::string& prefix, bool nameArchive, Action action) {
    try {
        return action();
    } catch (const CZipException& error) {
        const std::string archive = nameArchive ? Escaped(error.FileName()) + ": " : std::string();
        std::printf("%s%s%s (cause %d)\n", prefix.c_str(), archive.c_str(),
                    CZipException::CauseText(error.GetCause()).c_str(), error.GetCause());
    } catch (const CFileException& error) {
        std::printf("%s%s: %s\n", prefix.c_str(), Escaped(error.FileName()).c_str(), error.Reason().c_str());
    }
    return kError;
}

std::string EntryName(const CZipReader& reader, int index) {
    CZipEntry entry;
    reader.GetEntryInfo(index, entry);
    return Escaped(entry.Name());
}

int List(CZipReader& reader) {
    for (int i = 0; i < reader.GetCount(); ++i) {
        CZipEntry entry;
        reader.GetEntryInfo(i, entry);
        std::printf("%d\t%s\t%u\t%llu\t%llu\t%08x\t%04x\t%s\n", i, Escaped(entry.Name()).c_str(),
                    unsigned{entry.m_method}, static_cast<unsigned long long>(entry.m_compressedSize),
                    static_cast<unsigned long long>(entry.m_uncompressedSize), unsigned{entry.m_crc32},
                    unsigned{entry.m_flags}, entry.IsDirectory() ? "dir" : "file");
    }
    return kAllOk;
}

// As the skin engine does: every index in turn, stopping at the first error.
int Extract(CZipReader& reader, const std::string& destination) {
    int status = kAllOk;
    for (int i = 0; i < reader.GetCount(); ++i) {
        const std::string line = std::to_string(i) + "\t" + EntryName(reader, i) + "\t";
        const int result = Guarded(line + "error: ", false, [&] {
            const bool ok = reader.ExtractEntry(i, destination, true, CZipReader::kDefaultBufferSize);
            std::printf("%s%s\n", line.c_str(), ok ? "ok" : "refused");
            return ok ? kAllOk : kSomeRefused;
        });
        if (result == kError) {
            return kError;
        }
        status = result > status ? result : status;
    }
    return status;
}

bool Asks(int argc, char** argv, const std::string& option) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == option) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (Asks(argc, argv, "--help") || Asks(argc, argv, "-h")) {
        std::printf("%s", kUsageText);
        return kAllOk;
    }
    if (Asks(argc, argv, "--version")) {
        std::printf("vitrine-unzip %s\n", VITRINE_VERSION);
        return kAllOk;
    }
    const std::string command = argc > 1 ? argv[1] : "";
    const bool list = command == "list" && argc == 3;
    const bool extract = command == "extract" && argc == 4;
    if (!list && !extract) {
        std::fprintf(stderr, "%s", kUsageText);
        return kUsage;
    }
    CZipReader reader;
    reader.Close(true);
    int status = Guarded("open: ", true, [&] {
        reader.Open(argv[2], CZipReader::zipOpenReadOnly, 0);
        return kAllOk;
    });
    if (status == kAllOk) {
        status = list ? List(reader) : Extract(reader, argv[3]);
    }
    reader.Close(true);
    return status;
}
