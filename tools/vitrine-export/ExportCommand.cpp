/*
 * Turns vitrine-export's command line into a CExportRequest and runs it over a CImageViewerControl
 * that never shows a window. ParseExportArguments reads the command word and its fixed positional
 * arguments, then name/value pairs, each checked by ParseOption and ParseVoi. RunExport opens the
 * file and chooses the series. It then prints the page count, or dumps every section's entries as
 * tab-separated lines through EscapeField, or moves to a page, sets the VOI choice and saves the
 * image. Failures come back as one line starting with the file name, plus an EExitStatus.
 */
#include "ExportCommand.h"

#include <charconv>
#include <cstdint>

#include "viewer/ImageViewerControl.h"

const char kExportUsage[] =
    "usage: vitrine-export info FILE [--series N] | pages FILE [--series N] | save FILE OUT [--series N] "
    "[--page N] [--voi file|minmax|C,W] [--option TEXT] [--a N] [--b N]  (FILE may be a folder or a "
    "DICOMDIR)";

namespace {

// Succeeds only when from_chars consumes the whole text: "12x" stops at 'x' and fails, an empty
// text fails, and so does a value out of T's range or one with a leading '+' or space.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// "file" gives a default-constructed choice and "minmax" the MinMax mode. Any other text is split
// at its first comma: "40,400" gives centre 40 and width 400, while "40", "40,0" and "40,-5" fail.
// "1,2,3" also fails, because "2,3" is not a whole number.
bool ParseVoi(const std::string& text, CVoiChoice& voi) {
    if (text == "file") {
        voi = {};
        return true;
    }
    if (text == "minmax") {
        voi = {CVoiChoice::EMode::MinMax};
        return true;
    }
    const std::size_t comma = text.find(',');
    double centre = 0;
    double width = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), centre) ||
        !ParseNumber(text.substr(comma + 1), width) || width <= 0) {
        return false;
    }
    voi = CVoiChoice::Window(centre, width);
    return true;
}

// --series is accepted with every command and must be at least 1. The rest only go with save, so
// "info FILE --page 2" is an error. --page, --a and --b are not range-checked here; GoToPage
// judges the page later.
bool ParseOption(const std::string& name, const std::string& value, CExportRequest& request) {
    if (name == "--series") {
        return ParseNumber(value, request.series) && request.series >= 1;
    }
    if (request.command != CExportRequest::ECommand::Save) {
        return false;
    }
    if (name == "--page") {
        return ParseNumber(value, request.page);
    }
    if (name == "--voi") {
        return ParseVoi(value, request.voi);
    }
    if (name == "--option") {
        request.option = value;
        return true;
    }
    if (name == "--a") {
        return ParseNumber(value, request.a);
    }
    if (name == "--b") {
        return ParseNumber(value, request.b);
    }
    return false;
}

std::string Named(const CExportRequest& request, const std::string& reason) {
    return request.file + ": " + reason;
}

// The page number and the two settings travel as 16-bit values, as the viewer window sends them.
int AsShort(int value) {
    // Values outside the 16-bit range wrap modulo 65536: 70000 becomes 4464.
    return static_cast<std::int16_t>(value);
}

}  // namespace

bool ParseExportArguments(const std::vector<std::string>& arguments, CExportRequest& request,
                          std::string& error) {
    if (arguments.empty()) {
        error = "no command given";
        return false;
    }
    const std::string& command = arguments[0];
    // save takes FILE and OUT, info and pages only FILE, so options start at index 3 or 2. The
    // value is used only after the command word has been checked.
    const std::size_t fixed = command == "save" ? 3 : 2;
    if (command != "info" && command != "pages" && command != "save") {
        error = "unknown command \"" + command + "\"";
        return false;
    }
    if (arguments.size() < fixed) {
        error = "wrong number of arguments for \"" + command + "\"";
        return false;
    }
    request.command = command == "info"    ? CExportRequest::ECommand::Info
                      : command == "pages" ? CExportRequest::ECommand::Pages
                                           : CExportRequest::ECommand::Save;
    request.file = arguments[1];
    if (request.command == CExportRequest::ECommand::Save) {
        request.out = arguments[2];
    }
    // Options are read in pairs, and a repeated option overwrites the earlier value. A trailing
    // name without a value is reported alone.
    for (std::size_t i = fixed; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size() || !ParseOption(arguments[i], arguments[i + 1], request)) {
            error = "bad option \"" + arguments[i] +
                    (i + 1 < arguments.size() ? " " + arguments[i + 1] : "") + "\"";
            return false;
        }
    }
    return true;
}

// Backslash is escaped too, so a reader can tell a real tab (written \t) from a backslash followed
// by t (written \\t). Carriage returns and other control characters pass through unchanged.
std::string EscapeField(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// The value of the entry `name` of the file's own section (the first), empty when there is none.
std::string FileEntry(const CImageViewerControl& control, const std::string& name) {
    // Scans section 0 in order, and the first entry with that name wins.
    for (int entry = 0; entry < control.EntryCount(0); ++entry) {
        if (control.EntryName(0, entry) == name) {
            return control.EntryValue(0, entry);
        }
    }
    return std::string();
}

}  // namespace

int RunExport(const CExportRequest& request, std::ostream& out, std::string& error) {
    CImageViewerControl control;
    control.SetOpenOption(1);
    // The tool shows one page and ends: pages decoded ahead would only cost time.
    control.SetPrefetching(false);
    // No window waits: a folder's headers are read here rather than handed to a worker.
    control.SetBackgroundReading(false);
    // A failure to open or to finish reading counts as an input problem (status 2), not a control
    // failure.
    if (!control.OpenFile(request.file) || !control.FinishReading()) {
        error = Named(request, control.LastError());
        return kUsageOrInput;
    }
    // The command line counts series from 1 and ShowSeries from 0. For series 1 no call is made at
    // all.
    if (request.series != 1 && !control.ShowSeries(request.series - 1)) {
        error = Named(request, "there is no series " + std::to_string(request.series) + " (found " +
                                   std::to_string(control.SeriesCount()) + ")");
        return kUsageOrInput;
    }
    // Info and Pages return from inside the switch; only Save goes on below.
    switch (request.command) {
        case CExportRequest::ECommand::Pages:
            out << control.PageCount() << '\n';
            return kSuccess;
        case CExportRequest::ECommand::Info:
            for (int section = 0; section < control.SectionCount(); ++section) {
                const std::string name = EscapeField(control.SectionName(section));
                for (int entry = 0; entry < control.EntryCount(section); ++entry) {
                    // Each line holds section index, section name, entry index, entry name and
                    // value. The indices let a script keep entries apart even when names repeat.
                    out << section << '\t' << name << '\t' << entry << '\t'
                        << EscapeField(control.EntryName(section, entry)) << '\t'
                        << EscapeField(control.EntryValue(section, entry)) << '\n';
                }
            }
            return kSuccess;
        case CExportRequest::ECommand::Save:
            break;
    }
    // Problems from here on give kControlFailure (1), unlike the open and series errors above (2).
    if (control.PageCount() == 0) {
        // Why there is no image: the document's own words (no pixel data, a file cut short, ...).
        error = Named(request, "the file has no page to save: " + FileEntry(control, "Image"));
        return kControlFailure;
    }
    // The page itself is not checked here: GoToPage rejects pages out of range. The message quotes
    // the page as given, before truncation.
    if (!control.GoToPage(AsShort(request.page))) {
        error = Named(request, "there is no page " + std::to_string(request.page) + " (the file has " +
                                   std::to_string(control.PageCount()) + ")");
        return kControlFailure;
    }
    // The VOI is set only once the page has been chosen, and before saving.
    control.SetVoi(request.voi);
    // Only a return of 1 counts as saved; any other value is a failure with the control's last
    // error.
    if (control.SaveImage(request.out, request.option, AsShort(request.a), AsShort(request.b)) != 1) {
        error = Named(request, "cannot save " + request.out + ": " + control.LastError());
        return kControlFailure;
    }

    return kSuccess;
}
