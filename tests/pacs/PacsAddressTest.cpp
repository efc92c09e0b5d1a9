// Server addresses, series locations, date ranges and the multipart reader, without a server.
#include <gtest/gtest.h>

#include "pacs/MultipartReader.h"
#include "pacs/PacsQuery.h"
#include "pacs/PacsServer.h"

namespace {

TEST(PacsServer, AddressesReadAsTheirProtocolAndShowWithoutPasswords) {
    struct CCase {
        const char* text;
        bool ok;
        CPacsServer::EProtocol protocol;
        const char* shown;
    };
    using P = CPacsServer::EProtocol;
    const CCase cases[] = {
        {"http://pacs.example:8042/dicom-web", true, P::DicomWeb, "http://pacs.example:8042/dicom-web"},
        {"https://pacs.example/dicom-web/", true, P::DicomWeb, "https://pacs.example/dicom-web"},
        {"https://ann:secret@pacs.example/wado", true, P::DicomWeb, "https://ann@pacs.example/wado"},
        {"dicom://ORTHANC@127.0.0.1:4242", true, P::Dimse, "dicom://ORTHANC@127.0.0.1:4242"},
        {"DICOM://PACS@host", true, P::Dimse, "dicom://PACS@host:104"},
        {"dicom://127.0.0.1:4242", false, P::Dimse, ""},  // no AE title
        {"dicom://A_TITLE_LONGER_THAN_16@host:104", false, P::Dimse, ""},
        {"ftp://host/x", false, P::DicomWeb, ""},
        {"just words", false, P::DicomWeb, ""},
    };
    for (const CCase& c : cases) {
        CPacsServer server;
        std::string error;
        EXPECT_EQ(ParsePacsServer(c.text, server, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(server.protocol, c.protocol) << c.text;
            EXPECT_EQ(server.Display(), c.shown) << c.text;
            EXPECT_EQ(server.Display().find("secret"), std::string::npos);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(PacsServer, SeriesLocationsSplitIntoServerStudyAndSeries) {
    CSeriesLocation location;
    std::string error;
    ASSERT_TRUE(
        ParseSeriesLocation("https://u:p@h:1/root/dicom-web/studies/1.2.3/series/4.5.6", location, error));
    EXPECT_EQ(location.server.webRoot.toString().toStdString(), "https://h:1/root/dicom-web");
    EXPECT_EQ(location.server.password, "p");
    EXPECT_EQ(location.studyUid, "1.2.3");
    EXPECT_EQ(location.seriesUid, "4.5.6");
    EXPECT_EQ(location.Display(), "https://u@h:1/root/dicom-web/studies/1.2.3/series/4.5.6");
    ASSERT_TRUE(ParseSeriesLocation("dicom://PACS@10.0.0.1:11112/1.2/3.4", location, error));
    EXPECT_EQ(location.server.calledAe, "PACS");
    EXPECT_EQ(location.server.port, 11112);
    EXPECT_EQ(location.studyUid, "1.2");
    EXPECT_EQ(location.seriesUid, "3.4");
    EXPECT_EQ(location.Display(), "dicom://PACS@10.0.0.1:11112/1.2/3.4");
    for (const char* bad : {"http://h/studies/1.2", "dicom://PACS@h:1/1.2", "http://h/studies/x/series/1",
                            "dicom://PACS@h:1/1.2/3.4/5.6"}) {
        EXPECT_FALSE(ParseSeriesLocation(bad, location, error)) << bad;
    }
}

TEST(PacsQuery, DateRangesTakeOpenEndsAndRefuseOtherText) {
    struct CCase {
        const char* text;
        bool ok;
        const char* range;
    };
    const CCase cases[] = {{"20200101-20201231", true, "20200101-20201231"},
                           {"20200101-", true, "20200101-"},
                           {"-20201231", true, "-20201231"},
                           {"20200101", true, "20200101"},
                           {"2020-01-01", false, ""},
                           {"-", false, ""},
                           {"2020010a-", false, ""}};
    for (const CCase& c : cases) {
        CPacsQuery query;
        EXPECT_EQ(ParseDateRange(c.text, query), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(query.DateRange(), c.range) << c.text;
        }
    }
}

QByteArray Body() {
    return "preamble\r\n--XYZ\r\nContent-Type: application/dicom\r\n\r\nfirst part\r\n--XYZ  \r\n"
           "Content-Type: application/dicom\r\n\r\nsecond\r\n--XY part\r\n--XYZ--\r\nepilogue";
}

TEST(MultipartReader, PartsComeOutWholeWhereverTheStreamIsSplit) {
    const QByteArray body = Body();
    for (qsizetype split = 0; split <= body.size(); ++split) {
        for (qsizetype second = split; second <= body.size(); second += 7) {
            std::vector<QByteArray> parts;
            CMultipartReader reader("XYZ", [&parts](QByteArray part) {
                parts.push_back(part);
                return true;
            });
            ASSERT_TRUE(reader.Feed(body.left(split)));
            ASSERT_TRUE(reader.Feed(body.mid(split, second - split)));
            ASSERT_TRUE(reader.Feed(body.mid(second)));
            ASSERT_TRUE(reader.IsComplete()) << split;
            ASSERT_EQ(parts.size(), 2u) << split;
            EXPECT_EQ(parts[0], "first part");
            EXPECT_EQ(parts[1], "second\r\n--XY part");
        }
    }
}

TEST(MultipartReader, ACutStreamIsIncompleteAndItsLastPartNeverComesOut) {
    const QByteArray body = Body();
    const qsizetype cut = body.indexOf("second") + 3;
    int parts = 0;
    CMultipartReader reader("XYZ", [&parts](QByteArray) {
        ++parts;
        return true;
    });
    ASSERT_TRUE(reader.Feed(body.left(cut)));
    EXPECT_FALSE(reader.IsComplete());
    EXPECT_EQ(parts, 1);
}

TEST(MultipartReader, BoundariesComeFromTheContentTypeAndGarbageFails) {
    EXPECT_EQ(CMultipartReader::Boundary("multipart/related; type=\"application/dicom\"; boundary=\"a b\""),
              "a b");
    EXPECT_EQ(CMultipartReader::Boundary("multipart/related;boundary=xyz"), "xyz");
    EXPECT_TRUE(CMultipartReader::Boundary("application/dicom+json").isEmpty());

    CMultipartReader refused("XYZ", [](QByteArray) { return false; });
    EXPECT_FALSE(refused.Feed(Body()));
    CMultipartReader garbage("XYZ", [](QByteArray) { return true; });
    EXPECT_FALSE(garbage.Feed("--XYZ and then words\r\n"));
}

}  // namespace
