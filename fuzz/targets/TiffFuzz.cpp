// Opens a fuzzed TIFF file as the viewer does and decodes its first and last pages.
#include <tiffio.h>

#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "viewer/TiffDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input("fuzzed.tif");
    static const bool quiet = [] {
        // libtiff's own warnings and errors on the standard error stream are not findings.
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        return true;
    }();
    (void)quiet;
    if (!CTiffDocument::Recognise(data, size)) {
        return 0;
    }
    std::string error;
    const auto document = CTiffDocument::Open(input.Write(data, size), "fuzzed.tif", size, error);
    if (!document) {
        return 0;
    }
    for (const int page : {0, document->PageCount() - 1}) {
        // The viewer refuses pages beyond its pixel limit before decoding; so does the fuzz target,
        // at a smaller limit that the fuzzer's memory limit allows.
        const QSize pageSize = document->PageSize(page);
        if (page < 0 ||
            static_cast<std::int64_t>(pageSize.width()) * pageSize.height() > (std::int64_t{1} << 24)) {
            continue;
        }
        CFrame frame;
        document->DecodePage(page, frame, error);
        document->DisplayParameters(page);
    }
    return 0;
}
