/*
 * Turns the bytes of a DICOM file into its meta group and main data set. Parse finds the start
 * after an optional 128-byte preamble and "DICM", reads the group 0x0002 elements in explicit
 * little endian, and takes the transfer syntax from them. A deflated data set is inflated into
 * file.inflated and read from there. CParser then walks elements, recursing through sequences and
 * items. It records only the first problem in file.problem and stops every loop after it. Element
 * values and fragments point into the input bytes or into file.inflated, so those must outlive the
 * parsed elements.
 */
#include "DicomParser.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "dicom/DicomDictionary.h"

namespace {

// Bounds the recursion ReadDataSet, ReadElement, ReadItems, ReadDataSet; a sequence nested deeper
// fails instead.
constexpr int kMaxDepth = 32;
// A length of all ones marks a value whose end is found by delimiter items instead of a byte
// count.
constexpr std::uint32_t kUndefinedLength = 0xFFFFFFFF;

// The default, explicit little endian, is the encoding of the meta group and the answer when too
// few bytes remain to guess.
struct CEncoding {
    bool explicitVr = true;
    bool bigEndian = false;
};

constexpr CEncoding kImplicitLittle{false, false};

bool IsUpper(std::uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

// The first letter lands in the high byte, so "SQ" gives ('S' << 8) | 'Q', the same form MakeVr
// produces for comparisons.
CVr VrAt(const std::uint8_t* p) {
    return static_cast<CVr>(p[0] << 8 | p[1]);
}

// Both bytes must be capital letters before the known-representation test, so length bytes of an
// implicit element rarely pass as a representation.
bool HasExplicitVrAt(const std::uint8_t* p) {
    return IsUpper(p[0]) && IsUpper(p[1]) && IsKnownVr(VrAt(p));
}

CDicomTag TagAt(const std::uint8_t* p, bool bigEndian) {
    return {ReadU16(p, bigEndian), ReadU16(p + 2, bigEndian)};
}

// The encoding that the element at `pos` shows: the byte order that gives the smaller group
// (data sets start with low groups) and an explicit representation when two letters name one.
CEncoding GuessEncoding(CByteView bytes, std::size_t pos) {
    if (bytes.size < pos + 8) {
        return {};
    }
    const std::uint8_t* p = bytes.data + pos;
    CEncoding encoding;
    // Group 0x0008 stored little endian is 08 00: read big endian it is 0x0800, little endian
    // 0x0008, so the smaller reading picks little endian.
    encoding.bigEndian = ReadU16(p, true) < ReadU16(p, false);
    encoding.explicitVr = HasExplicitVrAt(p + 4);
    return encoding;
}

std::string Offset(std::size_t pos) {
    return std::to_string(pos);
}

// Reads elements from m_bytes, moving the caller's position past what it consumed; after the first
// Fail every loop ends at its next check.
class CParser {
public:
    CParser(CByteView bytes, std::string& problem) : m_bytes(bytes), m_problem(problem) {}

    // Makes reading stop at the pixel data of the main data set (see ParseDicomHeader).
    void StopAtPixelData() { m_stopAtPixelData = true; }
    // Where the pixel data's value starts, once reading stopped there.
    std::optional<std::size_t> PixelDataOffset() const { return m_pixelDataOffset; }

    // AtEnd reads to the range end, AtItemEnd expects an item delimiter to close the range, and
    // AtOtherGroup stops before the first element outside group 0x0002 without consuming it.
    enum class EStop { AtEnd, AtItemEnd, AtOtherGroup };

    void ReadDataSet(std::size_t& pos, std::size_t end, CEncoding encoding, int depth, CDicomDataSet& out,
                     EStop stop) {
        while (!m_failed) {
            // For example, 3 zero bytes after the last top-level element end reading quietly,
            // while 3 other bytes go on to ReadElement, which fails on the short header.
            if (pos >= end || (stop == EStop::AtEnd && depth == 0 && end - pos < 8 && IsPadding(pos, end))) {
                // A few bytes of zeros after the last element of the file are padding; anything
                // else there is the start of an element the file was cut inside.
                if (stop == EStop::AtItemEnd) {
                    Fail("The file ends inside a sequence item.");
                }
                return;
            }
            // The group is read little endian because the meta group is always read in the default
            // encoding.
            if (stop == EStop::AtOtherGroup && end - pos >= 2 &&
                ReadU16(m_bytes.data + pos, false) != 0x0002) {
                return;
            }
            CDicomElement element;
            const EResult result = ReadElement(pos, end, encoding, depth, element);
            if (result == EResult::ItemEnd) {
                if (stop != EStop::AtItemEnd) {
                    // ReadElement has already stepped over the 8-byte delimiter, so the offset
                    // reported is 8 back.
                    Fail("An item delimiter stands outside an item at offset " + Offset(pos - 8) + ".");
                }
                return;
            }
            if (result == EResult::Stop) {
                return;
            }
            out.elements.push_back(std::move(element));
            // The pixel data element is kept, but reading ends with pos at the start of its value.
            if (result == EResult::PixelData) {
                return;
            }
        }
    }

private:
    enum class EResult { Element, ItemEnd, Stop, PixelData };

    // An empty range counts as padding.
    bool IsPadding(std::size_t pos, std::size_t end) const {
        return std::all_of(m_bytes.data + pos, m_bytes.data + end, [](std::uint8_t b) { return b == 0; });
    }

    EResult ReadElement(std::size_t& pos, std::size_t end, CEncoding encoding, int depth,
                        CDicomElement& element) {
        if (end - pos < 8) {
            Fail("The file ends inside an element header at offset " + Offset(pos) + ".");
            return EResult::Stop;
        }
        const std::uint8_t* p = m_bytes.data + pos;
        const CDicomTag tag = TagAt(p, encoding.bigEndian);
        // Group 0xFFFE holds only item and delimiter tags; apart from the item delimiter, which
        // closes the item being read, none may stand where an element is expected.
        if (tag.group == 0xFFFE) {
            if (tag == DicomTags::kItemDelimiter) {
                pos += 8;
                return EResult::ItemEnd;
            }
            Fail("Unexpected " + tag.ToString() + " at offset " + Offset(pos) + ".");
            return EResult::Stop;
        }
        std::uint32_t length = 0;
        std::size_t header = 8;
        CVr vr = 0;
        // Some writers mix in elements without a representation; read those as implicit ones.
        if (encoding.explicitVr && HasExplicitVrAt(p + 4)) {
            vr = VrAt(p + 4);
            if (HasLongLength(vr)) {
                if (end - pos < 12) {
                    Fail("The file ends inside an element header at offset " + Offset(pos) + ".");
                    return EResult::Stop;
                }
                length = ReadU32(p + 8, encoding.bigEndian);
                header = 12;
            } else {
                length = ReadU16(p + 6, encoding.bigEndian);
            }
        } else {
            vr = DicomDictionary::Vr(tag, m_signedPixels);
            length = ReadU32(p + 4, encoding.bigEndian);
        }
        pos += header;
        element.tag = tag;
        element.vr = vr;
        element.bigEndian = encoding.bigEndian;
        element.declaredLength = length;
        // In header-only reading, top-level pixel data is neither read nor checked against the
        // file size; only its value offset is kept.
        if (m_stopAtPixelData && depth == 0 && tag == DicomTags::kPixelData) {
            element.undefinedLength = length == kUndefinedLength;
            element.encapsulated = element.undefinedLength;
            m_pixelDataOffset = pos;
            return EResult::PixelData;
        }
        if (length == kUndefinedLength) {
            return ReadUndefinedLength(pos, end, encoding, depth, element);
        }
        // A value longer than the bytes left keeps what is there: a length of 1000 with 400 bytes
        // left gives a 400-byte value marked truncated, and pos moves to the end.
        if (length > end - pos) {
            element.value = {m_bytes.data + pos, end - pos};
            element.truncated = true;
            Fail("The file ends inside " + tag.ToString() + ": " + std::to_string(end - pos) + " of " +
                 std::to_string(length) + " bytes are present.");
            pos = end;
            return EResult::Element;
        }
        element.value = {m_bytes.data + pos, length};
        // A UN element takes the dictionary's representation; a sequence's items are read on a
        // copy of pos inside [pos, pos + length), so pos then moves by exactly length however far
        // the items got.
        const CVr dictionaryVr = vr == MakeVr("UN") ? DicomDictionary::Vr(tag, m_signedPixels) : vr;
        if (vr == MakeVr("SQ") || dictionaryVr == MakeVr("SQ")) {
            // Items of a sequence written as UN are in implicit little endian.
            const CEncoding itemEncoding = vr == MakeVr("UN") ? kImplicitLittle : encoding;
            element.vr = MakeVr("SQ");
            element.value = {};
            std::size_t itemPos = pos;
            ReadItems(itemPos, pos + length, itemEncoding, depth + 1, element, false);
        } else if (vr == MakeVr("UN") && dictionaryVr != MakeVr("UN")) {
            element.vr = dictionaryVr;
        }
        // Only a top-level Pixel Representation of 1 counts, and it affects only dictionary
        // lookups for elements read after it.
        if (tag == DicomTags::kPixelRepresentation && depth == 0 && length >= 2) {
            m_signedPixels = ReadU16(m_bytes.data + pos, encoding.bigEndian) == 1;
        }
        pos += length;
        return EResult::Element;
    }

    EResult ReadUndefinedLength(std::size_t& pos, std::size_t end, CEncoding encoding, int depth,
                                CDicomElement& element) {
        element.undefinedLength = true;
        // Undefined-length pixel data not written as a sequence holds fragments, not items.
        if (element.tag == DicomTags::kPixelData && element.vr != MakeVr("SQ")) {
            element.encapsulated = true;
            ReadFragments(pos, end, encoding, element);
            return EResult::Element;
        }
        // Anything else of undefined length can only be a sequence; one written as UN holds
        // items in implicit little endian.
        const CEncoding itemEncoding = element.vr == MakeVr("SQ") ? encoding : kImplicitLittle;
        element.vr = MakeVr("SQ");
        ReadItems(pos, end, itemEncoding, depth + 1, element, true);
        return EResult::Element;
    }

    void ReadItems(std::size_t& pos, std::size_t end, CEncoding encoding, int depth, CDicomElement& sequence,
                   bool untilDelimiter) {
        // depth has already been raised by the caller, so the top-level data set is depth 0 and a
        // sequence inside it is depth 1.
        if (depth > kMaxDepth) {
            Fail("Sequences nest too deeply at offset " + Offset(pos) + ".");
            return;
        }
        // A sequence of undefined length runs until its sequence delimiter; a defined-length one
        // runs until pos reaches its end.
        while (!m_failed && (untilDelimiter || pos < end)) {
            if (end - pos < 8) {
                Fail("The file ends inside sequence " + sequence.tag.ToString() + ".");
                return;
            }
            const std::uint8_t* p = m_bytes.data + pos;
            const CDicomTag tag = TagAt(p, encoding.bigEndian);
            // Item headers carry no representation, so the length is always 32 bits at byte 4
            // whatever the encoding.
            const std::uint32_t length = ReadU32(p + 4, encoding.bigEndian);
            if (tag == DicomTags::kSequenceDelimiter) {
                pos += 8;
                return;
            }
            if (tag != DicomTags::kItem) {
                Fail("Sequence " + sequence.tag.ToString() + " holds " + tag.ToString() + " at offset " +
                     Offset(pos) + " where an item should be.");
                return;
            }
            pos += 8;
            CDicomDataSet& item = sequence.items.emplace_back();
            // An undefined-length item reads on to its item delimiter, while a defined-length one
            // is bounded to its own bytes and pos jumps to its end even if reading stopped early.
            if (length == kUndefinedLength) {
                ReadDataSet(pos, end, encoding, depth, item, EStop::AtItemEnd);
            } else if (length > end - pos) {
                Fail("The file ends inside an item of " + sequence.tag.ToString() + ".");
                return;
            } else {
                const std::size_t itemEnd = pos + length;
                ReadDataSet(pos, itemEnd, encoding, depth, item, EStop::AtEnd);
                pos = itemEnd;
            }
        }
    }

    // Each fragment is an item header followed by raw bytes stored as a view; a sequence delimiter
    // ends the list, and a short last fragment is kept as far as it goes.
    void ReadFragments(std::size_t& pos, std::size_t end, CEncoding encoding, CDicomElement& pixels) {
        for (;;) {
            if (end - pos < 8) {
                pixels.truncated = true;
                Fail("The file ends inside the pixel data.");
                return;
            }
            const std::uint8_t* p = m_bytes.data + pos;
            const CDicomTag tag = TagAt(p, encoding.bigEndian);
            const std::uint32_t length = ReadU32(p + 4, encoding.bigEndian);
            pos += 8;
            if (tag == DicomTags::kSequenceDelimiter) {
                return;
            }
            if (tag != DicomTags::kItem || length == kUndefinedLength) {
                Fail("The pixel data holds " + tag.ToString() + " at offset " + Offset(pos - 8) +
                     " where a fragment should be.");
                return;
            }
            if (length > end - pos) {
                pixels.fragments.push_back({m_bytes.data + pos, end - pos});
                pixels.truncated = true;
                Fail("The file ends inside the pixel data.");
                pos = end;
                return;
            }
            pixels.fragments.push_back({m_bytes.data + pos, length});
            pos += length;
        }
    }

    // Later messages are dropped, so file.problem names the first thing that went wrong even
    // though both parsers share it.
    void Fail(const std::string& text) {
        if (m_problem.empty()) {
            m_problem = text;
        }
        m_failed = true;
    }

    CByteView m_bytes;
    std::string& m_problem;
    bool m_failed = false;
    bool m_signedPixels = false;
    bool m_stopAtPixelData = false;
    std::optional<std::size_t> m_pixelDataOffset;
};

// A meta group is present only when the first element has group 0x0002 read little endian and an
// explicit representation.
bool StartsWithMetaGroup(CByteView bytes, std::size_t pos) {
    return bytes.size >= pos + 8 && ReadU16(bytes.data + pos, false) == 0x0002 &&
           HasExplicitVrAt(bytes.data + pos + 4);
}

// Tags of a plausible data set start: an even group no higher than the image groups, then
// ascending tags whose values fit the bytes at hand.
bool PlausibleStart(CByteView head, std::size_t pos) {
    // Up to three elements are checked; running out of bytes after the first counts as a pass,
    // since head may be only the start of a file.
    const CEncoding encoding = GuessEncoding(head, pos);
    CDicomTag previous;
    for (int count = 0; count < 3; ++count) {
        if (head.size < pos + 8) {
            return count > 0;
        }
        const std::uint8_t* p = head.data + pos;
        const CDicomTag tag = TagAt(p, encoding.bigEndian);
        if ((count == 0 && ((tag.group & 1) != 0 || tag.group > 0x0028)) ||
            (count > 0 && !(previous < tag))) {
            return false;
        }
        // In 64 bits, pos + header + length cannot overflow for any 32-bit length.
        std::uint64_t length = 0;
        std::size_t header = 8;
        if (encoding.explicitVr) {
            if (!HasExplicitVrAt(p + 4)) {
                return false;
            }
            if (HasLongLength(VrAt(p + 4))) {
                if (head.size < pos + 12) {
                    // Too short to hold a long length passes even for the first element.
                    return true;
                }
                length = ReadU32(p + 8, encoding.bigEndian);
                header = 12;
            } else {
                length = ReadU16(p + 6, encoding.bigEndian);
            }
        } else {
            length = ReadU32(p + 4, encoding.bigEndian);
        }
        if (length == kUndefinedLength) {
            return count > 0;
        }
        if (pos + header + length > head.size) {
            // A later element reaching past head passes when its length is under 1 GiB; the first
            // element must fit.
            return count > 0 && length < (std::uint64_t{1} << 30);
        }
        pos += header + length;
        previous = tag;
    }
    return true;
}

// Runs the raw deflate stream `input` through zlib into `output`, `room` bytes at most, reusing the
// whole of it again and again when `reuse` (for counting). Z_STREAM_END for a whole stream,
// Z_BUF_ERROR for one that ends without its final block (what came out is kept), Z_MEM_ERROR when
// it gives more than `limit` bytes, another code when it is damaged.
int RunInflate(CByteView input, std::uint8_t* output, std::size_t room, bool reuse, std::size_t limit,
               std::size_t& produced) {
    z_stream stream{};
    // Negative window bits select a raw deflate stream without a zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return Z_STREAM_ERROR;
    }
    stream.next_in = const_cast<Bytef*>(input.data);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size, UINT32_MAX));
    int status = Z_OK;
    produced = 0;
    while (status == Z_OK) {
        // The limit is checked before each call, so produced may pass limit by up to one output
        // buffer before the refusal.
        if (produced > limit) {
            status = Z_MEM_ERROR;
            break;
        }
        // When counting, each call overwrites the start of output; only total_out keeps the tally.
        stream.next_out = reuse ? output : output + produced;
        stream.avail_out =
            static_cast<uInt>(std::min<std::size_t>(reuse ? room : room - produced, UINT32_MAX));
        if (stream.avail_out == 0) {
            // With room used up when filling, the loop ends with status still Z_OK.
            break;
        }
        status = inflate(&stream, Z_NO_FLUSH);
        produced = stream.total_out;
        // Z_BUF_ERROR with input left only means this round's output space was full, so inflation
        // goes on; with no input left the stream ended without its final block.
        if (status == Z_BUF_ERROR && stream.avail_in != 0) {
            status = Z_OK;
        }
    }
    inflateEnd(&stream);
    return status;
}

// Two passes: the first only counts, so that a data set beyond the limit is refused before any of
// it is held, and the second fills a buffer of exactly the right size, without the copies and the
// slack of a growing one. Deflate shrinks data up to a thousand times: a 1.5 MB file may claim
// 1.5 GB.
bool Inflate(CByteView input, std::size_t limit, std::vector<std::uint8_t>& output, std::string& error) {
    // A 64 KiB scratch buffer is rewritten again and again during the counting pass.
    std::vector<std::uint8_t> scratch(std::size_t{1} << 16);
    std::size_t size = 0;
    const int status = RunInflate(input, scratch.data(), scratch.size(), true, limit, size);
    if (status == Z_MEM_ERROR) {
        error = "The deflated data set inflates to more than " + std::to_string(limit >> 20) +
                " MB, more than this viewer reads.";
        return false;
    }
    if (status != Z_STREAM_END && status != Z_BUF_ERROR) {
        error = "The deflated data set is damaged.";
        return false;
    }
    output.assign(size, 0);
    std::size_t filled = 0;
    // The second pass runs on the same input into exactly the counted size, so its status is not
    // checked again.
    RunInflate(input, output.data(), size, false, limit, filled);
    return true;
}

// Trailing NULs and spaces are removed, so the UID compares equal to the syntax constants.
std::string TrimmedUid(std::string uid) {
    while (!uid.empty() && (uid.back() == '\0' || uid.back() == ' ')) {
        uid.pop_back();
    }
    return uid;
}

bool Parse(CByteView bytes, CDicomFile& file, bool headerOnly, std::string& error, std::size_t maxInflatedBytes) {
    std::size_t pos = 0;
    // A preamble file has 128 bytes, then "DICM", and its first element at byte 132.
    const bool preamble = bytes.size >= 132 && std::memcmp(bytes.data + 128, "DICM", 4) == 0;
    if (preamble) {
        pos = 132;
    }
    // Without a preamble the very first bytes must look like a data set start.
    if (!preamble && !PlausibleStart(bytes, 0)) {
        error = "This is not a DICOM file.";
        return false;
    }
    CParser parser(bytes, file.problem);
    if (StartsWithMetaGroup(bytes, pos)) {
        parser.ReadDataSet(pos, bytes.size, CEncoding{}, 0, file.meta, CParser::EStop::AtOtherGroup);
    }
    // Any problem in the meta group ends parsing, even when elements were read.
    if (!file.problem.empty()) {
        error = file.problem;
        return false;
    }
    file.transferSyntax = TrimmedUid(file.meta.Text(DicomTags::kTransferSyntaxUid));
    const std::string& syntax = file.transferSyntax;
    if (syntax == DicomTransferSyntaxes::kDeflated) {
        // The bytes after the meta group are inflated, and the view is rebound to file.inflated
        // from offset 0.
        if (!Inflate(bytes.Sub(pos), maxInflatedBytes, file.inflated, error)) {
            return false;
        }
        file.deflated = true;
        bytes = {file.inflated.data(), file.inflated.size()};
        pos = 0;
    }
    const CEncoding seen = GuessEncoding(bytes, pos);
    CEncoding encoding;
    // With no declared syntax, the encoding is the guessed one and the stored syntax is named from
    // it.
    if (syntax.empty()) {
        encoding = seen;
        file.transferSyntax = !seen.explicitVr ? DicomTransferSyntaxes::kImplicitLittle
                              : seen.bigEndian ? DicomTransferSyntaxes::kExplicitBig
                                               : DicomTransferSyntaxes::kExplicitLittle;
    } else {
        encoding.explicitVr = syntax != DicomTransferSyntaxes::kImplicitLittle;
        encoding.bigEndian = syntax == DicomTransferSyntaxes::kExplicitBig;
        // Trust the bytes over a declaration they contradict.
        if (bytes.size >= pos + 8) {
            // The declared byte order is kept; only explicit versus implicit is taken from the
            // bytes, once at least one header's worth is present.
            encoding.explicitVr = seen.explicitVr;
        }
    }
    file.explicitVr = encoding.explicitVr;
    file.bigEndian = encoding.bigEndian;
    // A fresh parser starts with unsigned pixels, so the meta group's reading does not leak into
    // the data set's dictionary lookups.
    CParser dataParser(bytes, file.problem);
    if (headerOnly) {
        dataParser.StopAtPixelData();
    }
    dataParser.ReadDataSet(pos, bytes.size, encoding, 0, file.dataSet, CParser::EStop::AtEnd);
    // Only a file with no elements at all fails; a partly read file returns true with file.problem
    // set.
    if (file.meta.elements.empty() && file.dataSet.elements.empty()) {
        error = file.problem.empty() ? "The file holds no DICOM elements." : file.problem;
        return false;
    }
    if (const std::optional<std::size_t> offset = dataParser.PixelDataOffset()) {
        file.stoppedAtPixelData = true;
        file.pixelDataOffset = *offset;
    }
    return true;
}

}  // namespace

// The same start test Parse uses, so a head that passes here passes Parse's first check too.
bool LooksLikeDicom(CByteView head) {
    if (head.size >= 132 && std::memcmp(head.data + 128, "DICM", 4) == 0) {
        return true;
    }
    return PlausibleStart(head, 0);
}

bool ParseDicom(CByteView bytes, CDicomFile& file, std::string& error, std::size_t maxInflatedBytes) {
    return Parse(bytes, file, false, error, maxInflatedBytes);
}

// Header-only reading always uses the default inflation limit.
bool ParseDicomHeader(CByteView bytes, CDicomFile& file, std::string& error) {
    return Parse(bytes, file, true, error, kMaxInflatedBytes);
}
