/*
 * Reads one central directory record through the volume store: the fixed 46-byte part, then the
 * name, the extra field and the comment, and finally the 64-bit sizes and offset, resolved against
 * a Zip64 record. ConvertName is called afterwards to rewrite the stored name, and the remaining
 * methods decode fields of a record already read.
 */
#include "ZipEntry.h"

#include <cstring>

#include "Cp437.h"
#include "ZipBytes.h"
#include "ZipVolumeStore.h"

namespace {

constexpr std::uint8_t kCentralSignature[4] = {0x50, 0x4B, 0x01, 0x02};

// Reads one variable part of a header, bounded by what the file holds.
void ReadPart(CZipVolumeStore& store, CZipBuffer& part, std::uint16_t length) {
    part.Allocate(length);
    store.Read(part.Data(), length, true);
}

}  // namespace

bool CZipEntry::ReadCentralHeader(CZipVolumeStore& store) {
    std::uint8_t header[kCentralHeaderSize];
    // A short read raises inside the store instead of returning false.
    store.Read(header, kCentralHeaderSize, true);
    std::memcpy(m_signature, header, 4);
    m_versionMadeBy = ReadU16(header + 4);
    m_versionNeeded = ReadU16(header + 6);
    m_flags = ReadU16(header + 8);
    m_method = ReadU16(header + 10);
    m_modTime = ReadU16(header + 12);
    m_modDate = ReadU16(header + 14);
    m_crc32 = ReadU32(header + 16);
    const std::uint32_t compressedSize = ReadU32(header + 20);
    const std::uint32_t uncompressedSize = ReadU32(header + 24);
    const std::uint16_t nameLength = ReadU16(header + 28);
    const std::uint16_t extraLength = ReadU16(header + 30);
    const std::uint16_t commentLength = ReadU16(header + 32);
    m_firstVolume = ReadU16(header + 34);
    m_internalAttributes = ReadU16(header + 36);
    m_externalAttributes = ReadU32(header + 38);
    const std::uint32_t localHeaderOffset = ReadU32(header + 42);
    // The stored name length is kept before any check, so it is set even when the record is
    // refused.
    m_storedNameLength = nameLength;
    // On a wrong signature nothing more is read, so the store is left right after the 46 bytes.
    if (std::memcmp(m_signature, kCentralSignature, 4) != 0) {
        return false;
    }
    // Noting the volume before the variable parts lets the final check detect that they ran on to
    // another volume.
    const int volume = store.CurrentVolume();
    ReadPart(store, m_name, nameLength);
    ReadPart(store, m_extraField, extraLength);
    ReadPart(store, m_comment, commentLength);
    // The 32-bit header values are the defaults, so only fields equal to the marker are replaced.
    SZip64Values values{uncompressedSize, compressedSize, localHeaderOffset};
    bool found = false;
    if (!ReadZip64Extra(m_extraField.Data(), m_extraField.Size(), uncompressedSize == kZip64Marker32,
                        compressedSize == kZip64Marker32, localHeaderOffset == kZip64Marker32, values,
                        found)) {
        return false;
    }
    m_uncompressedSize = values.uncompressedSize;
    m_compressedSize = values.compressedSize;
    m_localHeaderOffset = values.localHeaderOffset;
    return store.CurrentVolume() == volume;
}

void CZipEntry::ConvertName() {
    std::string name = m_name.ToString();
    // Without the UTF-8 flag, the name is taken as code page 437 and converted.
    if ((m_flags & kFlagUtf8Name) == 0) {
        name = Cp437ToUtf8(name);
    }
    // Archives made on DOS and Windows may separate path parts with backslashes.
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    m_name.Allocate(name.size());
    // An empty name skips the copy, so the data of an empty buffer is never touched.
    if (!name.empty()) {
        std::memcpy(m_name.Data(), name.data(), name.size());
    }
}

bool CZipEntry::IsMadeOnUnix() const {
    // The high byte of version made by is the host system; for example, 0x031E gives 3.
    const int host = m_versionMadeBy >> 8;
    return host == 3 || host == 19;  // Unix, OS X
}

std::time_t CZipEntry::GetTime() const {
    std::tm local{};
    // DOS years count from 1980 and tm_year counts from 1900, hence the 80.
    local.tm_year = 80 + (m_modDate >> 9);
    // DOS months run 1–12 and tm_mon runs 0–11; a stored 0 gives -1, which mktime carries into the
    // previous year's December.
    local.tm_mon = ((m_modDate >> 5) & 0x0F) - 1;
    local.tm_mday = m_modDate & 0x1F;
    // For example, time 0x6000 gives hour 12, minute 0, second 0; seconds are stored halved.
    local.tm_hour = m_modTime >> 11;
    local.tm_min = (m_modTime >> 5) & 0x3F;
    local.tm_sec = (m_modTime & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving time applies.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
