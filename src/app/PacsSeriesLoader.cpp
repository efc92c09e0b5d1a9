// A series retrieved from a PACS, shown in the viewer control while its slices arrive.
#include "PacsSeriesLoader.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "pacs/SeriesFetch.h"
#include "viewer/ImageViewerControl.h"
#include "viewer/SeriesDocument.h"
#include "viewer/SeriesFile.h"

namespace {

// How often the window takes what has arrived: quick enough that the first slice shows at
// once, seldom enough that a fast retrieval does not rebuild the series for every slice.
constexpr int kPollMs = 20;

}  // namespace

// What the worker and the window share; the worker keeps it alive after the window let go.
struct CPacsSeriesLoader::CShared {
    std::mutex mutex;
    std::vector<std::shared_ptr<const CSeriesFile>> arrived;
    CSeriesNotes notes;
    int received = 0;
    int expected = -1;
    bool done = false;
    CPacsError error;
    std::atomic<bool> stop{false};
};

CPacsSeriesLoader::CPacsSeriesLoader(CImageViewerControl& control, QObject* parent)
    : QObject(parent), m_control(control) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CPacsSeriesLoader::TakeArrived);
}

CPacsSeriesLoader::~CPacsSeriesLoader() {
    Stop();
}

void CPacsSeriesLoader::Stop() {
    if (m_shared) {
        m_shared->stop = true;
        m_shared.reset();
    }
    m_poll.stop();
}

void CPacsSeriesLoader::Start(const CSeriesLocation& location, const CPacsOptions& options) {
    Stop();
    m_document.reset();
    // The control names the series by its cache folder, where it can be opened again.
    m_label = CSeriesCache().Folder(
        CSeriesCache::Key(location.server.Identity(), location.studyUid, location.seriesUid));
    auto shared = std::make_shared<CShared>();
    m_shared = shared;
    std::thread([shared, location, options] {
        CSeriesCache cache;
        CFetchedSeries fetched;
        const CPacsError error = FetchSeries(
            location, options, cache,
            [&shared](const std::string& path, int received, int expected) {
                std::string reason;
                std::shared_ptr<const CSeriesFile> file = ReadSeriesFile(path, path, reason);
                const std::lock_guard<std::mutex> lock(shared->mutex);
                if (file) {
                    shared->arrived.push_back(std::move(file));
                } else {
                    shared->notes.unread.push_back({path, reason});
                }
                shared->received = received;
                shared->expected = expected;
                return !shared->stop;
            },
            fetched);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->error = error;
        shared->done = true;
    }).detach();
    m_poll.start();
}

void CPacsSeriesLoader::TakeArrived() {
    if (!m_shared) {
        return;
    }
    std::vector<std::shared_ptr<const CSeriesFile>> arrived;
    CSeriesNotes notes;
    int received = 0;
    int expected = -1;
    bool done = false;
    CPacsError error;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        arrived.swap(m_shared->arrived);
        notes = m_shared->notes;
        received = m_shared->received;
        expected = m_shared->expected;
        done = m_shared->done;
        error = m_shared->error;
    }
    if (m_document && m_control.Document() != m_document) {
        // Something else was opened meanwhile: the user has moved on from this series.
        Stop();
        return;
    }
    if (!arrived.empty()) {
        if (!m_document) {
            m_document = CSeriesDocument::Create(std::move(arrived), notes);
            if (m_document) {
                m_control.ShowDocument(m_document, m_label);
            }
        } else if (auto grown = m_document->Grown(std::move(arrived))) {
            m_document = std::move(grown);
            m_control.ReplaceDocument(m_document);
        }
        emit Progress(received, expected);
    }
    if (done) {
        m_shared.reset();
        m_poll.stop();
        emit Finished(error ? QString::fromStdString(error.text) : QString());
    }
}
