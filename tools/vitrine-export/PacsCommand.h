#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "pacs/PacsClient.h"

extern const char kPacsUsage[];

// What vitrine-export takes for servers: the timeout (--timeout SECONDS, 10 by default), our
// AE title (--aet TITLE) and certificates to trust beside the system's (--ca PEM); credentials that should
// not show in a process list come from the environment (VITRINE_PACS_PASSWORD for a user named in the URL,
// VITRINE_PACS_TOKEN for a bearer token).
struct CPacsCommandOptions {
    CPacsOptions options;
    std::string callingAe;
};

// A query: `query SERVER [--patient P] [--id ID] [--date FROM-TO] [--modality M]
// [--accession A]` and the server options.
struct CQueryRequest {
    std::string server;
    CPacsQuery query;
    CPacsCommandOptions pacs;
};

// Takes --timeout, --aet and --ca (with their values) out of `arguments` wherever they are, leaving
// the rest for the command; false with a reason for a bad value.
bool TakePacsOptions(std::vector<std::string>& arguments, CPacsCommandOptions& options, std::string& error);

// Reads `query ...` (the command word first); false with a reason for a usage error.
bool ParseQueryArguments(const std::vector<std::string>& arguments, CQueryRequest& request,
                         std::string& error);

// Writes one line per matching series: study UID, series UID, patient name, study date,
// modality, series description, number of instances, separated by tabs. The exit status, with
// one line naming the server and the cause in `error` when it is not success.
int RunQuery(const CQueryRequest& request, std::ostream& out, std::string& error);

// When `file` is a series on a server (a DICOMweb series URL or dicom://AET@host:port/S/R),
// brings it into the cache and replaces `file` by the folder that holds it. The exit status.
int FetchSeriesForExport(std::string& file, const CPacsCommandOptions& options, std::string& error);
