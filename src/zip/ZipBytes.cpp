// The Zip64 record of an extra field.
#include "ZipBytes.h"

// Walks the extra field's records, each a 2-byte id and a 2-byte size, skipping every id but 1.
// Inside record 1, the marked values are taken from consecutive 8-byte slots, and an unmarked
// value takes no slot.
bool ReadZip64Extra(const std::uint8_t* extra, std::size_t length, bool markedUncompressed,
                    bool markedCompressed, bool markedOffset, SZip64Values& values, bool& found) {
    found = false;
    std::size_t position = 0;
    // position never passes length, so this does not wrap; 1 to 3 trailing bytes are ignored.
    while (length - position >= 4) {
        const std::uint16_t id = ReadU16(extra + position);
        const std::size_t size = ReadU16(extra + position + 2);
        position += 4;
        if (size > length - position) {
            return true;  // a record cut short is not ours to judge; there is no Zip64 record in it
        }
        if (id == 1) {
            found = true;
            const bool marked[3] = {markedUncompressed, markedCompressed, markedOffset};
            std::uint64_t* const targets[3] = {&values.uncompressedSize, &values.compressedSize,
                                               &values.localHeaderOffset};
            std::size_t at = position;
            for (int i = 0; i < 3; ++i) {
                if (!marked[i]) {
                    continue;
                }
                // For example, with uncompressed size and offset marked and a size of 16, the
                // slots are bytes 0–7 and 8–15; with a size of 8, the offset fails here.
                if (position + size - at < 8) {
                    return false;
                }
                *targets[i] = ReadU64(extra + at);
                at += 8;
            }
            return true;
        }
        position += size;
    }
    return true;
}
