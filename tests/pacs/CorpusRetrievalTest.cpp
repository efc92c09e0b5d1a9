// Files of python3-pydicom's test corpus through a real Orthanc: each transfer syntax comes back
// as it was stored, over every route, and decodes to the same pixels as the file itself.
#include <gtest/gtest.h>

#include <QFile>

#include "common/OrthancServer.h"
#include "common/TempDir.h"
#include "dicom/DicomParser.h"
#include "pacs/SeriesFetch.h"
#include "viewer/ImageDocument.h"

namespace {

// One corpus file, named relative to the corpus test folder, with the transfer syntax it is stored
// in and the one expected back over DIMSE.
struct CCorpusFile {
    const char* name;
    const char* transferSyntax;
    // Over DIMSE, where the data set is written into a file again on arrival.
    const char* dimseTransferSyntax;
};

// One series each, in explicit little endian, JPEG 2000, RLE and deflate (which DIMSE brings
// inflated).
constexpr CCorpusFile kFiles[] = {
    {"CT_small.dcm", "1.2.840.10008.1.2.1", "1.2.840.10008.1.2.1"},
    {"JPEG2000.dcm", "1.2.840.10008.1.2.4.91", "1.2.840.10008.1.2.4.91"},
    {"SC_rgb_rle.dcm", "1.2.840.10008.1.2.5", "1.2.840.10008.1.2.5"},
    {"image_dfl.dcm", "1.2.840.10008.1.2.1.99", "1.2.840.10008.1.2.1"},
};

struct CUids {
    std::string study;
    std::string series;
    std::string transferSyntax;
};

// On a parse failure `uids` is left as it was and false is returned; on success the first tag
// fills the study UID and the second the series UID.
bool ReadUids(const QByteArray& bytes, CUids& uids) {
    CDicomFile file;
    std::string error;
    if (!ParseDicom({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size())},
                    file, error)) {
        return false;
    }
    uids = {file.dataSet.Text({0x0020, 0x000D}), file.dataSet.Text({0x0020, 0x000E}), file.transferSyntax};
    return true;
}

// Any failure leaves the default frame, which the test catches by requiring a positive width for
// the reference frame.
CFrame FirstFrame(const std::string& path) {
    std::string error;
    CFrame frame;
    const std::unique_ptr<CImageDocument> document = OpenImageDocument(path, error);
    if (document) {
        document->DecodePage(0, frame, error);
    }
    return frame;
}

TEST(CorpusRetrievalTest, EachTransferSyntaxComesBackAsStoredOverEveryRoute) {
    COrthancServer orthanc;
    std::string problem;
    // One private server serves every file and route; each file's upload adds one series to it.
    ASSERT_TRUE(orthanc.Start(problem)) << problem;
    struct CRoute {
        QString address;
        int connections;
    };
    // Each protocol is tried with one connection and with four, so the parallel fetch is checked
    // with the same data.
    const CRoute routes[] = {{orthanc.WebRootWithCredentials(), 1},
                             {orthanc.WebRootWithCredentials(), 4},
                             {orthanc.DimseAddress(), 1},
                             {orthanc.DimseAddress(), 4}};
    for (const CCorpusFile& corpus : kFiles) {
        const std::string original = std::string(PYDICOM_DATA) + "/test_files/" + corpus.name;
        QFile file(QString::fromStdString(original));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << original;
        const QByteArray bytes = file.readAll();
        CUids uids;
        ASSERT_TRUE(ReadUids(bytes, uids)) << corpus.name;
        // Confirms the corpus file really has the transfer syntax the table claims before anything
        // is sent.
        ASSERT_EQ(uids.transferSyntax, corpus.transferSyntax) << corpus.name;
        ASSERT_TRUE(orthanc.Upload(bytes, problem)) << corpus.name << ": " << problem;
        // The file read straight from disk is the reference every route must decode to.
        const CFrame expected = FirstFrame(original);
        ASSERT_GT(expected.width, 0) << corpus.name;
        for (const CRoute& route : routes) {
            CSeriesLocation location;
            std::string error;
            ASSERT_TRUE(ParsePacsServer(route.address.toStdString(), location.server, error));
            location.studyUid = uids.study;
            location.seriesUid = uids.series;
            CPacsOptions options;
            options.connections = route.connections;
            // A fresh cache folder per route, so one route cannot be served from another's
            // download.
            CTempDir folder;
            CSeriesCache cache(folder.Path());
            CFetchedSeries fetched;
            const std::string name = std::string(corpus.name) + " " + route.address.toStdString() + " x" +
                                     std::to_string(route.connections);
            const CPacsError failure = FetchSeries(location, options, cache, nullptr, fetched);
            ASSERT_FALSE(failure) << name << ": " << failure.text;
            // Each corpus series has exactly one instance, so exactly one file must arrive.
            ASSERT_EQ(fetched.files.size(), 1u) << name;
            QFile retrieved(QString::fromStdString(fetched.files[0]));
            ASSERT_TRUE(retrieved.open(QIODevice::ReadOnly));
            CUids got;
            ASSERT_TRUE(ReadUids(retrieved.readAll(), got)) << name;
            // Addresses starting with "dicom" take the DIMSE expectation, where the data set is
            // rewritten on arrival; web routes must return the stored syntax unchanged.
            EXPECT_EQ(got.transferSyntax,
                      route.address.startsWith("dicom") ? corpus.dimseTransferSyntax : corpus.transferSyntax)
                << name;
            const CFrame frame = FirstFrame(fetched.files[0]);
            EXPECT_EQ(frame.width, expected.width) << name;
            EXPECT_EQ(frame.height, expected.height) << name;
            // Pixel samples must match exactly, not only the dimensions.
            EXPECT_TRUE(frame.samples == expected.samples) << name;
        }
    }
}

}  // namespace
