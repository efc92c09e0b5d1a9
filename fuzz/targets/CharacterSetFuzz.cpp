// Decodes fuzzed text in a fuzzed Specific Character Set: the input's first line names the
// character set (one or more terms separated by backslashes), the rest is the value's bytes, decoded
// as a person name (with its component delimiters) and as a long string.
#include <cstdint>
#include <string>

#include "dicom/CharacterSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string specific = input.substr(0, newline);
    const std::size_t start = newline == std::string::npos ? size : newline + 1;
    const CCharacterSet characterSet(specific);
    const CByteView value{data + start, size - start};
    characterSet.Decode(value, MakeVr("PN"));
    characterSet.Decode(value, MakeVr("LO"));
    characterSet.Decode(value, MakeVr("ST"));
    return 0;
}
