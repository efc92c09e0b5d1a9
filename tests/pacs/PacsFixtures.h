#pragma once

#include <QByteArray>
#include <string>
#include <vector>

class COrthancServer;

// The synthetic archive the PACS tests load into Orthanc: three patients, four series.
struct CFixtureSeries {
    std::string patientName;
    std::string patientId;
    std::string studyUid;
    std::string studyDate;
    std::string accession;
    std::string seriesUid;
    std::string modality;
    std::string description;
    int slices = 0;
};

// The series of the archive; the first is the 40-slice CT.
const std::vector<CFixtureSeries>& FixtureArchive();

// The instances of `series` in upload order (shuffled): small single-frame images, slice k (in
// space, along +z, from 0) filled with the value 100 + k, instance numbers in reverse order of
// position so that neither arrival nor instance number gives the spatial order.
std::vector<QByteArray> FixtureInstances(const CFixtureSeries& series);

// The z position of slice k of a fixture series.
double FixtureSliceZ(int slice);

// One Orthanc for the whole test program, started and loaded with the archive on first use.
COrthancServer& FixtureOrthanc();
// Why it could not be started or loaded; empty when it runs.
const std::string& FixtureOrthancProblem();
