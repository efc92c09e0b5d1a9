// Retrieval from a local Orthanc: a 200-slice 512 x 512 series (the length can be changed) over
// DIMSE C-GET and DICOMweb, each with one and four connections, into the viewer control as it is
// shown in the window. Reports, as medians of three runs: the time to the first slice shown, the
// time to the whole series, the same series retrieved by DCMTK's getscu into a folder (the
// ratio), and the peak memory of vitrine-export retrieving a series of a quarter of the length
// and of the full length (memory should not grow with the length).
//
// Usage: bench_pacs [--slices N] [--size N]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/PacsSeriesLoader.h"
#include "common/OrthancServer.h"
#include "dicomgen/SyntheticSeries.h"
#include "viewer/ImageViewerControl.h"

namespace {

// Each route and each getscu variant is timed this many times. An odd count lets Median return the
// result of an actual run rather than an average of two.
constexpr int kRuns = 3;

// Milliseconds counted from the start of one retrieval. firstMs is set when the control is first
// seen showing a page, and wholeMs when the loader reports Finished. firstMs stays 0 if no page
// was seen before Finished.
struct CTimes {
    double firstMs = 0;
    double wholeMs = 0;
};

// Takes the vector by value, so sorting leaves the caller's copy alone. With an even count it
// returns the upper of the two middle values. For example, {5, 1, 3} sorts to {1, 3, 5} and
// returns 3. The vector must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Writes the synthetic slices into a temporary folder and sends each file's bytes to the server in
// turn, stopping at the first failure. The folder and its files go away when `folder` leaves
// scope.
bool Upload(COrthancServer& orthanc, const CSyntheticSlices& slices, std::string& error) {
    QTemporaryDir folder;
    std::vector<std::string> names;
    if (!WriteSyntheticSlices(folder.path().toStdString(), slices, names, error)) {
        return false;
    }
    for (const std::string& name : names) {
        QFile file(folder.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::ReadOnly) || !orthanc.Upload(file.readAll(), error)) {
            return false;
        }
    }
    return true;
}

// One retrieval into a fresh cache, shown in a control as the window shows it.
bool Retrieve(const QString& server, const CSyntheticSlices& slices, int connections, CTimes& times,
              std::string& error) {
    QTemporaryDir cache;
    // Points XDG_CACHE_HOME at a new empty folder for this process, so a cache kept under it
    // cannot carry slices from one run into the next.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    CSeriesLocation location;
    const std::string text = server.toStdString() + (server.startsWith("dicom") ? "/" : "/studies/") +
                             slices.studyUid + (server.startsWith("dicom") ? "/" : "/series/") +
                             slices.seriesUid;
    if (!ParseSeriesLocation(text, location, error)) {
        return false;
    }
    CPacsOptions options;
    options.connections = connections;
    // The control is sized and shown as in the window, so the first-slice time includes the slice
    // actually being displayed; main selects the offscreen platform for this.
    CImageViewerControl control;
    control.resize(800, 800);
    control.show();
    CPacsSeriesLoader loader(control);
    QEventLoop loop;
    QElapsedTimer clock;
    bool firstSeen = false;
    QString failure;
    // The control is polled every millisecond rather than signalled, so firstMs can lag the real
    // moment by about one interval plus any time the event loop is busy.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!firstSeen && control.IsPageShown()) {
            firstSeen = true;
            times.firstMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
    });
    // Finished ends the local event loop. An empty message means success, and a non-empty one
    // becomes the error below.
    QObject::connect(&loader, &CPacsSeriesLoader::Finished, [&](const QString& message) {
        times.wholeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        failure = message;
        loop.quit();
    });
    clock.start();
    watch.start();
    loader.Start(location, options);
    loop.exec();
    // A retrieval counts only if no failure was reported and the control holds exactly as many
    // pages as slices were uploaded.
    if (!failure.isEmpty() || control.PageCount() != slices.slices) {
        error = failure.isEmpty() ? "the series arrived incomplete" : failure.toStdString();
        return false;
    }
    return true;
}

// DCMTK leaves Nagle's algorithm on unless TCP_NODELAY is set in the environment, which slows
// every instance of a C-GET by a delayed acknowledgement; getscu runs both ways.
double GetScu(const COrthancServer& orthanc, const CSyntheticSlices& slices, bool noDelay) {
    const QString address = orthanc.DimseAddress();  // dicom://AET@127.0.0.1:PORT
    // The port is the text after the last colon of the DIMSE address.
    const QString port = address.mid(address.lastIndexOf(':') + 1);
    QTemporaryDir folder;
    QProcess getscu;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TCP_NODELAY is removed first, so the "as installed" run cannot inherit a value from the
    // shell that started the benchmark.
    environment.remove(QStringLiteral("TCP_NODELAY"));
    if (noDelay) {
        environment.insert(QStringLiteral("TCP_NODELAY"), QStringLiteral("1"));
    }
    getscu.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    getscu.start(QStringLiteral("getscu"),
                 {"-aet", "BENCH", "-aec", COrthancServer::AeTitle(), "-S", "-k", "QueryRetrieveLevel=SERIES",
                  "-k", QString::fromStdString("StudyInstanceUID=" + slices.studyUid), "-k",
                  QString::fromStdString("SeriesInstanceUID=" + slices.seriesUid), "-od", folder.path(),
                  "127.0.0.1", port});
    // Waits up to ten minutes, and the elapsed time is taken whether or not getscu finished. The
    // file count below is what decides whether the time stands.
    getscu.waitForFinished(600000);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const int files = static_cast<int>(QDir(folder.path()).entryList(QDir::Files).size());
    // -1 marks a retrieval that did not leave one file per slice in the folder.
    return files == slices.slices ? ms : -1;
}

// Peak resident memory (kB) of vitrine-export retrieving the series and counting its pages.
long ExportPeakMemory(const COrthancServer& orthanc, const CSyntheticSlices& slices) {
    QTemporaryDir cache;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    run.setProcessEnvironment(environment);
    const QString location = orthanc.DimseAddress() + "/" + QString::fromStdString(slices.studyUid) + "/" +
                             QString::fromStdString(slices.seriesUid);
    // With -f %M, /usr/bin/time writes the peak resident set size in kilobytes to the standard
    // error stream after the command ends. The "pages" command prints the page count on the
    // standard output.
    run.start(QStringLiteral("/usr/bin/time"), {"-f", "%M", VITRINE_EXPORT, "pages", location});
    run.waitForFinished(600000);
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    const QStringList err = QString::fromUtf8(run.readAllStandardError()).trimmed().split('\n');
    // The last line of the standard error stream is time's report. It is returned only when the
    // printed page count matches the series; otherwise the result is -1.
    return out.toInt() == slices.slices ? err.last().toLong() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int count = 200;
    int size = 512;
    // Arguments are read in flag and value pairs, so an unknown flag skips its value and a final
    // flag without a value is ignored. A value atoi cannot read gives 0 and is raised to the
    // minimum: at least 4 slices, so the quarter series has at least one, and a size of at least
    // 16.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--slices") == 0) {
            count = std::max(4, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--size") == 0) {
            size = std::max(16, std::atoi(argv[i + 1]));
        }
    }
    COrthancServer orthanc;
    std::string error;
    if (!orthanc.Start(error)) {
        std::fprintf(stderr, "bench_pacs: %s\n", error.c_str());
        return 1;
    }
    CSyntheticSlices full;
    full.size = size;
    full.slices = count;
    full.studyUid = "2.25.7000";
    full.seriesUid = "2.25.7000.1";
    // The quarter series shares the study UID under its own series UID and has count / 4 slices,
    // for example 200 gives 50 and 7 gives 1.
    CSyntheticSlices quarter = full;
    quarter.slices = count / 4;
    quarter.seriesUid = "2.25.7000.2";
    QElapsedTimer clock;
    clock.start();
    if (!Upload(orthanc, full, error) || !Upload(orthanc, quarter, error)) {
        std::fprintf(stderr, "bench_pacs: %s\n", error.c_str());
        return 1;
    }
    // The size estimate counts 2 bytes per pixel. With 512 x 512 x 200, that is about 105 MB.
    std::printf("series: %d slices of %d x %d, 16-bit (%.0f MB); uploaded in %.1f s\n", count, size, size,
                2.0 * size * size * count / 1e6, static_cast<double>(clock.elapsed()) / 1000);

    struct CRoute {
        const char* name;
        QString server;
        int connections;
    };
    const CRoute routes[] = {
        {"DIMSE, 1 association", orthanc.DimseAddress(), 1},
        {"DIMSE, 4 associations", orthanc.DimseAddress(), 4},
        {"DICOMweb, 1 connection", orthanc.WebRootWithCredentials(), 1},
        {"DICOMweb, 4 connections", orthanc.WebRootWithCredentials(), 4},
    };
    std::vector<double> getscu;
    std::vector<double> getscuNoDelay;
    // The runs with and without TCP_NODELAY alternate, so any drift during the benchmark affects
    // both medians alike.
    for (int run = 0; run < kRuns; ++run) {
        getscu.push_back(GetScu(orthanc, full, false));
        getscuNoDelay.push_back(GetScu(orthanc, full, true));
    }
    // The TCP_NODELAY median is the reference that each route's ratio below divides by.
    const double getscuMs = Median(getscuNoDelay);
    std::printf(
        "getscu into a folder: %.0f ms as installed, %.0f ms with TCP_NODELAY=1 (the reference below)\n",
        Median(getscu), getscuMs);
    for (const CRoute& route : routes) {
        std::vector<double> first;
        std::vector<double> whole;
        for (int run = 0; run < kRuns; ++run) {
            CTimes times;
            // Any failed retrieval ends the program with status 1 and skips the routes still to
            // come.
            if (!Retrieve(route.server, full, route.connections, times, error)) {
                std::fprintf(stderr, "bench_pacs: %s: %s\n", route.name, error.c_str());
                return 1;
            }
            first.push_back(times.firstMs);
            whole.push_back(times.wholeMs);
        }
        std::printf("%-26s first slice shown %6.0f ms, whole series %6.0f ms, %.2f x getscu's time\n",
                    route.name, Median(first), Median(whole), Median(whole) / getscuMs);
    }
    // The quarter and full series are measured in turn; similar peaks show that memory does not
    // grow with the series length.
    std::printf("peak memory of vitrine-export pages over DIMSE: %d slices %ld kB, %d slices %ld kB\n",
                quarter.slices, ExportPeakMemory(orthanc, quarter), full.slices,
                ExportPeakMemory(orthanc, full));
    return 0;
}
