/*
 * Turns the program's arguments into one action and answers the actions that need no window. Parse
 * walks the arguments once, collecting file names and the --no-popup flag, and returns at once on
 * --help or --version. AnswerCommandLine then prints help or the version on `out` with status 0,
 * or an error with the usage line on `err` with status 2. It returns nothing for a run, so the
 * caller goes on to open the window.
 */
#include "CommandLine.h"

#include <ostream>

namespace {

void Usage(const std::string& program, std::ostream& out) {
    out << "Usage: " << program << " [--no-popup] [FILE...]\n";
}

}  // namespace

CCommandLine CCommandLine::Parse(const std::vector<std::string>& arguments) {
    CCommandLine result;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Empty arguments, a lone "-" and everything after "--" count as files: {"-", "--",
        // "--help"} gives the files "-" and "--help".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            // Returns at once, even after an earlier error: {"--bogus", "--help"} gives Help,
            // since the loop goes on after an unknown option.
            return {EAction::Help, {}, {}};
        } else if (argument == "--version") {
            return {EAction::Version, {}, {}};
        } else if (argument == "--no-popup") {
            result.noPopup = true;
        } else if (result.action == EAction::Run) {
            result = {EAction::Error, {}, "unknown option " + argument};
        }
    }
    // Files are handed over only for a run, so an error result carries none.
    if (result.action == EAction::Run) {
        result.files = std::move(files);
    }
    return result;
}

std::optional<int> AnswerCommandLine(const CCommandLine& commandLine, const std::string& program,
                                     std::ostream& out, std::ostream& err) {
    switch (commandLine.action) {
        case CCommandLine::EAction::Run:
            return std::nullopt;
        case CCommandLine::EAction::Help:
            Usage(program, out);
            out << "Shows DICOM images and TIF images in a skinned window.\n\n"
                   "  FILE        a DICOM or TIF file to open at start; a folder or a DICOMDIR\n"
                   "              opens its series, and several files open as series\n"
                   "  --no-popup  no promotional popup at skin loads\n"
                   "  --help      show this help and exit\n"
                   "  --version   show the version and exit\n";
            return 0;
        case CCommandLine::EAction::Version:
            out << program << " " << VITRINE_VERSION << "\n";
            return 0;
        case CCommandLine::EAction::Error:
            err << program << ": " << commandLine.message << "\n";
            Usage(program, err);
            err << "Try '" << program << " --help' for more.\n";
            return 2;
    }
    // Reached only for a value outside the four enumerators.
    return 2;
}
