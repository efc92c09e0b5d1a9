#include "ZipDirectory.h"

#include <algorithm>
#include <cstring>

#include "ZipBytes.h"
#include "ZipException.h"
#include "ZipVolumeStore.h"

namespace {

constexpr std::uint8_t kEndSignature[4] = {0x50, 0x4B, 0x05, 0x06};
constexpr std::uint8_t kZip64EndSignature[4] = {0x50, 0x4B, 0x06, 0x06};
constexpr std::uint8_t kZip64LocatorSignature[4] = {0x50, 0x4B, 0x06, 0x07};
constexpr std::uint32_t kZip64LocatorSize = 20;
constexpr std::uint32_t kZip64EndSize = 56;
// The fixed part of a local header: the least an entry takes before its data.
constexpr std::uint64_t kLocalHeaderSize = 30;

}  // namespace

CZipDirectory::~CZipDirectory() = default;

void CZipDirectory::Reset() {
    m_readFromDisk = false;
    m_endRecordPosition = 0;
    m_prefixLength = 0;
    m_currentEntry = nullptr;
    m_comment.Release();
}

void CZipDirectory::Clear() {
    m_currentEntry = nullptr;
    m_localExtraField.Release();
    m_entries.clear();
    m_comment.Release();
}

void CZipDirectory::Read() {
    m_endRecordPosition = LocateEndRecord();
    ReadEndRecord();
    m_readFromDisk = true;
    m_store->ChangeVolume(m_firstVolume);
    if (m_size != 0) {
        ReadHeaders();
    }
}

// Searches backwards in chunks that overlap by three bytes, so that a signature across a chunk
// boundary is still found whole in the next chunk. The occurrence nearest the end wins.
std::uint64_t CZipDirectory::LocateEndRecord() {
    CZipBigFile& file = m_store->File();
    const std::uint64_t length = file.Length();
    const std::uint32_t span = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, kEndSearchSpan));
    if (span == 0) {
        m_store->Throw(CZipException::kNoCentralDirectory);
    }
    const auto chunk = static_cast<std::uint32_t>(m_searchChunkSize);
    CZipBuffer buffer;
    buffer.Allocate(chunk);
    std::uint32_t done = 0;
    for (;;) {
        const std::uint32_t to = std::min(done + chunk, span);
        const std::uint32_t count = to - done;
        file.Seek(length - to);
        if (file.Read(buffer.Data(), count) != count) {
            m_store->Throw(CZipException::kDamagedArchive);
        }
        for (std::int64_t p = static_cast<std::int64_t>(count) - 4; p >= 0; --p) {
            if (std::memcmp(buffer.Data() + p, kEndSignature, 4) == 0) {
                return length - to + static_cast<std::uint64_t>(p);
            }
        }
        if (to == span) {
            break;
        }
        done = to - 3;
    }
    m_store->Throw(CZipException::kNoCentralDirectory);
}

void CZipDirectory::ReadEndRecord() {
    std::uint8_t record[kEndRecordSize];
    m_store->File().Seek(m_endRecordPosition);
    m_store->Read(record, kEndRecordSize, true);
    std::memcpy(m_signature, record, 4);
    m_thisVolume = ReadU16(record + 4);
    m_firstVolume = ReadU16(record + 6);
    m_entriesOnVolume = ReadU16(record + 8);
    m_totalEntries = ReadU16(record + 10);
    m_size = ReadU32(record + 12);
    m_offset = ReadU32(record + 16);
    const std::uint16_t commentLength = ReadU16(record + 20);
    m_comment.Allocate(commentLength);
    m_store->Read(m_comment.Data(), commentLength, true);
    const std::uint64_t areaEnd = ReadZip64EndRecord();

    m_store->SettleMode(static_cast<int>(m_thisVolume));
    // Sums in 64 bits: an offset and a size that overflow must not pass as consistent.
    const std::uint64_t directoryEnd = m_offset + m_size;
    const bool spanned = m_store->IsSpanned();
    if (directoryEnd < m_offset || (!spanned && areaEnd < directoryEnd)) {
        m_store->Throw(CZipException::kDamagedArchive);
    }
    m_prefixLength = spanned ? 0 : areaEnd - directoryEnd;
    // Every central header takes 46 bytes at least: more entries than that are damage, not a reason to
    // read on.
    if ((m_size == 0) != (m_totalEntries == 0) || m_totalEntries > m_size / CZipEntry::kCentralHeaderSize) {
        m_store->Throw(CZipException::kDamagedArchive);
    }
}

std::uint64_t CZipDirectory::ReadZip64EndRecord() {
    CZipBigFile& file = m_store->File();
    std::uint8_t locator[kZip64LocatorSize];
    if (m_endRecordPosition < kZip64LocatorSize + kZip64EndSize) {
        return m_endRecordPosition;
    }
    const std::uint64_t locatorPosition = m_endRecordPosition - kZip64LocatorSize;
    file.Seek(locatorPosition);
    m_store->Read(locator, kZip64LocatorSize, true);
    if (std::memcmp(locator, kZip64LocatorSignature, 4) != 0) {
        return m_endRecordPosition;
    }
    // The locator gives the record's offset from the start of the archive proper; with data in front
    // of the archive the record is found where it must be, right before the locator.
    std::uint8_t record[kZip64EndSize];
    std::uint64_t position = ReadU64(locator + 8);
    const auto isRecordAt = [&](std::uint64_t at) {
        if (at > locatorPosition - kZip64EndSize) {
            return false;
        }
        file.Seek(at);
        m_store->Read(record, kZip64EndSize, true);
        return std::memcmp(record, kZip64EndSignature, 4) == 0;
    };
    if (!isRecordAt(position)) {
        position = locatorPosition - kZip64EndSize;
        if (!isRecordAt(position)) {
            m_store->Throw(CZipException::kDamagedArchive);
        }
    }
    m_thisVolume = ReadU32(record + 16);
    m_firstVolume = ReadU32(record + 20);
    m_entriesOnVolume = ReadU64(record + 24);
    m_totalEntries = ReadU64(record + 32);
    m_size = ReadU64(record + 40);
    m_offset = ReadU64(record + 48);
    return position;
}

void CZipDirectory::ReadHeaders() {
    m_store->File().Seek(m_offset + m_prefixLength);
    m_entries.clear();
    for (std::uint64_t i = 0; i < m_totalEntries; ++i) {
        auto entry = std::make_unique<CZipEntry>();
        if (!entry->ReadCentralHeader(*m_store)) {
            m_store->Throw(CZipException::kDamagedArchive);
        }
        if (m_convertNames) {
            entry->ConvertName();
        }
        m_entries.push_back(std::move(entry));
    }
    CheckNoOverlap();
}

// Entries whose data overlap (several directory records sharing one local header, or one entry's
// data holding the next one's header) let a small archive extract to many times its size: refused.
// The bound is the least an entry occupies: its local header, name and compressed data.
void CZipDirectory::CheckNoOverlap() const {
    struct SSpan {
        std::uint32_t volume;
        std::uint64_t start;
        std::uint64_t end;
    };
    std::vector<SSpan> spans;
    spans.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        const std::uint64_t start = entry->m_localHeaderOffset;
        const std::uint64_t length = kLocalHeaderSize + entry->m_storedNameLength + entry->m_compressedSize;
        const std::uint64_t end = start + length < start ? UINT64_MAX : start + length;
        spans.push_back({entry->m_firstVolume, start, end});
    }
    std::sort(spans.begin(), spans.end(), [](const SSpan& a, const SSpan& b) {
        return a.volume != b.volume ? a.volume < b.volume : a.start < b.start;
    });
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].volume == spans[i - 1].volume && spans[i].start < spans[i - 1].end) {
            m_store->Throw(CZipException::kDamagedArchive);
        }
    }
}
