// Lossless JPEG frames (process 14, Huffman coded): our own decoder, as libjpeg-turbo 2.1 has none.
// Every read is checked against the stream's end and every table index against its table; the
// work is one pass over the frame's declared samples whatever the stream holds, so damaged data
// costs no more time than a good frame.
#include <algorithm>
#include <array>
#include <cstring>

#include "FrameDecoders.h"

namespace {

// Codes of up to 9 bits are found with one lookup on 9 peeked bits; only longer codes take the
// canonical search, so each table carries two arrays of 512 entries.
constexpr int kLookupBits = 9;

// One Huffman table in the canonical form of the JPEG standard, with a lookup of the short codes.
struct CHuffmanTable {
    // Stays false until a DHT segment fills this slot; ReadScan refuses a scan that names a slot
    // still false.
    bool defined = false;
    // Index 0 is never read; DecodeDifference reads lengths 9 to 16, and a -1 lets any code go on
    // to the next length.
    std::array<std::int32_t, 18> maxCode{};  // largest code of each length, -1 when none
    // For length L: the index in values of L's first value minus L's first code, so code +
    // valueOffset[L] is the value's index. One 1-bit code and two 2-bit codes give valueOffset[2]
    // = 1 - 2 = -1, so code 2 maps to values[1].
    std::array<std::int32_t, 17> valueOffset{};
    // Symbols in order of code, at most 256 because ReadTables refuses a larger total.
    std::array<std::uint8_t, 256> values{};
    // For the next kLookupBits bits: the code's length (0: longer code) and its value.
    std::array<std::uint8_t, 1 << kLookupBits> lookupLength{};
    // Where lookupLength is 0, no code of 9 bits or fewer matches, and DecodeDifference takes the
    // slow search.
    std::array<std::uint8_t, 1 << kLookupBits> lookupValue{};
};

// id is as the frame header gives it; table is the Huffman slot set by the latest scan that names
// the component.
struct CComponent {
    int id = 0;
    int table = 0;
};

// An empty components list means no SOF3 has been read; Decode uses it to refuse a second frame
// header, and ReadScan to refuse a scan before one.
struct CFrameHeader {
    int precision = 0;
    int rows = 0;
    int columns = 0;
    std::vector<CComponent> components;
};

// Bits of the entropy-coded data, with the stuffed zero bytes taken out. At a marker, or at the
// end of the stream, it delivers zero bits, as libjpeg does for data cut short.
class CBitReader {
public:
    // at is the first byte of entropy-coded data; data and size span the whole stream.
    CBitReader(const std::uint8_t* data, std::size_t size, std::size_t at)
        : m_data(data), m_size(size), m_at(at) {}

    // Bits stay buffered until Skip drops them; callers ask for at most 15 bits at a time, so the
    // mask never shifts by 32.
    std::uint32_t Peek(int count) {
        Fill(count);
        return static_cast<std::uint32_t>(m_bits >> (m_count - count)) & ((1u << count) - 1);
    }
    // Skip only drops buffered bits, so it must follow a Peek or Read that filled at least count
    // bits.
    void Skip(int count) { m_count -= count; }
    std::uint32_t Read(int count) {
        const std::uint32_t value = Peek(count);
        Skip(count);
        return value;
    }

    // Moves past a restart marker, dropping the bits left in the current byte; false when the
    // next marker is not one.
    bool Restart() {
        // Each restart interval is padded to whole bytes, so its leftover bits are dropped and the
        // next interval starts at a byte boundary.
        m_count = 0;
        m_bits = 0;
        m_atMarker = false;
        // Fill never steps past a marker, so a restart marker that ends the interval sits at m_at.
        // Any other byte leaves the position as it was.
        if (m_at + 1 < m_size && m_data[m_at] == 0xFF && m_data[m_at + 1] >= 0xD0 &&
            m_data[m_at + 1] <= 0xD7) {
            m_at += 2;
            return true;
        }
        return false;
    }

    // Where the entropy-coded data stops: at the marker that ends it.
    std::size_t End() const { return m_at; }

private:
    // Whole bytes are appended until count bits are buffered. Older bits shift off the top of the
    // 64, which does no harm because Peek masks to the bits it wants.
    void Fill(int count) {
        while (m_count < count) {
            std::uint32_t byte = 0;
            if (!m_atMarker && m_at < m_size) {
                byte = m_data[m_at];
                if (byte == 0xFF) {
                    // FF 00 is a stuffed data byte: it gives 0xFF, and both bytes are consumed.
                    if (m_at + 1 < m_size && m_data[m_at + 1] == 0x00) {
                        m_at += 2;
                    } else {
                        // Any other byte after FF, or an FF as the last byte, is a marker. m_at
                        // stays on it for End and Restart, and from here on only zero bits come.
                        m_atMarker = true;
                        byte = 0;
                    }
                } else {
                    ++m_at;
                }
            }
            m_bits = (m_bits << 8) | byte;
            m_count += 8;
        }
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at;
    // The low m_count bits are unread, with the oldest highest.
    std::uint64_t m_bits = 0;
    int m_count = 0;
    bool m_atMarker = false;
};

// Walks the stream's marker segments and keeps the frame, the tables and the restart interval from
// one segment to the next. Samples build up across scans, so a frame coded as one scan per
// component comes together. m_format is a reference and must outlive the decoder.
class CLosslessDecoder {
public:
    CLosslessDecoder(CByteView stream, const CPixelFormat& format) : m_stream(stream), m_format(format) {}

    EFrameDecode Decode(std::vector<std::uint8_t>& out, std::string& error);

private:
    // The message waits in m_error; Decode copies it to the caller only when the result is Failed.
    EFrameDecode Fail(const char* reason) {
        m_error = std::string("The lossless JPEG decoder failed: ") + reason + ".";
        return EFrameDecode::Failed;
    }
    // Big-endian; the caller must make sure at + 1 < size.
    std::uint16_t Word(std::size_t at) const {
        return static_cast<std::uint16_t>(m_stream.data[at] << 8 | m_stream.data[at + 1]);
    }
    EFrameDecode ReadFrameHeader(CByteView segment);
    bool ReadTables(CByteView segment);
    EFrameDecode ReadScan(CByteView header, std::size_t& at);
    int DecodeDifference(CBitReader& bits, const CHuffmanTable& table) const;
    void Output(std::vector<std::uint8_t>& out) const;

    CByteView m_stream;
    const CPixelFormat& m_format;
    std::string m_error;
    CFrameHeader m_frame;
    std::array<CHuffmanTable, 4> m_tables;
    int m_restartInterval = 0;
    int m_pointTransform = 0;
    // Reduced sample values (before the point transform), interleaved as the output is.
    std::vector<std::uint16_t> m_samples;
    std::vector<bool> m_decoded;  // per component
};

// Layout: precision, rows (2 bytes), columns (2 bytes), component count, then 3 bytes per
// component: id, sampling factors, quantization table.
EFrameDecode CLosslessDecoder::ReadFrameHeader(CByteView segment) {
    if (segment.size < 6) {
        return Fail("short frame header");
    }
    m_frame.precision = segment.data[0];
    m_frame.rows = segment.data[1] << 8 | segment.data[2];
    m_frame.columns = segment.data[3] << 8 | segment.data[4];
    const int count = segment.data[5];
    if (segment.size < 6 + 3 * static_cast<std::size_t>(count)) {
        return Fail("short frame header");
    }
    for (int c = 0; c < count; ++c) {
        const std::uint8_t* component = segment.data + 6 + 3 * c;
        // 0x11 is one horizontal and one vertical sampling factor.
        if (component[1] != 0x11) {
            return EFrameDecode::NotHandled;  // subsampled components
        }
        m_frame.components.push_back({component[0], 0});
    }
    // Any mismatch with the file's declared format leaves the frame to the decoder process, even
    // though components were already pushed.
    const bool matches = m_frame.precision >= 2 && m_frame.precision <= 16 && m_frame.rows == m_format.rows &&
                         m_frame.columns == m_format.columns && count == m_format.samplesPerPixel &&
                         SampleBytes(m_frame.precision) * 8 == m_format.bitsAllocated;
    if (!matches) {
        return EFrameDecode::NotHandled;
    }
    // One entry per declared sample, set to zero, so a component that no scan covers comes out as
    // 0.
    m_samples.assign(m_format.PixelCount() * static_cast<std::size_t>(count), 0);
    m_decoded.assign(static_cast<std::size_t>(count), false);
    return EFrameDecode::Decoded;
}

bool CLosslessDecoder::ReadTables(CByteView segment) {
    std::size_t at = 0;
    while (at < segment.size) {
        const int index = segment.data[at] & 0x0F;
        // A table needs its class/index byte and 16 counts, hence 17. The class is checked but not
        // kept, so DC and AC tables share the four slots and a later table replaces one with the
        // same index.
        if ((segment.data[at] >> 4) > 1 || index > 3 || at + 17 > segment.size) {
            return false;
        }
        CHuffmanTable table;
        table.defined = true;
        const std::uint8_t* counts = segment.data + at + 1;
        std::size_t total = 0;
        for (int length = 0; length < 16; ++length) {
            total += counts[length];
        }
        // A total of at most 256 keeps the memcpy inside values.
        if (total > 256 || at + 17 + total > segment.size) {
            return false;
        }
        std::memcpy(table.values.data(), segment.data + at + 17, total);
        // Canonical codes: each length's codes follow the last of the shorter ones.
        std::int32_t code = 0;
        std::int32_t index_ = 0;
        for (int length = 1; length <= 16; ++length) {
            const int n = counts[length - 1];
            table.valueOffset[static_cast<std::size_t>(length)] = index_ - code;
            for (int i = 0; i < n; ++i, ++code, ++index_) {
                // A code of length L fills 2^(9-L) slots: a 1-bit code 0 fills slots 0 to 255, and
                // 2-bit codes 2 and 3 fill 256 to 383 and 384 to 511.
                if (length <= kLookupBits) {
                    const int shift = kLookupBits - length;
                    for (int fill = 0; fill < (1 << shift); ++fill) {
                        const std::size_t slot = static_cast<std::size_t>((code << shift) | fill);
                        // The too-many-codes test runs only after a length's codes are placed, so
                        // this bound keeps an overfull table from writing past the lookup.
                        if (slot < table.lookupLength.size()) {
                            table.lookupLength[slot] = static_cast<std::uint8_t>(length);
                            table.lookupValue[slot] = table.values[static_cast<std::size_t>(index_)];
                        }
                    }
                }
            }
            table.maxCode[static_cast<std::size_t>(length)] = n > 0 ? code - 1 : -1;
            // After its n codes, code is one past the last; it may reach 2^L but not pass it. Two
            // 2-bit codes after one 1-bit code end at 4, which is allowed.
            if (code > (1 << length)) {
                return false;  // more codes than the length holds
            }
            code <<= 1;
        }
        table.maxCode[17] = 0x7FFFFFFF;
        m_tables[static_cast<std::size_t>(index)] = table;
        at += 17 + total;
    }
    return true;
}

// The difference the next code stands for; a code the table does not have counts as 0.
int CLosslessDecoder::DecodeDifference(CBitReader& bits, const CHuffmanTable& table) const {
    int size = 0;
    // The 9 bits are only peeked; a lookup hit then skips just the code's own length.
    const std::uint32_t peek = bits.Peek(kLookupBits);
    if (table.lookupLength[peek] != 0) {
        bits.Skip(table.lookupLength[peek]);
        size = table.lookupValue[peek];
    } else {
        // Every code of 9 bits or fewer is in the lookup, so the search can start at length 9.
        std::int32_t code = static_cast<std::int32_t>(bits.Read(kLookupBits));
        int length = kLookupBits;
        while (length <= 16 && code > table.maxCode[static_cast<std::size_t>(length)]) {
            code = (code << 1) | static_cast<std::int32_t>(bits.Read(1));
            ++length;
        }
        // If no code was found within 16 bits, the bits read stay consumed.
        if (length > 16) {
            return 0;
        }
        const std::int32_t index = code + table.valueOffset[static_cast<std::size_t>(length)];
        size = index >= 0 && index < 256 ? table.values[static_cast<std::size_t>(index)] : 0;
    }
    // Table values are arbitrary bytes, so a category above 16 is possible and reads no extra
    // bits.
    if (size == 0 || size > 16) {
        return 0;
    }
    // Category 16 carries no extra bits.
    if (size == 16) {
        return 32768;
    }
    const int value = static_cast<int>(bits.Read(size));
    // A leading 0 bit means a negative difference: size 3 with bits 010 gives 2 - 8 + 1 = -5, and
    // bits 110 give 6.
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// Header layout: component count, then a component id and a table byte for each, then the
// predictor, one unused byte, and the point transform in the low nibble of the last byte.
EFrameDecode CLosslessDecoder::ReadScan(CByteView header, std::size_t& at) {
    if (m_frame.components.empty() || header.size < 1) {
        return Fail("a scan before the frame header");
    }
    const int count = header.data[0];
    // The count byte, 2 bytes per component and 3 trailing bytes.
    if (count < 1 || header.size < 4 + 2 * static_cast<std::size_t>(count)) {
        return Fail("short scan header");
    }
    std::vector<std::size_t> components;
    for (int c = 0; c < count; ++c) {
        const int id = header.data[1 + 2 * c];
        // The high nibble of the table byte selects the table; the low nibble is ignored.
        const int table = header.data[2 + 2 * c] >> 4;
        // Starts at size, meaning not found; if an id is repeated, the last one wins.
        std::size_t found = m_frame.components.size();
        for (std::size_t k = 0; k < m_frame.components.size(); ++k) {
            if (m_frame.components[k].id == id) {
                found = k;
            }
        }
        if (found == m_frame.components.size() || table > 3 ||
            !m_tables[static_cast<std::size_t>(table)].defined) {
            return Fail("a scan names a component or table that does not exist");
        }
        m_frame.components[found].table = table;
        components.push_back(found);
    }
    const int predictor = header.data[1 + 2 * count];
    m_pointTransform = header.data[3 + 2 * count] & 0x0F;
    // A point transform below the precision keeps the shift in initial from going negative.
    if (predictor < 1 || predictor > 7 || m_pointTransform >= m_frame.precision) {
        return Fail("a scan without a lossless predictor");
    }

    CBitReader bits(m_stream.data, m_stream.size, at);
    // Samples are interleaved across all the frame's components, even when the scan covers only
    // one.
    const std::size_t stride = m_frame.components.size();
    const std::size_t width = static_cast<std::size_t>(m_frame.columns);
    // Precision 12 with no transform gives 1 << 11 = 2048; precision 16 with transform 1 gives
    // 16384.
    const int initial = 1 << (m_frame.precision - m_pointTransform - 1);
    // Counts pixel positions, the unit restarts are counted in.
    int untilRestart = m_restartInterval;
    bool firstLine = true;  // of the scan, or of the restart interval
    bool firstSample = true;
    for (std::size_t y = 0; y < static_cast<std::size_t>(m_frame.rows); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (m_restartInterval > 0 && untilRestart == 0) {
                bits.Restart();
                untilRestart = m_restartInterval;
                firstLine = true;
                firstSample = true;
            }
            for (const std::size_t c : components) {
                const std::size_t here = (y * width + x) * stride + c;
                int prediction = initial;
                if (!firstSample) {
                    // A neighbour outside the frame reads as 0, but the branches below use only
                    // neighbours that exist.
                    const int a = x > 0 ? m_samples[here - stride] : 0;
                    const int b = y > 0 ? m_samples[here - width * stride] : 0;
                    const int diagonal = x > 0 && y > 0 ? m_samples[here - width * stride - stride] : 0;
                    // On the first line of the scan or restart interval, prediction takes the left
                    // neighbour; on later lines, column 0 takes the one above.
                    if (firstLine) {
                        prediction = a;
                    } else if (x == 0) {
                        prediction = b;
                    } else {
                        switch (predictor) {
                            case 1:
                                prediction = a;
                                break;
                            case 2:
                                prediction = b;
                                break;
                            case 3:
                                prediction = diagonal;
                                break;
                            case 4:
                                prediction = a + b - diagonal;
                                break;
                            case 5:
                                prediction = a + ((b - diagonal) >> 1);
                                break;
                            case 6:
                                prediction = b + ((a - diagonal) >> 1);
                                break;
                            default:
                                prediction = (a + b) >> 1;
                                break;
                        }
                    }
                }
                const int difference =
                    DecodeDifference(bits, m_tables[static_cast<std::size_t>(m_frame.components[c].table)]);
                // The cast keeps the sum modulo 65536, and Output then masks it to the precision.
                m_samples[here] = static_cast<std::uint16_t>(prediction + difference);
            }
            firstSample = false;
            --untilRestart;
        }
        firstLine = false;
    }
    for (const std::size_t c : components) {
        m_decoded[c] = true;
    }
    // The marker that ends the data, where Decode looks for the next segment.
    at = bits.End();
    return EFrameDecode::Decoded;
}

void CLosslessDecoder::Output(std::vector<std::uint8_t>& out) const {
    const int bytes = SampleBytes(m_frame.precision);
    const std::uint32_t mask = (1u << m_frame.precision) - 1;
    out.resize(m_samples.size() * static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        // Precision 12, transform 2, stored 1000: 4000 & 0xFFF = 4000 = 0xFA0, written
        // little-endian as A0 0F.
        const std::uint32_t value = (static_cast<std::uint32_t>(m_samples[i]) << m_pointTransform) & mask;
        out[i * static_cast<std::size_t>(bytes)] = static_cast<std::uint8_t>(value);
        if (bytes == 2) {
            out[i * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
}

// SOI must come first; each later segment is read by its marker until EOI, the end of the data, or
// the scan that completes every component.
EFrameDecode CLosslessDecoder::Decode(std::vector<std::uint8_t>& out, std::string& error) {
    const std::size_t size = m_stream.size;
    if (size < 4 || Word(0) != 0xFFD8) {
        error = "The lossless JPEG decoder failed: no start of image.";
        return EFrameDecode::Failed;
    }
    std::size_t at = 2;
    EFrameDecode result = EFrameDecode::Decoded;
    bool done = false;
    while (!done && result == EFrameDecode::Decoded) {
        // Fill bytes may stand before a marker.
        while (at + 1 < size && m_stream.data[at] == 0xFF && m_stream.data[at + 1] == 0xFF) {
            ++at;
        }
        // A marker needs its own 2 bytes plus 2 length bytes.
        if (at + 4 > size || m_stream.data[at] != 0xFF) {
            break;  // the stream ends without its end marker: what was decoded stands
        }
        const int marker = m_stream.data[at + 1];
        if (marker == 0xD9) {
            break;
        }
        // The length counts its own 2 bytes: a length of 11 gives a 9-byte segment at at + 4, and
        // the next marker at at + 13.
        const std::size_t length = Word(at + 2);
        if (length < 2 || at + 2 + length > size) {
            result = Fail("a segment runs past the end of the stream");
            break;
        }
        const CByteView segment{m_stream.data + at + 4, length - 2};
        at += 2 + length;
        switch (marker) {
            // SOF3, the lossless Huffman frame.
            case 0xC3:
                result =
                    m_frame.components.empty() ? ReadFrameHeader(segment) : Fail("a second frame header");
                break;
            case 0xC4:
                result = ReadTables(segment) ? EFrameDecode::Decoded : Fail("a damaged Huffman table");
                break;
            case 0xDD:
                // DRI; a value of 0, or a segment shorter than 2 bytes, means no restarts in the
                // scans that follow.
                m_restartInterval = segment.size >= 2 ? (segment.data[0] << 8 | segment.data[1]) : 0;
                break;
            case 0xDA:
                result = ReadScan(segment, at);
                // Once every component is decoded, the bytes after the scan are not examined.
                done = result == EFrameDecode::Decoded &&
                       std::find(m_decoded.begin(), m_decoded.end(), false) == m_decoded.end();
                break;
            default:
                // Other frame types (differential, arithmetic coded, DCT) are not ours to decode;
                // application and comment segments are skipped.
                if ((marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC) ||
                    marker == 0xDC) {
                    // These are frame headers of other processes, and DNL.
                    result = EFrameDecode::NotHandled;
                }
                break;
        }
    }
    if (result == EFrameDecode::Failed) {
        error = m_error;
        return result;
    }
    // A stream without a frame header goes to the decoder process.
    if (result == EFrameDecode::NotHandled || m_frame.components.empty()) {
        return EFrameDecode::NotHandled;
    }
    // A frame header with no scan is a failure; a partly covered frame is output, with its missing
    // components as 0.
    if (std::find(m_decoded.begin(), m_decoded.end(), true) == m_decoded.end()) {
        error = "The lossless JPEG decoder failed: the stream holds no scan.";
        return EFrameDecode::Failed;
    }
    Output(out);
    return EFrameDecode::Decoded;
}

}  // namespace

// The samples come out interleaved, so planar is cleared; format is changed only on success.
EFrameDecode DecodeLosslessJpegFrame(CByteView stream, CPixelFormat& format, std::vector<std::uint8_t>& out,
                                     std::string& error) {
    CLosslessDecoder decoder(stream, format);
    const EFrameDecode result = decoder.Decode(out, error);
    if (result == EFrameDecode::Decoded) {
        format.planar = false;
    }
    return result;
}
