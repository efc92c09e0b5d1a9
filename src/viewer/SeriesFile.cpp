// Reading a file's header for a series: only the bytes before the pixel data, in growing reads.
#include "SeriesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Most headers fit the first read; one that does not is read again four times as far.
constexpr std::size_t kFirstRead = std::size_t{4} << 10;
// Bytes after the header that a record may keep rather than copy and parse its header again.
constexpr std::size_t kSpareKept = std::size_t{4} << 10;
constexpr std::size_t kReadGrowth = 4;
// Reading stops here: no header of an image comes near it, and files without pixel data (or
// deflated ones) are read whole only up to it.
constexpr std::size_t kLongestHeader = std::size_t{32} << 20;

constexpr CDicomTag kSopInstanceUid{0x0008, 0x0018};
constexpr CDicomTag kSeriesDescription{0x0008, 0x103E};
constexpr CDicomTag kSeriesInstanceUid{0x0020, 0x000E};
constexpr CDicomTag kSeriesNumber{0x0020, 0x0011};
constexpr CDicomTag kInstanceNumber{0x0020, 0x0013};
constexpr CDicomTag kImagePosition{0x0020, 0x0032};
constexpr CDicomTag kImageOrientation{0x0020, 0x0037};

// The file's descriptor, closed when it goes.
class CReadOnlyFile {
public:
    explicit CReadOnlyFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~CReadOnlyFile() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    int Descriptor() const { return m_fd; }

    // The first `length` bytes (fewer at the end of the file); false when reading fails.
    bool ReadHead(std::size_t length, std::vector<std::uint8_t>& bytes) const {
        bytes.resize(length);
        std::size_t done = 0;
        while (done < length) {
            const ssize_t got = pread(m_fd, bytes.data() + done, length - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return false;
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return true;
    }

private:
    int m_fd;
};

std::optional<int> IntegerOf(const CDicomDataSet& dataSet, CDicomTag tag) {
    const std::optional<double> value = dataSet.Number(tag);
    if (!value || *value < -2147483648.0 || *value > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

template <std::size_t N>
std::optional<std::array<double, N>> NumbersOf(const CDicomDataSet& dataSet, CDicomTag tag) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> value = dataSet.Number(tag, i);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

// Parses the head as far as the pixel data; false when more of the file is needed for that.
bool ParseHead(CSeriesFile& file, bool wholeFile, std::string& error) {
    file.header = std::make_unique<CDicomFile>();
    error.clear();
    const bool parsed = ParseDicomHeader({file.head.data(), file.head.size()}, *file.header, error);
    return wholeFile || (parsed && file.header->stoppedAtPixelData);
}

// Keeps only the bytes before the pixel data, when the reads took in many more, so that a
// thousand records stay small; the header is parsed again from what is kept.
void KeepHeaderOnly(CSeriesFile& file) {
    const std::size_t end = file.header->pixelDataOffset;
    if (file.header->deflated || !file.header->stoppedAtPixelData || file.head.size() - end <= kSpareKept) {
        return;
    }
    file.head.resize(end);
    file.head.shrink_to_fit();
    std::string error;
    ParseHead(file, false, error);
}

void DescribeImage(CSeriesFile& file) {
    const CDicomDataSet& dataSet = file.header->dataSet;
    const CDicomElement* pixels = dataSet.Find(DicomTags::kPixelData);
    if (!pixels) {
        file.imageProblem = "The file holds no pixel data.";
        return;
    }
    if (!ReadPixelFormat(dataSet, file.format, file.imageProblem)) {
        return;
    }
    file.display = std::make_unique<CDicomDisplay>(dataSet, file.format);
}

}  // namespace

std::shared_ptr<const CSeriesFile> ReadSeriesFile(const std::string& path, const std::string& name,
                                                  std::string& error) {
    const CReadOnlyFile input(path);
    struct stat status {};
    if (input.Descriptor() < 0 || fstat(input.Descriptor(), &status) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "This is not a file.";
        return nullptr;
    }
    auto file = std::make_shared<CSeriesFile>();
    file->path = path;
    file->name = name;
    file->size = static_cast<std::uint64_t>(status.st_size);
    if (file->size == 0) {
        error = "The file is empty.";
        return nullptr;
    }
    for (std::size_t length = kFirstRead;; length = std::min(length * kReadGrowth, kLongestHeader)) {
        // Deflated data sets are inflated whole, so they are read whole.
        const bool wholeFile = length >= file->size;
        if (!input.ReadHead(wholeFile ? file->size : length, file->head)) {
            error = std::strerror(errno);
            return nullptr;
        }
        if (ParseHead(*file, wholeFile, error) && !file->header->deflated) {
            break;
        }
        if (!error.empty() && !LooksLikeDicom({file->head.data(), file->head.size()})) {
            return nullptr;
        }
        if (wholeFile) {
            break;
        }
        if (length == kLongestHeader) {
            // A series of thousands of files must not hold one of them whole in memory.
            error = "No pixel data within the first " + std::to_string(kLongestHeader >> 20) +
                    " MB; the file is not read further.";
            return nullptr;
        }
    }
    if (!error.empty()) {
        return nullptr;
    }
    KeepHeaderOnly(*file);
    const CDicomFile& header = *file->header;
    if (header.stoppedAtPixelData) {
        const CDicomElement* pixels = header.dataSet.Find(DicomTags::kPixelData);
        const std::uint64_t end =
            header.pixelDataOffset + (pixels->undefinedLength ? 8 : pixels->declaredLength);
        if (!header.deflated && end > file->size) {
            error = "The file ends inside the pixel data.";
            return nullptr;
        }
    } else if (!header.problem.empty()) {
        error = header.problem;
        return nullptr;
    } else if (header.dataSet.Find(DicomTags::kRows) && header.dataSet.Find(DicomTags::kColumns)) {
        // An image's attributes without its pixels: the file was cut short between elements.
        error = "The file ends before its pixel data.";
        return nullptr;
    }
    const CDicomDataSet& dataSet = header.dataSet;
    file->seriesUid = dataSet.Text(kSeriesInstanceUid);
    file->sopInstanceUid = dataSet.Text(kSopInstanceUid);
    file->seriesDescription = dataSet.Text(kSeriesDescription);
    file->modality = dataSet.Text(DicomTags::kModality);
    file->seriesNumber = IntegerOf(dataSet, kSeriesNumber);
    file->instanceNumber = IntegerOf(dataSet, kInstanceNumber);
    file->position = NumbersOf<3>(dataSet, kImagePosition);
    file->orientation = NumbersOf<6>(dataSet, kImageOrientation);
    DescribeImage(*file);
    return file;
}
