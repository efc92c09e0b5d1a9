// vitrine-export's routes to a PACS: the query command and series given by their location.
#include "PacsCommand.h"

#include <QtGlobal>
#include <charconv>

#include "ExportCommand.h"
#include "pacs/SeriesFetch.h"

// The usage lines for servers; main joins them to kExportUsage in its one-line usage error.
const char kPacsUsage[] =
    "vitrine-export query SERVER [--patient P] [--id ID] [--date FROM-TO] [--modality M] [--accession A]  "
    "(SERVER: http(s)://host:port/root or dicom://AET@host:port; FILE may also be .../studies/S/series/R or "
    "dicom://AET@host:port/S/R; with servers: [--timeout SECONDS] [--aet TITLE] [--ca PEM])";

namespace {

// The upper bound for --timeout. As milliseconds it is 3,600,000, which still fits an int.
constexpr int kMaxTimeoutSeconds = 3600;

// Our AE title, and credentials from the environment where the address has none.
void ApplyOptions(const CPacsCommandOptions& options, CPacsServer& server) {
    if (!options.callingAe.empty()) {
        server.callingAe = options.callingAe;
    }
    const QByteArray token = qgetenv("VITRINE_PACS_TOKEN");
    const QByteArray password = qgetenv("VITRINE_PACS_PASSWORD");
    if (!token.isEmpty()) {
        server.token = token.toStdString();
    }
    if (!password.isEmpty() && !server.user.empty() && server.password.empty()) {
        server.password = password.toStdString();
    }
}

// Environment credentials are applied only after the text has parsed as a server.
bool ParseServer(const std::string& text, const CPacsCommandOptions& options, CPacsServer& server,
                 std::string& error) {
    if (!ParsePacsServer(text, server, error)) {
        return false;
    }
    ApplyOptions(options, server);
    return true;
}

// Only --date's value is checked. A repeated option overwrites the earlier one, and unknown names
// return false.
bool ParseQueryOption(const std::string& name, const std::string& value, CPacsQuery& query) {
    if (name == "--patient") {
        query.patientName = value;
    } else if (name == "--id") {
        query.patientId = value;
    } else if (name == "--date") {
        return ParseDateRange(value, query);
    } else if (name == "--modality") {
        query.modality = value;
    } else if (name == "--accession") {
        query.accessionNumber = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Runs before any command parsing, so these options may stand anywhere, even before the command
// word. A value is taken as given: "--aet --ca" sets the AE title to "--ca".
bool TakePacsOptions(std::vector<std::string>& arguments, CPacsCommandOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name != "--timeout" && name != "--aet" && name != "--ca") {
            rest.push_back(name);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        if (name == "--timeout") {
            int seconds = 0;
            // The whole text must be a number between 1 and 3600: "10s", "0" and an empty text all
            // fail.
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || seconds < 1 ||
                seconds > kMaxTimeoutSeconds) {
                error = "bad option \"--timeout " + value + "\" (seconds, 1 to 3600)";
                return false;
            }
            options.options.timeoutMs = seconds * 1000;
        } else if (name == "--ca") {
            options.options.trustedCertificates = value;
        } else {
            // 16 characters is the longest AE title DICOM allows.
            if (value.empty() || value.size() > 16) {
                error = "bad option \"--aet " + value + "\" (1 to 16 characters)";
                return false;
            }
            options.callingAe = value;
        }
    }
    // `arguments` changes only on success; on an error it keeps every word.
    arguments = std::move(rest);
    return true;
}

bool ParseQueryArguments(const std::vector<std::string>& arguments, CQueryRequest& request,
                         std::string& error) {
    // arguments[0] is the word "query", so a server needs at least two arguments.
    if (arguments.size() < 2) {
        error = "query needs a server";
        return false;
    }
    request.server = arguments[1];
    // Filters come in name/value pairs, parsed as in ParseExportArguments.
    for (std::size_t i = 2; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size() || !ParseQueryOption(arguments[i], arguments[i + 1], request.query)) {
            error = "bad option \"" + arguments[i] +
                    (i + 1 < arguments.size() ? " " + arguments[i + 1] : "") + "\"";
            return false;
        }
    }
    return true;
}

int RunQuery(const CQueryRequest& request, std::ostream& out, std::string& error) {
    CPacsServer server;
    // A bad address and a failed query both return kUsageOrInput (2).
    if (!ParseServer(request.server, request.pacs, server, error)) {
        return kUsageOrInput;
    }
    std::vector<CSeriesRecord> found;
    const std::unique_ptr<IPacsClient> client = CreatePacsClient(server, request.pacs.options);
    if (const CPacsError failure = FindSeriesOfStudies(*client, request.query, found)) {
        error = failure.text;
        return kUsageOrInput;
    }
    for (const CSeriesRecord& series : found) {
        out << EscapeField(series.study.studyUid) << '\t' << EscapeField(series.seriesUid) << '\t'
            << EscapeField(series.study.patientName) << '\t' << EscapeField(series.study.studyDate) << '\t'
            << EscapeField(series.modality) << '\t' << EscapeField(series.description) << '\t'
            << (series.instances >= 0 ? std::to_string(series.instances) : std::string()) << '\n';
    }
    return kSuccess;
}

int FetchSeriesForExport(std::string& file, const CPacsCommandOptions& options, std::string& error) {
    // Anything that does not look like a series location, such as a local path, passes through
    // unchanged with success.
    if (!LooksLikeSeriesLocation(file)) {
        return kSuccess;
    }
    CSeriesLocation location;
    if (!ParseSeriesLocation(file, location, error)) {
        return kUsageOrInput;
    }
    // The same environment credentials and AE title as for query apply to the location's server.
    ApplyOptions(options, location.server);
    CSeriesCache cache;
    CFetchedSeries fetched;
    if (const CPacsError failure = FetchSeries(location, options.options, cache, nullptr, fetched)) {
        error = failure.text;
        return kUsageOrInput;
    }
    // From here on `file` names the fetched folder, which RunExport opens like any folder of
    // slices.
    file = fetched.folder;
    return kSuccess;
}
