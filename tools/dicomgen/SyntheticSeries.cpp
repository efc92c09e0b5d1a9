/*
 * Generates synthetic CT test data from a noisy phantom. WriteSyntheticSlices writes one
 * single-frame file per slice, with file names and instance numbers optionally taken from seeded
 * permutations. WriteSyntheticSeries writes one multi-frame file, either streaming raw frames or
 * repeating a few JPEG 2000 encoded frames as fragments. Both build the files with CDicomWriter,
 * set similar image attributes and report failure through the error string.
 */
#include "SyntheticSeries.h"

#include <gdcmJPEG2000Codec.h>
#include <gdcmSequenceOfFragments.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

#include "DicomWriter.h"

namespace {

// A disc of value 40 on a background of -1000, with a smaller disc whose value moves between 200
// and 400 with the frame. The body's centre drifts by up to 10 pixels along x as the frame
// changes. For size 512 and frame 0 the body has radius 230.4 around (256, 256), so the corner
// pixel lies outside it and gets -1000.
std::vector<std::int16_t> PhantomFrame(int size, int frame) {
    std::vector<std::int16_t> values(static_cast<std::size_t>(size) * size);
    // The noise sequence is seeded from the frame number, so the same frame is always produced the
    // same way.
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(frame);
    const double centre = size / 2.0 + 10 * std::sin(frame * 0.05);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double body = std::hypot(x - centre, y - size / 2.0) / (size * 0.45);
            const double organ = std::hypot(x - centre * 0.8, y - size * 0.4) / (size * 0.12);
            double value = body < 1 ? 40 : -1000;
            if (organ < 1) {
                value = 300 + 100 * std::cos(frame * 0.1);
            }
            // The top 4 bits of the generator state add noise from 0 to 15.
            values[static_cast<std::size_t>(y) * size + x] = static_cast<std::int16_t>(value + (noise >> 28));
        }
    }
    return values;
}

// Little-endian 16-bit samples: -1000 (0xFC18) becomes 18 FC.
std::vector<std::uint8_t> Bytes(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(values[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((values[i] >> 8) & 0xFF);
    }
    return bytes;
}

bool EncodeJpeg2000(int size, const std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& out) {
    gdcm::JPEG2000Codec codec;
    codec.SetNumberOfDimensions(2);
    const unsigned int dimensions[3] = {static_cast<unsigned int>(size), static_cast<unsigned int>(size), 1};
    codec.SetDimensions(dimensions);
    codec.SetPhotometricInterpretation(gdcm::PhotometricInterpretation::MONOCHROME2);
    // One sample, 16 bits allocated and stored, high bit 15, signed, which matches the phantom's
    // samples.
    codec.SetPixelFormat(gdcm::PixelFormat(1, 16, 16, 15, 1));
    // Reversible coding is lossless, so decoded frames can be compared exactly with the phantom.
    codec.SetReversible(true);
    gdcm::DataElement in(gdcm::Tag(0x7FE0, 0x0010));
    in.SetByteValue(reinterpret_cast<const char*>(raw.data()), static_cast<std::uint32_t>(raw.size()));
    gdcm::DataElement encoded;
    if (!codec.Code(in, encoded)) {
        return false;
    }
    const gdcm::SequenceOfFragments* fragments = encoded.GetSequenceOfFragments();
    if (!fragments || fragments->GetNumberOfFragments() == 0) {
        return false;
    }
    // Only the first fragment of the codec's output is kept as the encoded frame.
    const gdcm::ByteValue* value = fragments->GetFragment(0).GetByteValue();
    out.assign(value->GetPointer(), value->GetPointer() + value->GetLength());
    return true;
}

CDicomWriter Header(const CSyntheticSeries& series, const char* transferSyntax) {
    CDicomWriter writer(transferSyntax);
    writer.Text(0x0008, 0x0060, "CS", "CT").Text(0x0010, 0x0010, "PN", "Synthetic^Series");
    writer.Image(series.size, series.size, 1, 16, 16, true, "MONOCHROME2", series.frames);
    writer.Text(0x0028, 0x1050, "DS", "40").Text(0x0028, 0x1051, "DS", "400");
    return writer;
}

// Joins values with backslashes in %.6g form, e.g. {0, 0, 1.5} gives "0\0\1.5".
std::string DecimalText(const double* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%.6g", values[i]);
        text += (i > 0 ? "\\" : "") + std::string(number);
    }
    return text;
}

// A permutation of 0..count-1 drawn from `seed`.
std::vector<int> Shuffled(int count, unsigned seed) {
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The same seed gives the same order with the same standard library, so fixtures can be
    // reproduced.
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    return order;
}

}  // namespace

bool WriteSyntheticSlices(const std::string& folder, const CSyntheticSlices& slices,
                          std::vector<std::string>& names, std::string& error) {
    const std::vector<int> nameOrder = Shuffled(slices.slices, slices.seed);
    // A different seed makes the instance-number order independent of the file-name order.
    const std::vector<int> numberOrder = Shuffled(slices.slices, slices.seed + 1);
    names.clear();
    for (int slice = 0; slice < slices.slices; ++slice) {
        const int nameIndex = slices.shuffledNames ? nameOrder[static_cast<std::size_t>(slice)] : slice;
        char name[32];
        // Names are one-based and zero-padded to five digits, e.g. index 0 gives IM00001.
        std::snprintf(name, sizeof name, "IM%05d", nameIndex + 1);
        names.emplace_back(name);
        CDicomWriter writer("1.2.840.10008.1.2.1");
        const std::string instanceUid = slices.seriesUid + "." + std::to_string(slice + 1);
        writer.Text(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.2")
            .Text(0x0008, 0x0018, "UI", instanceUid);
        writer.Text(0x0008, 0x0060, "CS", "CT").Text(0x0008, 0x103E, "LO", slices.description);
        writer.Text(0x0010, 0x0010, "PN", "Synthetic^Slices");
        // A study as well: archives file instances under study, series and instance.
        writer.Text(0x0020, 0x000D, "UI", slices.studyUid)
            .Text(0x0020, 0x000E, "UI", slices.seriesUid)
            .Text(0x0020, 0x0011, "IS", std::to_string(slices.seriesNumber));
        if (slices.numbers != CSyntheticSlices::ENumbers::None) {
            // With Shuffled the numbers follow the second permutation; otherwise they follow the
            // write order. Both are one-based.
            const int number = slices.numbers == CSyntheticSlices::ENumbers::Shuffled
                                   ? numberOrder[static_cast<std::size_t>(slice)]
                                   : slice;
            writer.Text(0x0020, 0x0013, "IS", std::to_string(number + 1));
        }
        if (slices.positions) {
            double position[3];
            for (int axis = 0; axis < 3; ++axis) {
                // Slice positions advance linearly: origin plus slice times step, on each axis.
                position[axis] = slices.origin[axis] + slice * slices.step[axis];
            }
            writer.Text(0x0020, 0x0032, "DS", DecimalText(position, 3))
                .Text(0x0020, 0x0037, "DS", DecimalText(slices.orientation.data(), 6));
        }
        writer.Image(slices.size, slices.size, 1, 16, 16, true, "MONOCHROME2");
        writer.Text(0x0028, 0x1050, "DS", "40").Text(0x0028, 0x1051, "DS", "400");
        std::vector<std::int16_t> values = PhantomFrame(slices.size, slice);
        // The first sample carries the slice index, so a reader can tell which file a frame came
        // from.
        values[0] = static_cast<std::int16_t>(slice);
        writer.Bytes(0x7FE0, 0x0010, "OW", Bytes(values));
        // On failure, names already holds the failing name along with every earlier one.
        if (!writer.Save(folder + "/" + name)) {
            error = "cannot write " + folder + "/" + name;
            return false;
        }
    }
    return true;
}

bool WriteSyntheticSeries(const std::string& path, const CSyntheticSeries& series, std::string& error) {
    if (!series.jpeg2000) {
        const CDicomWriter writer = Header(series, "1.2.840.10008.1.2.1");
        // Two bytes per sample, e.g. size 512 gives 524288 bytes per frame; the total is declared
        // in the pixel data header before any frame is written.
        const std::uint64_t frameBytes = std::uint64_t{2} * series.size * series.size;
        const bool written =
            writer.SaveStreaming(path, frameBytes * series.frames, [&series](std::ostream& out) {
                // Stops at the first failed write; the callback then returns false.
                for (int frame = 0; frame < series.frames && out; ++frame) {
                    const std::vector<std::uint8_t> bytes = Bytes(PhantomFrame(series.size, frame));
                    out.write(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::streamsize>(bytes.size()));
                }
                return static_cast<bool>(out);
            });
        if (!written) {
            error = "cannot write " + path;
        }
        return written;
    }
    // Only distinctFrames frames are encoded, and the other frames reuse them in rotation, which
    // keeps large series cheap to build.
    std::vector<std::vector<std::uint8_t>> distinct;
    for (int frame = 0; frame < series.distinctFrames; ++frame) {
        std::vector<std::uint8_t> encoded;
        if (!EncodeJpeg2000(series.size, Bytes(PhantomFrame(series.size, frame)), encoded)) {
            error = "the JPEG 2000 encoder failed";
            return false;
        }
        // Padding here makes the fragment sizes even, so the offsets computed below match what
        // Encapsulated writes.
        if (encoded.size() % 2 == 1) {
            encoded.push_back(0);
        }
        distinct.push_back(std::move(encoded));
    }
    std::vector<std::vector<std::uint8_t>> fragments;
    std::vector<std::uint32_t> offsets;
    std::uint32_t offset = 0;
    for (int frame = 0; frame < series.frames; ++frame) {
        fragments.push_back(distinct[static_cast<std::size_t>(frame % series.distinctFrames)]);
        offsets.push_back(offset);
        // Each offset is where a frame's item starts, counted from the first fragment item; the
        // next offset is the previous one plus the 8-byte item header and the fragment size.
        offset += static_cast<std::uint32_t>(8 + fragments.back().size());
    }
    // The CDicomWriter constructor maps this transfer syntax to ExplicitLittle, and the string is
    // written into the meta group as given.
    CDicomWriter writer = Header(series, "1.2.840.10008.1.2.4.90");
    writer.Encapsulated(offsets, fragments);
    if (!writer.Save(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
