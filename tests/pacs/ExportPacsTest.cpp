// vitrine-export with servers: query lines, series by location, and one-line failures in time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>

#include "PacsFixtures.h"
#include "common/LocalHttpServer.h"
#include "common/OrthancServer.h"
#include "common/TempDir.h"

namespace {

// Result of one run of the export tool: its exit code, or -1 when it did not exit normally, both
// output streams and the wall time in ms.
struct CRun {
    int status = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

class ExportPacsTest : public ::testing::Test {
protected:
    // The shared fixture server is started once for all tests; when that failed, every test fails
    // with its reason instead of timing out against it.
    void SetUp() override {
        if (!FixtureOrthancProblem().empty()) {
            GTEST_FAIL() << FixtureOrthancProblem();
        }
    }

    CRun Export(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tool's cache goes into this test's temporary folder, so runs share nothing with each
        // other or with the user's cache.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(m_cache.Path()));
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(EXPORT_TOOL, arguments);
        // Waits at most 60 s, so a hung tool cannot stall the suite.
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError()), clock.elapsed()};
    }

    static QStringList Servers() {
        // The same archive is reached once over the web API and once over DIMSE, and every test
        // below must pass on both.
        return {FixtureOrthanc().WebRootWithCredentials(), FixtureOrthanc().DimseAddress()};
    }

    CTempDir m_cache;
};

TEST_F(ExportPacsTest, QueryWritesOneTabSeparatedLinePerSeries) {
    const CFixtureSeries& chest = FixtureArchive()[0];
    const CFixtureSeries& head = FixtureArchive()[2];
    for (const QString& server : Servers()) {
        const CRun run =
            Export({"query", server, "--patient", "DOE*", "--modality", "CT", "--date", "20200101-20211231"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // The lines are sorted because the servers may list series in any order; the study UIDs
        // sort chest first.
        QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        lines.sort();
        ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
        // The last field is the chest's 40 images, the same count the "pages" command prints for
        // it in the next test.
        EXPECT_EQ(lines[0].toStdString(),
                  chest.studyUid + "\t" + chest.seriesUid + "\tDOE^JOHN\t20200115\tCT\tChest\t40");
        EXPECT_EQ(lines[1].toStdString(),
                  head.studyUid + "\t" + head.seriesUid + "\tDOE^JANE\t20210610\tCT\tHead\t2");
        const CRun byId = Export({"query", server, "--id", "PID-003", "--accession", "ACC-300"});
        // Patient id and accession number together narrow the result to a single series.
        EXPECT_EQ(byId.out.count('\n'), 1) << byId.out.toStdString();
    }
}

TEST_F(ExportPacsTest, SeriesLocationsOpenAsTheirSeries) {
    const CFixtureSeries& chest = FixtureArchive()[0];
    const QString study = QString::fromStdString(chest.studyUid);
    const QString series = QString::fromStdString(chest.seriesUid);
    // The web location is a study/series path under the web root; the DIMSE location adds the two
    // UIDs as path segments.
    const QStringList locations{
        FixtureOrthanc().WebRootWithCredentials() + "/studies/" + study + "/series/" + series,
        FixtureOrthanc().DimseAddress() + "/" + study + "/" + series,
    };
    for (const QString& location : locations) {
        const CRun pages = Export({"pages", location});
        EXPECT_EQ(pages.status, 0) << pages.err.toStdString();
        EXPECT_EQ(pages.out, "40\n") << location.toStdString();
        // The 5-second timeout is passed to show that "info" takes the option.
        const CRun info = Export({"info", location, "--timeout", "5"});
        EXPECT_EQ(info.status, 0) << info.err.toStdString();
        EXPECT_TRUE(info.out.contains("DOE^JOHN")) << location.toStdString();
    }
}

TEST_F(ExportPacsTest, AFailingServerEndsWithOneLineWithinTheTimeout) {
    const quint16 closed = CLocalHttpServer::ClosedPort();
    // The connection is completed by the kernel without the program ever accepting it, so clients
    // hang until their own timeout.
    QTcpServer silent;  // accepts (in the kernel's backlog) and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString silentPort = QString::number(silent.serverPort());
    struct CCase {
        QStringList arguments;
        const char* cause;
    };
    const std::vector<CCase> cases{
        {{"query", QStringLiteral("http://127.0.0.1:%1/dicom-web").arg(closed)}, "refused"},
        {{"query", QStringLiteral("dicom://PACS@127.0.0.1:%1").arg(closed)}, "refused"},
        {{"pages", QStringLiteral("http://127.0.0.1:%1/dicom-web/studies/1.2/series/3.4").arg(closed)},
         "refused"},
        {{"query", "http://127.0.0.1:" + silentPort + "/dicom-web", "--timeout", "1"}, "no answer"},
        {{"query", "dicom://PACS@127.0.0.1:" + silentPort, "--timeout", "1"}, "no answer"},
        {{"info", "dicom://PACS@127.0.0.1:" + silentPort + "/1.2/3.4", "--timeout", "1"}, "no answer"},
        {{"query", FixtureOrthanc().WebRoot()}, "credentials"},
    };
    for (const CCase& c : cases) {
        const CRun run = Export(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        // Exit code 2, exactly one line on standard error naming the host and the cause, and
        // nothing on standard output.
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_EQ(run.err.count('\n'), 1) << name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("127.0.0.1")) << name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.cause)) << name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << name;
        EXPECT_LT(run.ms, 4000) << name;
    }
}

TEST_F(ExportPacsTest, BadServerOptionsAreUsageErrors) {
    // Cases: no server, an unsupported scheme, a zero timeout, a date that is no date range, and a
    // DIMSE location without the title@ part the working addresses carry.
    for (const QStringList& arguments : {QStringList{"query"}, QStringList{"query", "ftp://x"},
                                         QStringList{"query", "http://h/r", "--timeout", "0"},
                                         QStringList{"query", "http://h/r", "--date", "yesterday"},
                                         QStringList{"pages", "dicom://h:1/1.2/3.4"}}) {
        const CRun run = Export(arguments);
        // These are rejected before any connection, with the same exit code 2 and single line as a
        // failing server.
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

}  // namespace
