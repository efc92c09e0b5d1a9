// Query fields as the command line and the dialog give them.
#include "PacsQuery.h"

#include <cctype>

namespace {

// Eight digits, the DICOM DA form; month and day values are not checked.
bool IsDate(const std::string& text) {
    if (text.size() != 8) {
        return false;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Both empty gives no date key, equal ends one date, otherwise "F-T", where an empty side makes an
// open range such as "F-".
std::string CPacsQuery::DateRange() const {
    if (dateFrom.empty() && dateTo.empty()) {
        return {};
    }
    if (dateFrom == dateTo) {
        return dateFrom;
    }
    return dateFrom + "-" + dateTo;
}

// "X" sets both ends to X, "X-" and "-Y" give open ranges, and "-" fails; on failure `query` is
// unchanged.
bool ParseDateRange(const std::string& text, CPacsQuery& query) {
    const std::size_t dash = text.find('-');
    const std::string from = text.substr(0, dash);
    const std::string to = dash == std::string::npos ? from : text.substr(dash + 1);
    if ((!from.empty() && !IsDate(from)) || (!to.empty() && !IsDate(to)) || (from.empty() && to.empty())) {
        return false;
    }
    query.dateFrom = from;
    query.dateTo = to;
    return true;
}
