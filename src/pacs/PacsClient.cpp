// The client for a server's protocol, and the two-level search both protocols share.
#include "PacsClient.h"

#include "pacs/DicomWebClient.h"
#include "pacs/DimseClient.h"

std::unique_ptr<IPacsClient> CreatePacsClient(const CPacsServer& server, const CPacsOptions& options) {
    // Any protocol other than DIMSE gets the DICOMweb client.
    if (server.protocol == CPacsServer::EProtocol::Dimse) {
        return std::make_unique<CDimseClient>(server, options);
    }
    return std::make_unique<CDicomWebClient>(server, options);
}

CPacsError FindSeriesOfStudies(IPacsClient& client, const CPacsQuery& query,
                               std::vector<CSeriesRecord>& series) {
    std::vector<CStudyRecord> studies;
    if (CPacsError error = client.FindStudies(query, studies)) {
        return error;
    }
    for (const CStudyRecord& study : studies) {
        // Each study's series are appended to `series`; the first error ends the loop, leaving the
        // records of the studies searched before it.
        if (CPacsError error = client.FindSeries(study, query, series)) {
            return error;
        }
    }
    return {};
}
