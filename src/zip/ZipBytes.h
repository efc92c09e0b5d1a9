#pragma once

#include <cstddef>
#include <cstdint>

// Little-endian numbers of the archive's records.
inline std::uint16_t ReadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline std::uint64_t ReadU64(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(ReadU32(bytes)) |
           (static_cast<std::uint64_t>(ReadU32(bytes + 4)) << 32);
}

// The Zip64 extended information in an extra field (the record with id 1): the values whose header
// field holds its all-ones marker, in the order uncompressed size, compressed size, local header
// offset. Values whose field is no marker keep what the header said.
struct SZip64Values {
    std::uint64_t uncompressedSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localHeaderOffset = 0;
};
constexpr std::uint32_t kZip64Marker32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Marker16 = 0xFFFF;

// Fills the marked values of `values` from the Zip64 record of `extra`. False when a marked value is
// missing from a record that is there; without a record the header's values stand as they are.
// `found` tells whether the record was there.
bool ReadZip64Extra(const std::uint8_t* extra, std::size_t length, bool markedUncompressed,
                    bool markedCompressed, bool markedOffset, SZip64Values& values, bool& found);
