/*
 * Builds DICOM byte streams in memory. Each element's header and padded value are encoded as soon
 * as it is set and kept in a map keyed by group and element, so Encode emits them in tag order and
 * setting a tag again replaces it. Header picks the layout from the encoding, while group 0x0002
 * is always written explicit little endian. Encode puts the preamble and the meta group built by
 * Meta in front, and Sequence nests writers made by Item. Save writes everything at once, while
 * SaveStreaming appends pixel data produced by a callback.
 */
#include "DicomWriter.h"

#include <cstring>
#include <fstream>

namespace {

constexpr char kImplicitLittle[] = "1.2.840.10008.1.2";
constexpr char kExplicitBig[] = "1.2.840.10008.1.2.2";
constexpr std::uint32_t kUndefined = 0xFFFFFFFF;

// The VRs whose explicit header has two reserved bytes and a 32-bit length instead of a 16-bit
// length.
bool LongLength(const char* vr) {
    static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ",
                                        "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char* candidate : kLong) {
        if (std::strcmp(candidate, vr) == 0) {
            return true;
        }
    }
    return false;
}

// Big endian writes the high byte first: 0x1234 gives 12 34, little endian gives 34 12.
void Append16(std::vector<std::uint8_t>& out, std::uint16_t value, bool big) {
    out.push_back(static_cast<std::uint8_t>(big ? value >> 8 : value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(big ? value & 0xFF : value >> 8));
}

// Splits into 16-bit halves, high half first for big endian: 0x12345678 gives 12 34 56 78, little
// endian gives 78 56 34 12.
void Append32(std::vector<std::uint8_t>& out, std::uint32_t value, bool big) {
    Append16(out, static_cast<std::uint16_t>(big ? value >> 16 : value & 0xFFFF), big);
    Append16(out, static_cast<std::uint16_t>(big ? value & 0xFFFF : value >> 16), big);
}

// An item is tag (FFFE, element), a 32-bit length and the value, so each item adds 8 bytes in
// front of its value.
void AppendItem(std::vector<std::uint8_t>& out, std::uint16_t element, const std::vector<std::uint8_t>& value,
                bool big) {
    Append16(out, 0xFFFE, big);
    Append16(out, element, big);
    Append32(out, static_cast<std::uint32_t>(value.size()), big);
    out.insert(out.end(), value.begin(), value.end());
}

}  // namespace

// Only the two named syntaxes change the encoding; any other string, including an unknown one,
// gives ExplicitLittle, and the string itself still goes into the meta group unchanged.
CDicomWriter::CDicomWriter(std::string transferSyntax, bool preamble)
    : CDicomWriter(transferSyntax == kImplicitLittle ? EEncoding::ImplicitLittle
                   : transferSyntax == kExplicitBig  ? EEncoding::ExplicitBig
                                                     : EEncoding::ExplicitLittle,
                   true, preamble, transferSyntax) {}

CDicomWriter::CDicomWriter(EEncoding encoding, bool meta, bool preamble, std::string transferSyntax)
    : m_encoding(encoding), m_meta(meta), m_preamble(preamble), m_transferSyntax(std::move(transferSyntax)) {}

CDicomWriter CDicomWriter::Item(EEncoding encoding) {
    return CDicomWriter(encoding, false, false, {});
}

// The encoding is passed in rather than taken from m_encoding, so Meta and Put can force explicit
// little endian for group 0x0002.
std::vector<std::uint8_t> CDicomWriter::Header(std::uint16_t group, std::uint16_t element, const char* vr,
                                               std::uint32_t length, EEncoding encoding) const {
    const bool big = encoding == EEncoding::ExplicitBig && group != 0x0002;
    std::vector<std::uint8_t> out;
    Append16(out, group, big);
    Append16(out, element, big);
    // Implicit headers have no VR: 4 bytes of tag plus a 32-bit length, 8 bytes in all.
    if (encoding == EEncoding::ImplicitLittle && group != 0x0002) {
        Append32(out, length, big);
    } else if (LongLength(vr)) {
        out.push_back(static_cast<std::uint8_t>(vr[0]));
        out.push_back(static_cast<std::uint8_t>(vr[1]));
        Append16(out, 0, big);
        Append32(out, length, big);
    } else {
        out.push_back(static_cast<std::uint8_t>(vr[0]));
        out.push_back(static_cast<std::uint8_t>(vr[1]));
        Append16(out, static_cast<std::uint16_t>(length), big);
    }
    return out;
}

void CDicomWriter::Put(std::uint16_t group, std::uint16_t element, const char* vr,
                       std::vector<std::uint8_t> value) {
    // Values must have even length. Text VRs are padded with a space, UI with a NUL, and binary
    // VRs with a NUL. For example, "1.2" as UI becomes "1.2\0", and "ABC" as CS becomes "ABC ".
    if (value.size() % 2 == 1) {
        const bool text = !LongLength(vr) || std::strcmp(vr, "UT") == 0 || std::strcmp(vr, "UC") == 0;
        value.push_back(text && std::strcmp(vr, "UI") != 0 ? ' ' : '\0');
    }
    // Meta elements always use explicit little endian, whatever the data set's encoding.
    const EEncoding encoding = group == 0x0002 ? EEncoding::ExplicitLittle : m_encoding;
    std::vector<std::uint8_t> bytes =
        Header(group, element, vr, static_cast<std::uint32_t>(value.size()), encoding);
    bytes.insert(bytes.end(), value.begin(), value.end());
    // The key puts the group in the high half, e.g. (0028,0010) becomes 0x00280010, so the map's
    // order is tag order.
    m_elements[std::uint32_t{group} << 16 | element] = std::move(bytes);
}

CDicomWriter& CDicomWriter::Text(std::uint16_t group, std::uint16_t element, const char* vr,
                                 const std::string& value) {
    Put(group, element, vr, std::vector<std::uint8_t>(value.begin(), value.end()));
    // The meta information repeats the data set's SOP class and instance; servers file by them.
    if (group == 0x0008 && element == 0x0016) {
        m_sopClassUid = value;
    } else if (group == 0x0008 && element == 0x0018) {
        m_sopInstanceUid = value;
    }
    return *this;
}

CDicomWriter& CDicomWriter::UShort(std::uint16_t group, std::uint16_t element,
                                   const std::vector<std::uint16_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t value : values) {
        // Group 0x0002 values stay little endian, matching the forced encoding in Put.
        Append16(bytes, value, m_encoding == EEncoding::ExplicitBig && group != 0x0002);
    }
    Put(group, element, "US", std::move(bytes));
    return *this;
}

CDicomWriter& CDicomWriter::Short(std::uint16_t group, std::uint16_t element,
                                  const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (const std::int16_t value : values) {
        Append16(bytes, static_cast<std::uint16_t>(value), m_encoding == EEncoding::ExplicitBig);
    }
    Put(group, element, "SS", std::move(bytes));
    return *this;
}

CDicomWriter& CDicomWriter::Bytes(std::uint16_t group, std::uint16_t element, const char* vr,
                                  const std::vector<std::uint8_t>& value) {
    Put(group, element, vr, value);
    return *this;
}

CDicomWriter& CDicomWriter::Words(std::uint16_t group, std::uint16_t element, const char* vr,
                                  const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : words) {
        Append16(bytes, word, m_encoding == EEncoding::ExplicitBig);
    }
    Put(group, element, vr, std::move(bytes));
    return *this;
}

CDicomWriter& CDicomWriter::Sequence(std::uint16_t group, std::uint16_t element,
                                     const std::vector<CDicomWriter>& items) {
    const bool big = m_encoding == EEncoding::ExplicitBig;
    std::vector<std::uint8_t> value;
    for (const CDicomWriter& item : items) {
        // Each item is encoded on its own, without preamble or meta, and wrapped in an item with
        // an explicit length, so the sequence also gets a defined length.
        AppendItem(value, 0xE000, item.Encode(), big);
    }
    Put(group, element, "SQ", std::move(value));
    return *this;
}

CDicomWriter& CDicomWriter::Encapsulated(const std::vector<std::uint32_t>& offsets,
                                         const std::vector<std::vector<std::uint8_t>>& fragments) {
    // Pixel data is stored straight into the map rather than through Put, because its length is
    // undefined and Put would write the real size.
    std::vector<std::uint8_t> bytes = Header(0x7FE0, 0x0010, "OB", kUndefined, m_encoding);
    std::vector<std::uint8_t> table;
    for (const std::uint32_t offset : offsets) {
        Append32(table, offset, false);
    }
    // The first item is the offset table; with no offsets it is an empty item of 8 bytes.
    AppendItem(bytes, 0xE000, table, false);
    for (std::vector<std::uint8_t> fragment : fragments) {
        if (fragment.size() % 2 == 1) {
            fragment.push_back(0);
        }
        AppendItem(bytes, 0xE000, fragment, false);
    }
    // The closing delimiter item has zero length and ends the undefined-length value.
    AppendItem(bytes, 0xE0DD, {}, false);
    m_elements[0x7FE00010] = std::move(bytes);
    return *this;
}

CDicomWriter& CDicomWriter::Image(int rows, int columns, int samples, int bitsAllocated, int bitsStored,
                                  bool isSigned, const std::string& photometric, int frames) {
    UShort(0x0028, 0x0002, {static_cast<std::uint16_t>(samples)});
    Text(0x0028, 0x0004, "CS", photometric);
    if (samples > 1) {
        UShort(0x0028, 0x0006, {0});
    }
    if (frames > 1) {
        Text(0x0028, 0x0008, "IS", std::to_string(frames));
    }
    UShort(0x0028, 0x0010, {static_cast<std::uint16_t>(rows)});
    UShort(0x0028, 0x0011, {static_cast<std::uint16_t>(columns)});
    UShort(0x0028, 0x0100, {static_cast<std::uint16_t>(bitsAllocated)});
    UShort(0x0028, 0x0101, {static_cast<std::uint16_t>(bitsStored)});
    // The high bit is one below the stored bits, e.g. 16 stored bits give 15.
    UShort(0x0028, 0x0102, {static_cast<std::uint16_t>(bitsStored - 1)});
    UShort(0x0028, 0x0103, {static_cast<std::uint16_t>(isSigned ? 1 : 0)});
    return *this;
}

std::vector<std::uint8_t> CDicomWriter::Meta() const {
    // A separate writer without preamble or meta encodes the group's elements, so its Encode
    // returns just their bytes and their size can be measured.
    CDicomWriter meta(EEncoding::ExplicitLittle, false, false, {});
    meta.Bytes(0x0002, 0x0001, "OB", {0, 1});
    // Text on the data set records these UIDs; when none were set, fixed defaults are used
    // instead.
    meta.Text(0x0002, 0x0002, "UI", m_sopClassUid.empty() ? "1.2.840.10008.5.1.4.1.1.7" : m_sopClassUid);
    meta.Text(0x0002, 0x0003, "UI", m_sopInstanceUid.empty() ? "1.2.3.4.5.6.7" : m_sopInstanceUid);
    meta.Text(0x0002, 0x0010, "UI", m_transferSyntax);
    meta.Text(0x0002, 0x0012, "UI", "1.2.3.4.5.6.8");
    std::vector<std::uint8_t> body = meta.Encode();
    // The group length element comes first and counts the bytes after its own value: an 8-byte
    // header, 4 bytes of value, then the body.
    std::vector<std::uint8_t> out = Header(0x0002, 0x0000, "UL", 4, EEncoding::ExplicitLittle);
    Append32(out, static_cast<std::uint32_t>(body.size()), false);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> CDicomWriter::Encode() const {
    std::vector<std::uint8_t> out;
    if (m_preamble) {
        // 128 zero bytes followed by "DICM", 132 bytes before the meta group.
        out.assign(128, 0);
        out.insert(out.end(), {'D', 'I', 'C', 'M'});
    }
    if (m_meta) {
        const std::vector<std::uint8_t> meta = Meta();
        out.insert(out.end(), meta.begin(), meta.end());
    }
    for (const auto& [key, bytes] : m_elements) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Success is the stream state after the write, so a file that could not be opened also gives
// false.
bool CDicomWriter::Save(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = Encode();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool CDicomWriter::SaveStreaming(const std::string& path, std::uint64_t length,
                                 const std::function<bool(std::ostream&)>& writePixels) const {
    std::ofstream file(path, std::ios::binary);
    // This writes everything that has been set so far; the pixel data header follows and is not in
    // the map.
    const std::vector<std::uint8_t> head = Encode();
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // With OW the header is 12 bytes in explicit encodings and 8 bytes in implicit; the callback
    // must write exactly `length` bytes to match it.
    const std::vector<std::uint8_t> header =
        Header(0x7FE0, 0x0010, "OW", static_cast<std::uint32_t>(length), m_encoding);
    file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    return writePixels(file) && static_cast<bool>(file);
}
