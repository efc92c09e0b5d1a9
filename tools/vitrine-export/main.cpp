// vitrine-export: the viewer control without a window, for scripts. See ExportCommand.h.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <iostream>

#include "ExportCommand.h"
#include "PacsCommand.h"

namespace {

// The decoding libraries print their own diagnostics on the standard error stream; the tool
// promises one line there, its own, so theirs go to /dev/null while it works.
class CQuietStandardError {
public:
    CQuietStandardError() : m_saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~CQuietStandardError() { Restore(); }

    void Restore() {
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

private:
    int m_saved;
};

}  // namespace

int main(int argc, char* argv[]) {
    CQuietStandardError quiet;
    // No window is ever shown and no text drawn: Qt's smallest platform, which starts without
    // the font configuration the offscreen one reads (2 ms of every run).
    qputenv("QT_QPA_PLATFORM", "minimal");
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Usage errors stay on one line; --help gives each form its own.
    const std::string usage = std::string(kExportUsage) + " | " + kPacsUsage;
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::printf("%s\n       %s\n", kExportUsage, kPacsUsage);
        return kSuccess;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("vitrine-export %s\n", VITRINE_VERSION);
        return kSuccess;
    }
    CPacsCommandOptions pacs;
    CExportRequest request;
    CQueryRequest query;
    std::string error;
    int status = kUsageOrInput;
    if (!TakePacsOptions(arguments, pacs, error)) {
        error = "vitrine-export: " + error + " (" + usage + ")";
    } else if (!arguments.empty() && arguments[0] == "query") {
        query.pacs = pacs;
        if (ParseQueryArguments(arguments, query, error)) {
            QCoreApplication application(argc, argv);
            status = RunQuery(query, std::cout, error);
            std::cout.flush();
        } else {
            error = "vitrine-export: " + error + " (" + usage + ")";
        }
    } else if (ParseExportArguments(arguments, request, error)) {
        QApplication application(argc, argv);
        status = FetchSeriesForExport(request.file, pacs, error);
        if (status == kSuccess) {
            status = RunExport(request, std::cout, error);
        }
        std::cout.flush();
    } else {
        error = "vitrine-export: " + error + " (" + usage + ")";
    }
    quiet.Restore();
    if (status != kSuccess) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return status;
}
