// The order of the slices of a series: anatomical where the headers allow it.
#include "SeriesOrder.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

using CFilePointer = std::shared_ptr<const CSeriesFile>;

// Casting to unsigned char first keeps bytes above 127, as in UTF-8 names, from reaching
// std::isdigit as negative values.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The normal of the slice plane: the row direction crossed with the column direction.
std::array<double, 3> Normal(const std::array<double, 6>& orientation) {
    // The first three values are the row direction and the last three the column direction. For
    // row (1,0,0) and column (0,1,0) the normal is (0,0,1), so axial slices end up ordered by z.
    const double* row = orientation.data();
    const double* column = orientation.data() + 3;
    return {row[1] * column[2] - row[2] * column[1], row[2] * column[0] - row[0] * column[2],
            row[0] * column[1] - row[1] * column[0]};
}

// Sorts by `key`, names breaking ties.
void SortBy(std::vector<CFilePointer>& files, const std::function<double(const CSeriesFile&)>& key) {
    // Each key is computed once per file, not once per comparison; the pointers are moved into the
    // pairs and back into `files` in sorted order.
    std::vector<std::pair<double, CFilePointer>> keyed;
    keyed.reserve(files.size());
    for (CFilePointer& file : files) {
        keyed.emplace_back(key(*file), std::move(file));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return NameBefore(a.second->name, b.second->name);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        files[i] = std::move(keyed[i].second);
    }
}

}  // namespace

bool NameBefore(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // When both sides reach a digit, each whole run of digits is compared as a number.
            // Leading zeros are stripped, keeping one digit so that "000" becomes "0". A shorter
            // run is a smaller number, and runs of equal length compare as text. For "IM2" against
            // "IM10", the runs "2" and "10" differ in length, so "IM2" comes first.
            const std::size_t aEnd = a.find_first_not_of("0123456789", i);
            const std::size_t bEnd = b.find_first_not_of("0123456789", j);
            std::string aDigits = a.substr(i, aEnd == std::string::npos ? std::string::npos : aEnd - i);
            std::string bDigits = b.substr(j, bEnd == std::string::npos ? std::string::npos : bEnd - j);
            const auto strip = [](std::string& digits) {
                digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            };
            strip(aDigits);
            strip(bDigits);
            if (aDigits.size() != bDigits.size()) {
                return aDigits.size() < bDigits.size();
            }
            if (aDigits != bDigits) {
                return aDigits < bDigits;
            }
            // Equal numbers may still be runs of different length ("01" and "1"), so each index
            // skips its own run.
            i = aEnd == std::string::npos ? a.size() : aEnd;
            j = bEnd == std::string::npos ? b.size() : bEnd;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // Once a name is used up, the one with less left comes first, so "IM" sorts before "IM1".
    if (a.size() - i != b.size() - j) {
        return a.size() - i < b.size() - j;
    }
    // Names equal as numbers ("IM01", "IM1") still need an order.
    return a < b;
}

void OrderSeriesFiles(std::vector<CFilePointer>& files) {
    const auto placed = [](const CFilePointer& file) { return file->position && file->orientation; };
    const auto numbered = [](const CFilePointer& file) { return file->instanceNumber.has_value(); };
    // On an empty list all_of holds, so the instance-number branch runs and sorts nothing.
    if (!files.empty() && std::all_of(files.begin(), files.end(), placed)) {
        const std::array<double, 3> normal = Normal(*files.front()->orientation);
        SortBy(files, [normal](const CSeriesFile& file) {
            const std::array<double, 3>& position = *file.position;
            // The key is the dot product of the position with the normal, which is the slice's
            // distance along it.
            return position[0] * normal[0] + position[1] * normal[1] + position[2] * normal[2];
        });
    } else if (std::all_of(files.begin(), files.end(), numbered)) {
        SortBy(files, [](const CSeriesFile& file) { return static_cast<double>(*file.instanceNumber); });
    } else {
        SortBy(files, [](const CSeriesFile&) { return 0.0; });
    }
}
