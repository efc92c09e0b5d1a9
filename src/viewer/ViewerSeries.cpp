// The viewer control's series: reading them on a worker, choosing one, and replacing the shown
// document by a grown one while keeping the shown slice.
#include <QFileInfo>

#include "viewer/ImageViewerControl.h"
#include "viewer/PageLoader.h"
#include "viewer/SeriesDocument.h"
#include "viewer/SeriesReader.h"

namespace {

// Relative paths are resolved against the working directory, so OpenSeries can tell that the same
// set was opened again even when it is named differently.
std::string AbsolutePath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

// Only the file name, without its folder, goes into the metadata entries.
std::string ShownName(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

// Empty input fails at once. Reopening the same set, with its reading finished and a series shown,
// only shows that series again. Any other set closes the current document and is read either here,
// blocking, or on a worker; in the worker case this returns true at once, and the document arrives
// when the reader's Finished signal runs TakeSeries().
bool CImageViewerControl::OpenSeries(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        m_lastError = "No file was given.";
        return false;
    }
    StopCine();
    std::vector<std::string> absolute;
    for (const std::string& path : paths) {
        absolute.push_back(AbsolutePath(path));
    }
    // The shortcut needs the same absolute paths in the same order, no reading in progress and a
    // series on screen.
    if (absolute == m_seriesPaths && !m_seriesReader && m_shownSeries >= 0) {
        const int shown = m_shownSeries;
        ShowSeries(shown);
        return true;
    }
    CloseDocument();
    m_path = absolute.front();
    m_seriesPaths = absolute;
    // Without background reading the call blocks until the whole set is read, and the result tells
    // whether a document came of it.
    if (!m_backgroundReading) {
        TakeSeries(ReadSeriesSet(absolute));
        emit DocumentChanged();
        return m_document != nullptr;
    }
    // Until the headers are read, the metadata shows a placeholder section with the file name and
    // a status.
    m_failedMetadata = {{"File", {{"File Name", ShownName(m_path)}, {"Status", "Reading the headers"}}}};
    m_seriesReader = std::make_unique<CSeriesReader>(absolute);
    // The control is passed as the context object, so the connection ends when the control is
    // destroyed.
    connect(m_seriesReader.get(), &CSeriesReader::Finished, this, [this] {
        TakeSeries();
        emit DocumentChanged();
    });
    // The timer runs only while a reader exists; TakeSeries() stops it.
    m_readingTimer.start();
    UpdateScrollBars();
    viewport()->update();
    return true;
}

// Forces a background read to finish by waiting for it; with no reading in progress this only
// reports whether a document is shown.
bool CImageViewerControl::FinishReading() {
    if (m_seriesReader) {
        TakeSeries();
        emit DocumentChanged();
    }
    return m_document != nullptr;
}

void CImageViewerControl::TakeSeries() {
    // Wait blocks until the worker is done. The reader is released before the set is installed, so
    // m_seriesReader is already null when DocumentChanged is emitted and paintEvent stops showing
    // progress.
    const CSeriesSet set = m_seriesReader->Wait();
    m_seriesReader.reset();
    m_readingTimer.stop();
    TakeSeries(set);
}

void CImageViewerControl::TakeSeries(const CSeriesSet& set) {
    // An empty set leaves no document: the error goes to m_lastError, where paintEvent shows it,
    // and the metadata lists the file name, the error and the files that were skipped.
    if (set.series.empty()) {
        m_lastError = set.error;
        CMetadataSection section{"File", {{"File Name", ShownName(m_path)}, {"Error", set.error}}};
        AddSkippedEntries(section.entries, set.notes.unread);
        AddSkippedEntries(section.entries, set.notes.withoutImage);
        m_failedMetadata = {section};
        viewport()->update();
        return;
    }
    m_series = set.series;
    // Every successful read starts on the first series.
    m_shownSeries = 0;
    InstallDocument(m_series.front());
}

std::string CImageViewerControl::SeriesLabel(int index) const {
    // An index out of range gives an empty label rather than failing.
    return index >= 0 && index < SeriesCount() ? m_series[static_cast<std::size_t>(index)]->Label()
                                               : std::string();
}

bool CImageViewerControl::ShowSeries(int index) {
    if (index < 0 || index >= SeriesCount()) {
        return false;
    }
    StopCine();
    m_shownSeries = index;
    InstallDocument(m_series[static_cast<std::size_t>(index)]);
    emit DocumentChanged();
    return true;
}

void CImageViewerControl::ShowDocument(std::shared_ptr<const CImageDocument> document,
                                       const std::string& path) {
    StopCine();
    CloseDocument();
    // The path is made absolute in the same way as series paths.
    m_path = AbsolutePath(path);
    InstallDocument(std::move(document));
    emit DocumentChanged();
}

// Swaps in a grown version of the shown document while keeping the same slice on screen. The
// current page's key is looked up in the new document; if it is found, the rendered picture,
// playback and the series slot carry over. If nothing is shown or the key is missing, the new
// document is installed as usual.
void CImageViewerControl::ReplaceDocument(std::shared_ptr<const CImageDocument> document) {
    if (!m_document || m_document->PageCount() == 0 || m_page < 0) {
        InstallDocument(std::move(document));
        emit DocumentChanged();
        return;
    }
    const std::string key = m_document->PageKey(m_page);
    int page = -1;
    // The loop stops at the first match, so a duplicated key maps to its lowest index. For
    // example, if a slice is inserted ahead of shown page 3, its key is now found at 4 and m_page
    // becomes 4.
    for (int candidate = 0; candidate < document->PageCount() && page < 0; ++candidate) {
        if (document->PageKey(candidate) == key) {
            page = candidate;
        }
    }
    if (page < 0) {
        InstallDocument(std::move(document));
        emit DocumentChanged();
        return;
    }
    if (m_shownSeries >= 0) {
        // The series list is updated only when the new document is a series document; otherwise
        // the old entry stays.
        if (auto series = std::dynamic_pointer_cast<const CSeriesDocument>(document)) {
            m_series[static_cast<std::size_t>(m_shownSeries)] = std::move(series);
        }
    }
    // Both are read before m_document changes, because they describe the old document's state.
    const bool rendered = m_renderedPage == m_page;
    const bool playing = IsPlaying();
    m_document = std::move(document);
    // The assignment destroys the old loader, and the new one is bound to the new document and
    // connected to OnPageReady.
    m_loader = std::make_unique<CPageLoader>(m_document);
    connect(m_loader.get(), &CPageLoader::PageReady, this, &CImageViewerControl::OnPageReady);
    // The picture on screen is the same one under its new number: it stays rendered.
    m_page = page;
    m_renderedPage = rendered ? page : -1;
    m_pageMetadata = m_document->PageMetadata(page);
    if (!rendered) {
        m_loader->Request(page);
    }
    if (playing) {
        // Playback restarts from the new index with the old interval and the new page count, so it
        // continues from the same slice.
        m_cineClock.Start(page, PageCount(), m_cineClock.Interval());
        m_cineElapsed.start();
    }
    UpdateScrollBars();
    PrefetchAround(page);
    viewport()->update();
    emit DocumentChanged();
}
