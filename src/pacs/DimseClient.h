#pragma once

#include "pacs/PacsClient.h"

// C-ECHO, C-FIND (study root, study and series level) and C-GET over DCMTK's network module.
// Each call opens its own associations with our AE title and closes them again. A retrieval
// lists the series' instances and their classes (C-FIND at image level) and receives them as C-STORE
// sub-operations of C-GETs over several associations at once, each asking for its share of
// the instances by a list of UIDs; with one connection, one C-GET asks for the whole series.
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
    // Retrieves `instances` over several associations at once; the sink still sees them one at a
    // time on the calling thread.
    CPacsError RetrieveEach(const std::string& studyUid, const std::string& seriesUid,
                            const std::vector<std::string>& instances,
                            const std::vector<std::string>& sopClasses, const CInstanceSink& sink);

    CPacsServer m_server;
    CPacsOptions m_options;
};
