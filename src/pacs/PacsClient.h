#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pacs/PacsError.h"
#include "pacs/PacsQuery.h"
#include "pacs/PacsServer.h"

// How patient a client is and how much it may ask of the server at once.
struct CPacsOptions {
    // Milliseconds without progress after which a conversation is given up: connecting, waiting
    // for an answer, or waiting for the next bytes of one.
    int timeoutMs = 10000;
    // Transfers running at once when a series is retrieved.
    int connections = 4;
    // A PEM file of certificates that HTTPS servers may also be signed by, beside the system's
    // trusted authorities (a hospital's own authority, say). Checks are never switched off.
    std::string trustedCertificates;
};

// One retrieved instance: a whole DICOM file (preamble and meta information included), with its
// SOP Instance UID when the protocol told it.
struct CRetrievedInstance {
    QByteArray bytes;
    std::string sopInstanceUid;
};

// Receives instances as they arrive, possibly from several transfers but always on the calling
// thread, one at a time; false stops the retrieval (it then ends as cancelled).
using CInstanceSink = std::function<bool(CRetrievedInstance instance)>;

// A conversation with one server over one protocol. Calls block the calling thread until they
// end or time out, so a window runs them in a worker; a client is used by one thread at a time.
class IPacsClient {
public:
    virtual ~IPacsClient() = default;

    // Checks that the server answers (C-ECHO, or a QIDO-RS request for DICOMweb).
    virtual CPacsError Echo() = 0;
    virtual CPacsError FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) = 0;
    // The series of one study; only the modality of `query` applies at this level.
    virtual CPacsError FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                                  std::vector<CSeriesRecord>& series) = 0;
    // Retrieves every instance of a series into `sink`; `expected` learns the number of
    // instances as soon as it is known (it may stay -1).
    virtual CPacsError Retrieve(const std::string& studyUid, const std::string& seriesUid,
                                const CInstanceSink& sink,
                                const std::function<void(int expected)>& expected) = 0;
};

// The client for the server's protocol.
std::unique_ptr<IPacsClient> CreatePacsClient(const CPacsServer& server, const CPacsOptions& options);

// Studies, then their series, matching every field of `query`: one record per series, in the
// order the server gave them.
CPacsError FindSeriesOfStudies(IPacsClient& client, const CPacsQuery& query,
                               std::vector<CSeriesRecord>& series);
