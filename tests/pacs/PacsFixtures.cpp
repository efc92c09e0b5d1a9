// The synthetic archive of the PACS tests, written with the repository's DICOM writer.
#include "PacsFixtures.h"

#include <algorithm>
#include <random>

#include "common/OrthancServer.h"
#include "dicomgen/DicomWriter.h"

namespace {

constexpr int kSize = 16;
constexpr char kCtImage[] = "1.2.840.10008.5.1.4.1.1.2";
constexpr char kMrImage[] = "1.2.840.10008.5.1.4.1.1.4";
constexpr char kRoot[] = "1.2.826.0.1.3680043.10.1001.";

QByteArray Instance(const CFixtureSeries& series, int slice) {
    CDicomWriter writer;
    const std::string sop = series.seriesUid + "." + std::to_string(slice + 1);
    writer.Text(0x0008, 0x0016, "UI", series.modality == "MR" ? kMrImage : kCtImage)
        .Text(0x0008, 0x0018, "UI", sop)
        .Text(0x0008, 0x0020, "DA", series.studyDate)
        .Text(0x0008, 0x0050, "SH", series.accession)
        .Text(0x0008, 0x0060, "CS", series.modality)
        .Text(0x0008, 0x1030, "LO", "Study of " + series.patientName)
        .Text(0x0008, 0x103E, "LO", series.description)
        .Text(0x0010, 0x0010, "PN", series.patientName)
        .Text(0x0010, 0x0020, "LO", series.patientId)
        .Text(0x0020, 0x000D, "UI", series.studyUid)
        .Text(0x0020, 0x000E, "UI", series.seriesUid)
        .Text(0x0020, 0x0011, "IS", "1")
        .Text(0x0020, 0x0013, "IS", std::to_string(series.slices - slice))
        .Text(0x0020, 0x0032, "DS", "-8\\-8\\" + std::to_string(FixtureSliceZ(slice)))
        .Text(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0")
        .Text(0x0028, 0x0030, "DS", "1\\1");
    writer.Image(kSize, kSize, 1, 16, 16, false, "MONOCHROME2");
    writer.Words(0x7FE0, 0x0010, "OW",
                 std::vector<std::uint16_t>(kSize * kSize, static_cast<std::uint16_t>(100 + slice)));
    const std::vector<std::uint8_t> bytes = writer.Encode();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

CFixtureSeries Series(const char* patient, const char* id, int study, const char* date, const char* accession,
                      int series, const char* modality, const char* description, int slices) {
    return {patient,  id,          kRoot + std::to_string(study),
            date,     accession,   kRoot + std::to_string(study) + "." + std::to_string(series),
            modality, description, slices};
}

}  // namespace

const std::vector<CFixtureSeries>& FixtureArchive() {
    static const std::vector<CFixtureSeries> archive{
        Series("DOE^JOHN", "PID-001", 1, "20200115", "ACC-100", 1, "CT", "Chest", 40),
        Series("DOE^JANE", "PID-002", 2, "20210610", "ACC-200", 1, "MR", "Brain T1", 3),
        Series("DOE^JANE", "PID-002", 2, "20210610", "ACC-200", 2, "CT", "Head", 2),
        Series("SMITH^ANNA", "PID-003", 3, "20221201", "ACC-300", 1, "MR", "Knee", 2),
    };
    return archive;
}

double FixtureSliceZ(int slice) {
    return -50.0 + 2.5 * slice;
}

std::vector<QByteArray> FixtureInstances(const CFixtureSeries& series) {
    std::vector<int> order(static_cast<std::size_t>(series.slices));
    for (int i = 0; i < series.slices; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<QByteArray> instances;
    for (const int slice : order) {
        instances.push_back(Instance(series, slice));
    }
    return instances;
}

namespace {

struct COrthancArchive {
    COrthancArchive() {
        if (!server.Start(problem)) {
            return;
        }
        for (const CFixtureSeries& series : FixtureArchive()) {
            for (const QByteArray& instance : FixtureInstances(series)) {
                if (!server.Upload(instance, problem)) {
                    return;
                }
            }
        }
    }
    COrthancServer server;
    std::string problem;
};

COrthancArchive& Archive() {
    static COrthancArchive archive;
    return archive;
}

}  // namespace

COrthancServer& FixtureOrthanc() {
    return Archive().server;
}

const std::string& FixtureOrthancProblem() {
    return Archive().problem;
}
