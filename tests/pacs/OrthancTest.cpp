// The PACS client against a real Orthanc (DICOMweb and DIMSE), and against servers that fail.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <set>

#include "PacsFixtures.h"
#include "common/LocalHttpServer.h"
#include "common/OrthancServer.h"
#include "common/TempDir.h"
#include "dicom/DicomParser.h"
#include "pacs/PacsClient.h"
#include "pacs/SeriesFetch.h"

namespace {

using ECode = CPacsError::ECode;

CPacsServer Server(const QString& address) {
    CPacsServer server;
    std::string error;
    EXPECT_TRUE(ParsePacsServer(address.toStdString(), server, error)) << error;
    return server;
}

// The archive's server over each protocol, with the right credentials.
std::vector<CPacsServer> BothProtocols() {
    const COrthancServer& orthanc = FixtureOrthanc();
    return {Server(orthanc.WebRootWithCredentials()), Server(orthanc.DimseAddress())};
}

CSeriesLocation Location(const CPacsServer& server, const CFixtureSeries& series) {
    return {server, series.studyUid, series.seriesUid};
}

// Short enough to keep the failure tests quick, long enough for a TLS handshake or an answer of a
// server on a machine busy with a sanitized build.
CPacsOptions Quick(int connections = 4, int timeoutMs = 5000) {
    CPacsOptions options;
    options.timeoutMs = timeoutMs;
    options.connections = connections;
    return options;
}

// What a retrieved file says about itself.
struct CInstanceFacts {
    std::string sopUid;
    std::string seriesUid;
    int firstPixel = -1;
};

CInstanceFacts Facts(const std::string& path) {
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    CDicomFile dicom;
    std::string error;
    CInstanceFacts facts;
    if (!ParseDicom({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size())},
                    dicom, error)) {
        return facts;
    }
    facts.sopUid = dicom.dataSet.Text({0x0008, 0x0018});
    facts.seriesUid = dicom.dataSet.Text({0x0020, 0x000E});
    const CDicomElement* pixels = dicom.dataSet.Find({0x7FE0, 0x0010});
    if (pixels && pixels->value.size >= 2) {
        facts.firstPixel = ReadU16(pixels->value.data, false);
    }
    return facts;
}

class OrthancTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FixtureOrthancProblem().empty()) {
            GTEST_FAIL() << FixtureOrthancProblem();
        }
    }
};

TEST_F(OrthancTest, EachFilterFindsItsSeriesOverBothProtocols) {
    const std::vector<CFixtureSeries>& archive = FixtureArchive();
    const auto uids = [&archive](std::initializer_list<int> indices) {
        std::set<std::string> set;
        for (const int index : indices) {
            set.insert(archive[static_cast<std::size_t>(index)].seriesUid);
        }
        return set;
    };
    struct CCase {
        const char* name;
        CPacsQuery query;
        std::set<std::string> expected;
    };
    const auto query = [](auto change) {
        CPacsQuery q;
        change(q);
        return q;
    };
    const std::vector<CCase> cases{
        {"everything", {}, uids({0, 1, 2, 3})},
        {"name with *", query([](CPacsQuery& q) { q.patientName = "DOE*"; }), uids({0, 1, 2})},
        {"name with ?", query([](CPacsQuery& q) { q.patientName = "DOE^J?HN"; }), uids({0})},
        {"patient id", query([](CPacsQuery& q) { q.patientId = "PID-003"; }), uids({3})},
        {"date range", query([](CPacsQuery& q) { ParseDateRange("20210101-20211231", q); }), uids({1, 2})},
        {"date from", query([](CPacsQuery& q) { ParseDateRange("20220101-", q); }), uids({3})},
        {"date until", query([](CPacsQuery& q) { ParseDateRange("-20200131", q); }), uids({0})},
        {"modality", query([](CPacsQuery& q) { q.modality = "MR"; }), uids({1, 3})},
        {"accession", query([](CPacsQuery& q) { q.accessionNumber = "ACC-200"; }), uids({1, 2})},
        {"two filters", query([](CPacsQuery& q) {
             q.patientName = "DOE*";
             q.modality = "CT";
         }),
         uids({0, 2})},
        {"no match", query([](CPacsQuery& q) { q.patientId = "NOBODY"; }), {}},
    };
    for (const CPacsServer& server : BothProtocols()) {
        const std::unique_ptr<IPacsClient> client = CreatePacsClient(server, Quick());
        for (const CCase& c : cases) {
            std::vector<CSeriesRecord> found;
            const CPacsError error = FindSeriesOfStudies(*client, c.query, found);
            ASSERT_FALSE(error) << server.Display() << " " << c.name << ": " << error.text;
            std::set<std::string> got;
            for (const CSeriesRecord& record : found) {
                got.insert(record.seriesUid);
            }
            EXPECT_EQ(got, c.expected) << server.Display() << " " << c.name;
        }
        // The records carry what the results table shows.
        std::vector<CSeriesRecord> found;
        ASSERT_FALSE(
            FindSeriesOfStudies(*client, query([](CPacsQuery& q) { q.patientId = "PID-001"; }), found));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].study.patientName, "DOE^JOHN") << server.Display();
        EXPECT_EQ(found[0].study.studyDate, "20200115");
        EXPECT_EQ(found[0].modality, "CT");
        EXPECT_EQ(found[0].description, "Chest");
        EXPECT_EQ(found[0].instances, 40) << server.Display();
    }
}

TEST_F(OrthancTest, EchoAnswersAndWrongCredentialsAreRefused) {
    for (const CPacsServer& server : BothProtocols()) {
        EXPECT_FALSE(CreatePacsClient(server, Quick())->Echo()) << server.Display();
    }
    CPacsServer wrong = BothProtocols()[0];
    wrong.password = "not-the-password";
    const CPacsError echo = CreatePacsClient(wrong, Quick())->Echo();
    EXPECT_EQ(echo.code, ECode::Unauthorized) << echo.text;
    EXPECT_EQ(echo.text.find("not-the-password"), std::string::npos);
    std::vector<CSeriesRecord> found;
    EXPECT_EQ(FindSeriesOfStudies(*CreatePacsClient(wrong, Quick()), {}, found).code, ECode::Unauthorized);
    wrong.password.clear();
    wrong.user.clear();
    wrong.token = "a-bearer-token-orthanc-does-not-know";
    EXPECT_EQ(CreatePacsClient(wrong, Quick())->Echo().code, ECode::Unauthorized);
}

TEST_F(OrthancTest, TheFortySliceSeriesArrivesWholeOverEveryRoute) {
    const CFixtureSeries& ct = FixtureArchive()[0];
    struct CRoute {
        CPacsServer server;
        int connections;
    };
    const std::vector<CPacsServer> servers = BothProtocols();
    for (const CRoute& route :
         {CRoute{servers[0], 1}, CRoute{servers[0], 4}, CRoute{servers[1], 1}, CRoute{servers[1], 4}}) {
        CTempDir folder;
        CSeriesCache cache(folder.Path());
        CFetchedSeries fetched;
        int lastExpected = -2;
        const CPacsError error = FetchSeries(
            Location(route.server, ct), Quick(route.connections), cache,
            [&](const std::string&, int, int expected) {
                lastExpected = expected;
                return true;
            },
            fetched);
        const std::string name = route.server.Display() + " x" + std::to_string(route.connections);
        ASSERT_FALSE(error) << name << ": " << error.text;
        EXPECT_FALSE(fetched.fromCache);
        EXPECT_EQ(lastExpected, 40) << name;
        ASSERT_EQ(fetched.files.size(), 40u) << name;
        std::set<std::string> sops;
        std::set<int> values;
        for (const std::string& path : fetched.files) {
            const CInstanceFacts facts = Facts(path);
            EXPECT_EQ(facts.seriesUid, ct.seriesUid) << path;
            sops.insert(facts.sopUid);
            values.insert(facts.firstPixel);
        }
        EXPECT_EQ(sops.size(), 40u) << name;
        EXPECT_EQ(values.size(), 40u) << name;
        EXPECT_EQ(*values.begin(), 100);
        EXPECT_EQ(*values.rbegin(), 139);
        EXPECT_TRUE(cache.IsComplete(CSeriesCache::Key(route.server.Identity(), ct.studyUid, ct.seriesUid)));
    }
}

TEST_F(OrthancTest, AnUnknownSeriesIsNotFound) {
    for (const CPacsServer& server : BothProtocols()) {
        CTempDir folder;
        CSeriesCache cache(folder.Path());
        CFetchedSeries fetched;
        const CPacsError error =
            FetchSeries({server, "1.2.3.999", "1.2.3.999.1"}, Quick(), cache, nullptr, fetched);
        EXPECT_TRUE(error.code == ECode::NotFound) << server.Display() << ": " << error.text;
        EXPECT_TRUE(fetched.files.empty());
    }
}

// A second Orthanc of its own: stopping it proves that the second open asks nobody.
TEST(OrthancCacheTest, ASecondOpenReadsOnlyTheCache) {
    COrthancServer orthanc;
    std::string problem;
    ASSERT_TRUE(orthanc.Start(problem)) << problem;
    const CFixtureSeries& series = FixtureArchive()[1];
    for (const QByteArray& instance : FixtureInstances(series)) {
        ASSERT_TRUE(orthanc.Upload(instance, problem)) << problem;
    }
    CTempDir folder;
    for (const QString& address : {orthanc.WebRootWithCredentials(), orthanc.DimseAddress()}) {
        CSeriesCache cache(folder.Path());
        const CSeriesLocation location = Location(Server(address), series);
        CFetchedSeries first;
        ASSERT_FALSE(FetchSeries(location, Quick(), cache, nullptr, first));
        EXPECT_FALSE(first.fromCache);
        EXPECT_EQ(first.files.size(), 3u);
    }
    orthanc.Stop();
    for (const QString& address : {orthanc.WebRootWithCredentials(), orthanc.DimseAddress()}) {
        CSeriesCache cache(folder.Path());
        CFetchedSeries second;
        int seen = 0;
        const CPacsError error = FetchSeries(
            Location(Server(address), series), Quick(), cache,
            [&seen](const std::string&, int, int) { return ++seen, true; }, second);
        ASSERT_FALSE(error) << error.text;
        EXPECT_TRUE(second.fromCache);
        EXPECT_EQ(second.files.size(), 3u);
        EXPECT_EQ(seen, 3);
    }
}

// A self-signed certificate for 127.0.0.1, key included, made by openssl.
bool MakeCertificate(const QString& pem) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", pem + ".key", "-out", pem + ".crt"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        return false;
    }
    QFile key(pem + ".key");
    QFile certificate(pem + ".crt");
    QFile both(pem);
    return key.open(QIODevice::ReadOnly) && certificate.open(QIODevice::ReadOnly) &&
           both.open(QIODevice::WriteOnly) && both.write(certificate.readAll() + key.readAll()) > 0;
}

TEST(PacsTlsTest, HttpsChecksCertificates) {
    CTempDir folder;
    const QString pem = QString::fromStdString(folder.File("server.pem"));
    ASSERT_TRUE(MakeCertificate(pem));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(pem + ".crt").value(0));
    QFile keyFile(pem + ".key");
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    CLocalHttpServer web(tls);
    web.Serve("/dicom-web/studies", {200, "application/dicom+json", "[]", true});
    const CPacsServer server = Server(QStringLiteral("https://%1/dicom-web").arg(web.Host()));
    // Signed by nobody the system trusts: refused.
    const CPacsError untrusted = CreatePacsClient(server, Quick())->Echo();
    EXPECT_EQ(untrusted.code, ECode::Refused) << untrusted.text;
    EXPECT_NE(untrusted.text.find("secure connection"), std::string::npos) << untrusted.text;
    EXPECT_TRUE(web.Requests().isEmpty());
    // Trusted as the site's own authority: answers.
    CPacsOptions trusting = Quick();
    trusting.trustedCertificates = (pem + ".crt").toStdString();
    const CPacsError trusted = CreatePacsClient(server, trusting)->Echo();
    EXPECT_FALSE(trusted) << trusted.text;
    EXPECT_EQ(web.Requests().size(), 1);
}

TEST(PacsFailureTest, ARefusedPortFailsAtOnceNamingTheServer) {
    const quint16 port = CLocalHttpServer::ClosedPort();
    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1/dicom-web").arg(port),
                                   QStringLiteral("dicom://PACS@127.0.0.1:%1").arg(port)}) {
        QElapsedTimer clock;
        clock.start();
        // A timeout far beyond the bound below: a refusal must not wait for it.
        const CPacsError error = CreatePacsClient(Server(address), Quick(4, 60000))->Echo();
        EXPECT_EQ(error.code, ECode::Refused) << error.text;
        EXPECT_NE(error.text.find(std::to_string(port)), std::string::npos) << error.text;
        EXPECT_LT(clock.elapsed(), 30000);
    }
}

TEST(PacsFailureTest, AServerThatNeverAnswersTimesOut) {
    CLocalHttpServer web;
    web.Serve("/dicom-web/studies", {200, "application/dicom+json", "[]", false});
    // Accepts connections (the kernel does, from its backlog) and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    for (const QString& address : {QStringLiteral("http://%1/dicom-web").arg(web.Host()),
                                   QStringLiteral("dicom://PACS@127.0.0.1:%1").arg(silent.serverPort())}) {
        QElapsedTimer clock;
        clock.start();
        const CPacsError error = CreatePacsClient(Server(address), Quick(4, 1000))->Echo();
        EXPECT_EQ(error.code, ECode::Timeout) << address.toStdString() << ": " << error.text;
        // Ends at its timeout rather than waiting on; the margin is for a busy machine.
        EXPECT_LT(clock.elapsed(), 15000);
    }
}

QByteArray Part(const QByteArray& dicom) {
    return "--BOUNDARY\r\nContent-Type: application/dicom\r\n\r\n" + dicom + "\r\n";
}

TEST(PacsFailureTest, ACutOrGarbledWadoAnswerCachesNoPartialInstance) {
    const CFixtureSeries& series = FixtureArchive()[1];
    const std::vector<QByteArray> instances = FixtureInstances(series);
    const QByteArray seriesPath =
        QByteArray::fromStdString("/dicom-web/studies/" + series.studyUid + "/series/" + series.seriesUid);
    QByteArray listing = "[";
    for (int i = 1; i <= series.slices; ++i) {
        listing += (i > 1 ? "," : "") + QByteArray("{\"00080018\":{\"vr\":\"UI\",\"Value\":[\"") +
                   QByteArray::fromStdString(series.seriesUid) + "." + QByteArray::number(i) + "\"]}}";
    }
    listing += "]";
    const QByteArray whole =
        Part(instances[0]) + Part(instances[1]) + Part(instances[2]) + "--BOUNDARY--\r\n";
    const QByteArray multipart = "multipart/related; type=\"application/dicom\"; boundary=BOUNDARY";
    struct CCase {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        ECode code;
        int wholeParts;  // before the cut
    };
    const CCase cases[] = {
        {"cut in the second instance", multipart, whole.left(whole.indexOf(instances[1]) + 500),
         ECode::Protocol, 1},
        {"cut before the closing delimiter", multipart, whole.left(whole.lastIndexOf("--BOUNDARY--")),
         ECode::Protocol, 2},
        {"a part that is not DICOM", multipart, Part(instances[0]) + Part("garbage") + "--BOUNDARY--\r\n",
         ECode::Protocol, 1},
        {"not multipart", "application/json", "{}", ECode::Protocol, 0},
    };
    for (const CCase& c : cases) {
        CLocalHttpServer web;
        web.Serve(seriesPath + "/instances", {200, "application/dicom+json", listing, true});
        web.Serve(seriesPath, {200, c.contentType, c.body, true});
        CTempDir folder;
        CSeriesCache cache(folder.Path());
        CFetchedSeries fetched;
        const CSeriesLocation location{Server(QStringLiteral("http://%1/dicom-web").arg(web.Host())),
                                       series.studyUid, series.seriesUid};
        const CPacsError error = FetchSeries(location, Quick(1), cache, nullptr, fetched);
        EXPECT_EQ(error.code, c.code) << c.name << ": " << error.text;
        const std::string key =
            CSeriesCache::Key(location.server.Identity(), series.studyUid, series.seriesUid);
        EXPECT_FALSE(cache.IsComplete(key)) << c.name;
        // Only whole instances are on disk: each file is one of those sent, byte for byte.
        const QStringList names =
            QDir(QString::fromStdString(cache.Folder(key))).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            QFile file(QString::fromStdString(cache.Folder(key)) + "/" + name);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            EXPECT_TRUE(bytes == instances[0] || bytes == instances[1])
                << c.name << ": " << name.toStdString();
        }
        EXPECT_LE(names.size(), c.wholeParts) << c.name;
    }
}

TEST(PacsParallelTest, DicomWebRetrievalAsksForSeveralInstancesAtOnce) {
    const CFixtureSeries& series = FixtureArchive()[0];
    const std::vector<QByteArray> instances = FixtureInstances(series);
    const QByteArray seriesPath =
        QByteArray::fromStdString("/dicom-web/studies/" + series.studyUid + "/series/" + series.seriesUid);
    constexpr int kConnections = 4;
    CLocalHttpServer web;
    QByteArray listing = "[";
    for (int i = 0; i < kConnections; ++i) {
        const QByteArray uid = QByteArray::fromStdString(series.seriesUid) + ".p" + QByteArray::number(i);
        listing +=
            (i > 0 ? "," : "") + QByteArray("{\"00080018\":{\"vr\":\"UI\",\"Value\":[\"") + uid + "\"]}}";
        web.Serve(seriesPath + "/instances/" + uid,
                  {200, "multipart/related; type=\"application/dicom\"; boundary=BOUNDARY",
                   Part(instances[static_cast<std::size_t>(i)]) + "--BOUNDARY--\r\n", true});
    }
    web.Serve(seriesPath + "/instances", {200, "application/dicom+json", listing + "]", true});
    // Answers come only once all four instances are asked for: one at a time would time out.
    web.HoldUntilWaiting(kConnections, seriesPath + "/instances/");
    CTempDir folder;
    CSeriesCache cache(folder.Path());
    CFetchedSeries fetched;
    const CSeriesLocation location{Server(QStringLiteral("http://%1/dicom-web").arg(web.Host())),
                                   series.studyUid, series.seriesUid};
    const CPacsError error = FetchSeries(location, Quick(kConnections), cache, nullptr, fetched);
    ASSERT_FALSE(error) << error.text;
    EXPECT_EQ(fetched.files.size(), static_cast<std::size_t>(kConnections));
}

TEST(PacsAuthenticationTest, CredentialsTravelInTheAuthorizationHeaderOnly) {
    CLocalHttpServer web;
    web.Serve("/dicom-web/studies", {200, "application/dicom+json", "[]", true});
    CPacsServer basic = Server(QStringLiteral("http://ann:pa55@%1/dicom-web").arg(web.Host()));
    CPacsServer bearer = Server(QStringLiteral("http://%1/dicom-web").arg(web.Host()));
    bearer.token = "tok3n";
    ASSERT_FALSE(CreatePacsClient(basic, Quick())->Echo());
    ASSERT_FALSE(CreatePacsClient(bearer, Quick())->Echo());
    ASSERT_EQ(web.Headers().size(), 2);
    EXPECT_TRUE(web.Headers()[0].contains("Authorization: Basic " + QByteArray("ann:pa55").toBase64()));
    EXPECT_TRUE(web.Headers()[1].contains("Authorization: Bearer tok3n"));
    for (const QString& request : web.Requests()) {
        EXPECT_FALSE(request.contains("pa55")) << request.toStdString();
    }
}

TEST(PacsFailureTest, AnAnswerThatIsNotJsonIsAProtocolError) {
    CLocalHttpServer web;
    web.Serve("/dicom-web/studies", {200, "application/dicom+json", "<html>hello</html>", true});
    std::vector<CSeriesRecord> found;
    const CPacsError error = FindSeriesOfStudies(
        *CreatePacsClient(Server(QStringLiteral("http://%1/dicom-web").arg(web.Host())), Quick()), {}, found);
    EXPECT_EQ(error.code, ECode::Protocol) << error.text;
    EXPECT_NE(error.text.find("JSON"), std::string::npos) << error.text;
}

}  // namespace
