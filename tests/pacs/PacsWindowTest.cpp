// The window's side: the PACS dialog (servers, Echo, search, results, Open) and a retrieved
// series growing in the viewer control in spatial order while it arrives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>

#include "PacsFixtures.h"
#include "app/PacsDialog.h"
#include "app/PacsSeriesLoader.h"
#include "common/LocalHttpServer.h"
#include "common/OrthancServer.h"
#include "common/TempDir.h"
#include "viewer/ImageViewerControl.h"

namespace {

// Polls done() while Qt delivers events in slices of up to 20 ms, so queued work of the dialog or
// loader can progress between checks. It stops once done() holds or ms (default 20 s) has passed,
// and returns a last check so a condition met right at the deadline still counts.
template <typename Done>
bool WaitFor(Done done, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Each test gets its own settings and cache folders, so saved servers and cached series never
// carry over between tests.
class PacsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test talks to an
        // Orthanc that could not be started or loaded.
        if (!FixtureOrthancProblem().empty()) {
            GTEST_FAIL() << FixtureOrthancProblem();
        }
        // The settings and the cache of this test only.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_config.Path()));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(m_cache.Path()));
    }
    void TearDown() override { qunsetenv("XDG_CACHE_HOME"); }

    CTempDir m_config;
    CTempDir m_cache;
};

TEST_F(PacsWindowTest, TheDialogSearchesEchoesAndOpensOverEachSavedServer) {
    const COrthancServer& orthanc = FixtureOrthanc();
    const QString nobody = QStringLiteral("dicom://PACS@127.0.0.1:%1").arg(CLocalHttpServer::ClosedPort());
    // As the reads below show, the fifth field is the calling AE and the sixth a certificate file.
    // The third server points at a local port where nothing listens.
    WritePacsServers({{"Web", orthanc.WebRoot(), COrthancServer::User(), COrthancServer::Password(), {}, {}},
                      {"Dimse", orthanc.DimseAddress(), {}, {}, "VIEWER", {}},
                      {"Nobody", nobody, {}, {}, {}, "/nowhere/site-authority.pem"}});
    const std::vector<CPacsServerEntry> saved = ReadPacsServers();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].password, COrthancServer::Password());
    EXPECT_EQ(saved[1].callingAe, "VIEWER");
    EXPECT_EQ(saved[2].Options().trustedCertificates, "/nowhere/site-authority.pem");
    // The settings land under the redirected config folder. The file holds the Web password, so it
    // must not be readable by group or others.
    QFile settings(QString::fromStdString(m_config.File("vitrine/vitrine.conf")));
    EXPECT_EQ(settings.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    CPacsDialog dialog;
    ASSERT_EQ(dialog.Servers()->count(), 3);
    for (int i = 0; i < dialog.Servers()->count(); ++i) {
        EXPECT_FALSE(dialog.Servers()->itemText(i).contains(COrthancServer::Password()));
    }
    // The same checks run against the Web entry (0) and the DIMSE entry (1). Echo and Search
    // finish in the background, so the test waits for the busy flag to clear before reading Status
    // or Results.
    for (const int server : {0, 1}) {
        dialog.Servers()->setCurrentIndex(server);
        dialog.Echo();
        ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
        EXPECT_TRUE(dialog.Status()->text().contains("answers")) << dialog.Status()->text().toStdString();
        // DOE* is a wildcard that matches three rows. Row order is not relied on, hence the search
        // for the Chest description.
        dialog.PatientName()->setText("DOE*");
        dialog.Search();
        ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
        ASSERT_EQ(dialog.Results()->rowCount(), 3) << dialog.Status()->text().toStdString();
        int chest = -1;
        for (int row = 0; row < 3; ++row) {
            if (dialog.Results()->item(row, 3)->text() == "Chest") {
                chest = row;
            }
        }
        ASSERT_GE(chest, 0);
        // Column 1 shows the study date with dashes, column 2 the modality and column 5 the slice
        // count.
        EXPECT_EQ(dialog.Results()->item(chest, 0)->text(), "DOE, JOHN");
        EXPECT_EQ(dialog.Results()->item(chest, 1)->text(), "2020-01-15");
        EXPECT_EQ(dialog.Results()->item(chest, 2)->text(), "CT");
        EXPECT_EQ(dialog.Results()->item(chest, 5)->text(), "40");
        dialog.Results()->selectRow(chest);
    }
    // A refused connection reports "refused" and leaves an empty table, even though the previous
    // search had filled it.
    dialog.Servers()->setCurrentIndex(2);
    dialog.Search();
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    EXPECT_TRUE(dialog.Status()->text().contains("refused")) << dialog.Status()->text().toStdString();
    EXPECT_EQ(dialog.Results()->rowCount(), 0);

    // Back on the DIMSE entry, OpenSelected accepts the dialog and hands over the selected series
    // together with its server entry, calling AE included.
    dialog.Servers()->setCurrentIndex(1);
    dialog.Search();
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsBusy(); }));
    for (int row = 0; row < dialog.Results()->rowCount(); ++row) {
        if (dialog.Results()->item(row, 3)->text() == "Chest") {
            dialog.Results()->selectRow(row);
        }
    }
    dialog.OpenSelected();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.Chosen().has_value());
    EXPECT_EQ(dialog.Chosen()->seriesUid, FixtureArchive()[0].seriesUid);
    EXPECT_EQ(dialog.Chosen()->server.callingAe, "VIEWER");
}

// The value of the shown page's entry whose name holds `keyword`.
std::string ShownEntry(const CImageViewerControl& control, const std::string& keyword) {
    // Scans every section and entry of the shown page and returns the value of the first name
    // containing keyword, or an empty string when none does.
    for (int section = 0; section < control.SectionCount(); ++section) {
        for (int entry = 0; entry < control.EntryCount(section); ++entry) {
            if (control.EntryName(section, entry).find(keyword) != std::string::npos) {
                return control.EntryValue(section, entry);
            }
        }
    }
    return {};
}

TEST_F(PacsWindowTest, ARetrievedSeriesShowsAtOnceAndGrowsInSpatialOrder) {
    const CFixtureSeries& ct = FixtureArchive()[0];
    const COrthancServer& orthanc = FixtureOrthanc();
    for (const QString& address : {orthanc.DimseAddress(), orthanc.WebRootWithCredentials()}) {
        CPacsServer server;
        std::string error;
        ASSERT_TRUE(ParsePacsServer(address.toStdString(), server, error));
        CImageViewerControl control;
        CPacsSeriesLoader loader(control);
        int pagesAtFirstProgress = -1;
        // The page count at the first Progress signal shows whether pages reached the control
        // before Finished, so at least one means the series appeared while still arriving.
        QObject::connect(&loader, &CPacsSeriesLoader::Progress, [&](int, int) {
            if (pagesAtFirstProgress < 0) {
                pagesAtFirstProgress = control.PageCount();
            }
        });
        QSignalSpy finished(&loader, &CPacsSeriesLoader::Finished);
        loader.Start({server, ct.studyUid, ct.seriesUid}, {});
        ASSERT_TRUE(WaitFor([&] { return finished.count() > 0; })) << address.toStdString();
        EXPECT_TRUE(finished.at(0).at(0).toString().isEmpty())
            << finished.at(0).at(0).toString().toStdString();
        EXPECT_GE(pagesAtFirstProgress, 1) << "the series showed before it was complete";
        ASSERT_EQ(control.PageCount(), ct.slices);
        // GoToPage is 1-based. The fixture uploads slices shuffled with instance numbers reversed,
        // so instance 40 on page 1 down to instance 1 on page 40 holds only if the loader orders
        // slices by position.
        for (int page = 0; page < ct.slices; ++page) {
            ASSERT_TRUE(control.GoToPage(page + 1));
            // Slice k lies at FixtureSliceZ(k) and carries instance number slices - k.
            EXPECT_EQ(ShownEntry(control, "InstanceNumber"), std::to_string(ct.slices - page))
                << address.toStdString() << " page " << page + 1;
        }
    }
}

}  // namespace
