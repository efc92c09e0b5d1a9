#pragma once

#include "pacs/PacsClient.h"

// C-ECHO, C-FIND (study root, study and series level) and C-GET over DCMTK's network module.
// Each call opens its own association with our AE title and closes it again. A retrieval
// receives the series' instances as C-STORE sub-operations on one association.
class CDimseClient : public IPacsClient {
public:
    CDimseClient(CPacsServer server, CPacsOptions options);

    CPacsError Echo() override;
    CPacsError FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) override;
    CPacsError FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                          std::vector<CSeriesRecord>& series) override;
    CPacsError Retrieve(const std::string& studyUid, const std::string& seriesUid, const CInstanceSink& sink,
                        const std::function<void(int expected)>& expected) override;

private:
    CPacsServer m_server;
    CPacsOptions m_options;
};
