/*
 * Turns the reader's internal numbers, which are zlib result codes or the reader's own negative
 * codes, into public cause numbers, and carries the cause with the archive path. Throw is the one
 * path from an internal number to a thrown exception, and CauseText gives words for a cause.
 */
#include "ZipException.h"

CZipException::CZipException(std::string fileName, int cause)
    : m_fileName(std::move(fileName)),
      m_cause(cause),
      m_text("zip archive error, cause " + std::to_string(cause)) {}

// For example, -3 gives 6 (corrupt data), -4 gives 7, -102 gives 11 and -109 gives 18; 0 and any
// other unlisted number give 1.
int CZipException::CauseOf(int internalNumber) {
    // zlib's codes 2, 1, -1, ..., -6 come out as 3, 2, 4, ..., 9; the reader's -101 ... -109 as
    // 10 ... 18.
    if (internalNumber == 1 || internalNumber == 2) {
        return internalNumber + 1;
    }
    if (internalNumber <= -1 && internalNumber >= -6) {
        return 3 - internalNumber;
    }
    if (internalNumber <= -101 && internalNumber >= -109) {
        return -91 - internalNumber;
    }
    return zcGeneric;
}

void CZipException::Throw(int internalNumber, const std::string& fileName) {
    throw CZipException(fileName, CauseOf(internalNumber));
}

// Causes that have no case, 1 and 13 to 17 among them, get the general text.
std::string CZipException::CauseText(int cause) {
    switch (cause) {
        case 3:
            return "the compressed data needs a preset dictionary";
        case zcStreamState:
            return "the decompressor was used in a wrong state";
        case zcCorruptData:
            return "the compressed data is damaged";
        case zcNoMemory:
            return "not enough memory";
        case zcNoProgress:
            return "the compressed data ends early";
        case zcVersion:
            return "the decompression library has an unexpected version";
        case zcDamagedArchive:
            return "the archive is damaged";
        case zcCrcMismatch:
            return "the extracted data does not match its CRC-32";
        case zcNoDiskCallback:
            return "the archive spans removable disks";
        case zcNoCentralDirectory:
            return "not a zip archive, or cut short: no central directory";
        default:
            return "zip archive error";
    }
}
