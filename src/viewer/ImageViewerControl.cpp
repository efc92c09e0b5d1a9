/*
 * Opens a file (or hands a folder or DICOMDIR to series reading), keeps the open document together
 * with a page loader that decodes its pages, and renders the shown page with the current window
 * and inversion. InstallDocument creates m_document and m_loader together and ClearShownPage drops
 * both; ShowPage, OnPageReady and PageImage all end in RenderShownPage, which records in
 * m_renderedPage which page m_rendered belongs to. Cine runs on a single-shot timer that each tick
 * restarts for the time left to the next page, and every manual paging stops it first. Fit mode,
 * m_scale and the scroll bars together decide ImageRect, where the page is painted.
 */
#include "ImageViewerControl.h"

#include <QFileInfo>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "viewer/DocumentPages.h"
#include "viewer/PageLoader.h"
#include "viewer/SeriesReader.h"
#include "viewer/SeriesSources.h"
#include "viewer/ZoomSteps.h"

namespace {

// Pages decoded ahead of the shown one while paging by hand, and while cine plays.
constexpr int kPagesAhead = 2;
constexpr int kCinePagesAhead = 4;
// Frame interval of a saved animation when neither the file nor a cine run gives one.
constexpr int kDefaultFrameInterval = 100;

// Paths compared with m_path pass through here on both sides, so a relative and an absolute name
// of the same file match.
std::string AbsolutePath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

// The cine timer is single-shot because OnCineTick restarts it with the time left to the next
// page. The reading timer repaints the progress of a series reading every 100 ms, connected with
// the viewport as context.
CImageViewerControl::CImageViewerControl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::WheelFocus);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    m_cineTimer.setSingleShot(true);
    m_cineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_cineTimer, &QTimer::timeout, this, &CImageViewerControl::OnCineTick);
    m_readingTimer.setInterval(100);
    connect(&m_readingTimer, &QTimer::timeout, viewport(), [this] { viewport()->update(); });
}

CImageViewerControl::~CImageViewerControl() = default;

// A failed open still closes the previous document and sets m_path, so the view and the
// information lists then describe the failure.
bool CImageViewerControl::Open(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    // Reopening what the open series came from (as the window's Start does) keeps its series.
    if (!m_seriesPaths.empty() && absolute == m_path) {
        return OpenSeries(m_seriesPaths);
    }
    if (QFileInfo(QString::fromStdString(absolute)).isDir() || IsDicomDirectory(absolute)) {
        return OpenSeries({absolute});
    }
    // The timer must not fire after CloseDocument drops the document: OnCineTick calls ShowPage,
    // which uses m_document and m_loader without checking them.
    StopCine();
    std::string error;
    std::unique_ptr<CImageDocument> document = OpenImageDocument(absolute, error);
    // The new file is opened before the old document is closed, and the old one is closed whether
    // or not the open succeeded.
    CloseDocument();
    m_path = absolute;
    if (!document) {
        m_lastError = error;
        // CurrentMetadata returns this when no document is open, so the window's lists show the
        // file name and the error.
        m_failedMetadata = {
            {"File",
             {{"File Name", QFileInfo(QString::fromStdString(absolute)).fileName().toStdString()},
              {"Error", error}}}};
        UpdateScrollBars();
        viewport()->update();
        return false;
    }
    InstallDocument(std::move(document));
    return true;
}

// ClearShownPage destroys the previous loader, whose PageReady was connected to OnPageReady,
// before the new loader is connected.
void CImageViewerControl::InstallDocument(std::shared_ptr<const CImageDocument> document) {
    ClearShownPage();
    m_document = std::move(document);
    m_loader = std::make_unique<CPageLoader>(m_document);
    connect(m_loader.get(), &CPageLoader::PageReady, this, &CImageViewerControl::OnPageReady);
    if (m_openOption & 1) {
        m_voi = {};
    }
    // Taking page 0's metadata here means the ShowPage(0) below finds it unchanged and emits no
    // MetadataChanged for the open.
    m_pageMetadata = m_document->PageMetadata(0);
    UpdateScrollBars();
    if (m_document->PageCount() > 0) {
        ShowPage(0);
    }
    viewport()->update();
}

void CImageViewerControl::CloseDocument() {
    m_seriesReader.reset();
    m_readingTimer.stop();
    m_series.clear();
    m_shownSeries = -1;
    m_seriesPaths.clear();
    m_path.clear();
    m_lastError.clear();
    m_failedMetadata.clear();
    ClearShownPage();
}

// m_renderedPage = -1 makes IsPageShown false and lets OnPageReady render the next page; m_travel
// returns to forwards.
void CImageViewerControl::ClearShownPage() {
    m_loader.reset();
    m_document.reset();
    m_pageMetadata.reset();
    m_page = -1;
    m_travel = 1;
    m_valueSection = 0;
    m_valueEntry = 0;
    m_rendered = {};
    m_renderedFrame.reset();
    m_renderedPage = -1;
    m_screenImage = {};
    m_scaledImage = {};
}

bool CImageViewerControl::SetFileName(const std::string& path) {
    return Open(path);
}

bool CImageViewerControl::OpenFile(const std::string& name) {
    return Open(name);
}

// Mode 10 is fit, whose scale Scale() computes from the view. Other modes map to a fixed scale,
// and a non-positive result leaves the zoom as it is.
void CImageViewerControl::SetViewMode(int mode) {
    if (mode == 10) {
        m_fit = true;
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    const double scale = ZoomSteps::ForViewMode(mode);
    if (scale > 0) {
        ZoomTo(scale, QRectF(viewport()->rect()).center());
    }
}

void CImageViewerControl::ZoomIn() {
    ZoomTo(ZoomSteps::Larger(Scale()), QRectF(viewport()->rect()).center());
}

void CImageViewerControl::ZoomOut() {
    ZoomTo(ZoomSteps::Smaller(Scale()), QRectF(viewport()->rect()).center());
}

// `page` counts from 1 and is clamped: 0 shows the first page, and 99 in a 5-page file shows the
// fifth. A series still being read has no pages yet, so the result is 0.
int CImageViewerControl::ShowFile(const std::string& path, int page) {
    StopCine();
    // Series being read count as open: their document follows.
    const bool open = (m_document || m_seriesReader) && AbsolutePath(path) == m_path;
    if (!open && !Open(path)) {
        return 0;
    }
    if (PageCount() == 0) {
        return 0;
    }
    ShowPage(std::clamp(page, 1, PageCount()) - 1);
    return 1;
}

int CImageViewerControl::ShowFileIndex() const {
    return m_page + 1;
}

int CImageViewerControl::SaveImage(const std::string& path, const std::string& text, int a, int b) {
    if (!m_document || m_page < 0) {
        m_lastError = m_document ? "The file has no pages." : "No file is open.";
        return 0;
    }
    // The file's frame time wins, then the last Start, then the default: with no file time and
    // Start(40), 40 ms; with neither, 100 ms.
    const int interval = m_document->FrameInterval() > 0 ? m_document->FrameInterval()
                         : m_cineInterval > 0            ? m_cineInterval
                                                         : kDefaultFrameInterval;
    // Handing over the loader lets pages it already holds be saved without decoding them again.
    const CDocumentPages pages(*m_document, *m_loader, m_voi, m_inverted, interval);
    std::string error;
    if (!SaveImageFile(pages, m_page, path, {text, a, b}, error)) {
        m_lastError = error;
        return 0;
    }
    return 1;
}

int CImageViewerControl::PageCount() const {
    return m_document ? m_document->PageCount() : 0;
}

bool CImageViewerControl::GoToPage(int page) {
    StopCine();
    if (page < 1 || page > PageCount()) {
        return false;
    }
    ShowPage(page - 1);
    return true;
}

// A series describes each page by its own file (m_pageMetadata); other documents describe every
// page with one Metadata().
const CMetadata& CImageViewerControl::CurrentMetadata() const {
    if (!m_document) {
        return m_failedMetadata;
    }
    return m_pageMetadata ? *m_pageMetadata : m_document->Metadata();
}

int CImageViewerControl::SectionCount() const {
    return static_cast<int>(CurrentMetadata().size());
}

std::string CImageViewerControl::SectionName(int section) const {
    return section >= 0 && section < SectionCount()
               ? CurrentMetadata()[static_cast<std::size_t>(section)].name
               : std::string();
}

int CImageViewerControl::EntryCount(int section) const {
    return section >= 0 && section < SectionCount()
               ? static_cast<int>(CurrentMetadata()[static_cast<std::size_t>(section)].entries.size())
               : 0;
}

// The position is recorded even when it is out of range; CopyEntryValue copies the entry asked for
// last.
std::string CImageViewerControl::EntryValue(int section, int entry) const {
    m_valueSection = section;
    m_valueEntry = entry;
    return entry >= 0 && entry < EntryCount(section) ? CurrentMetadata()[static_cast<std::size_t>(section)]
                                                           .entries[static_cast<std::size_t>(entry)]
                                                           .value
                                                     : std::string();
}

std::string CImageViewerControl::EntryName(int section, int entry) const {
    return entry >= 0 && entry < EntryCount(section) ? CurrentMetadata()[static_cast<std::size_t>(section)]
                                                           .entries[static_cast<std::size_t>(entry)]
                                                           .name
                                                     : std::string();
}

// Playing starts from the shown page (0 when none is shown). The prefetch runs after the timer
// starts, so IsPlaying is true and the cine pattern is used.
bool CImageViewerControl::Start(int interval) {
    StopCine();
    if (interval <= 0 || PageCount() == 0) {
        return false;
    }
    m_cineInterval = interval;
    m_cineClock.Start(std::max(m_page, 0), PageCount(), interval);
    m_cineElapsed.start();
    m_cineTimer.start(m_cineClock.UntilNextPage(0));
    PrefetchAround(m_page);
    return true;
}

void CImageViewerControl::StopCine() {
    m_cineTimer.stop();
}

// The page comes from the time elapsed since Start, not from a count of ticks.
void CImageViewerControl::OnCineTick() {
    const int page = m_cineClock.PageAt(m_cineElapsed.elapsed());
    if (page != m_page) {
        ShowPage(page);
    }
    m_cineTimer.start(m_cineClock.UntilNextPage(m_cineElapsed.elapsed()));
}

// When the shown page is still decoding, nothing is rendered now: OnPageReady renders it later
// with the new m_voi.
void CImageViewerControl::SetVoi(const CVoiChoice& choice) {
    m_voi = choice;
    if (m_renderedFrame && m_renderedPage == m_page) {
        RenderShownPage(m_renderedFrame);
    }
    viewport()->update();
}

void CImageViewerControl::SetInverted(bool inverted) {
    m_inverted = inverted;
    if (m_renderedFrame && m_renderedPage == m_page) {
        RenderShownPage(m_renderedFrame);
    }
    viewport()->update();
}

void CImageViewerControl::SetOverlayShown(bool shown) {
    m_overlayShown = shown;
    viewport()->update();
}

// Requires a document and a loader. A null Request means the page is still decoding and
// OnPageReady renders it. m_travel changes only when a page was shown before and another page is
// chosen. MetadataChanged is emitted last, once the view is in its new state.
void CImageViewerControl::ShowPage(int page) {
    const QSize before = PageSizeShown();
    if (m_page >= 0 && page != m_page) {
        m_travel = page > m_page ? 1 : -1;
    }
    m_page = page;
    std::shared_ptr<const CMetadata> metadata = m_document->PageMetadata(page);
    const bool metadataChanged = metadata != m_pageMetadata;
    m_pageMetadata = std::move(metadata);
    if (const std::shared_ptr<const CFrame> frame = m_loader->Request(page)) {
        RenderShownPage(frame);
    }
    if (PageSizeShown() != before) {
        UpdateScrollBars();
    }
    PrefetchAround(page);
    viewport()->update();
    if (metadataChanged) {
        emit MetadataChanged();
    }
}

// While playing, 10 pages with page 8 shown prefetch 9, 0, 1, 2; `ahead < count` keeps a 3-page
// file to 1 and 2, never the shown page. When paging by hand, page 5 with m_travel -1 prefetches
// 4, 6, 3.
void CImageViewerControl::PrefetchAround(int page) {
    if (!m_loader || page < 0 || !m_prefetching) {
        return;
    }
    std::vector<int> pages;
    const int count = PageCount();
    if (IsPlaying()) {
        for (int ahead = 1; ahead <= kCinePagesAhead && ahead < count; ++ahead) {
            pages.push_back((page + ahead) % count);
        }
    } else {
        // Ahead in the direction of travel first (scrolling down a stack goes backwards),
        // then one page behind.
        for (int ahead = 1; ahead <= kPagesAhead; ++ahead) {
            const int next = page + m_travel * ahead;
            if (next >= 0 && next < count) {
                pages.push_back(next);
            }
            if (ahead == 1 && page - m_travel >= 0 && page - m_travel < count) {
                pages.push_back(page - m_travel);
            }
        }
    }
    m_loader->Prefetch(pages);
}

// Pages decoded only for prefetch, or a page already rendered, need no drawing.
void CImageViewerControl::OnPageReady(int page) {
    if (page != m_page || m_renderedPage == m_page || !m_loader) {
        return;
    }
    if (const std::shared_ptr<const CFrame> frame = m_loader->Request(page)) {
        RenderShownPage(frame);
    }
    viewport()->update();
}

// The display parameters are those of m_page, so `frame` must be the shown page's. Clearing
// m_scaledImage makes the next paint scale the new image.
void CImageViewerControl::RenderShownPage(const std::shared_ptr<const CFrame>& frame) {
    m_rendered = RenderFrame(*frame, m_document->DisplayParameters(m_page), m_voi);
    if (m_inverted) {
        m_rendered.image.invertPixels();
    }
    m_renderedFrame = frame;
    m_renderedPage = m_page;
    // Grey pages are kept for saving as they are, and converted once for quick painting.
    m_screenImage = m_rendered.image.format() == QImage::Format_Grayscale8
                        ? m_rendered.image.convertToFormat(QImage::Format_RGB32)
                        : m_rendered.image;
    m_scaledImage = {};
}

// Unlike ShowPage, this blocks until the loader has decoded the shown page.
QImage CImageViewerControl::PageImage() {
    if (!m_document || m_page < 0) {
        m_lastError = m_document ? "The file has no pages." : "No file is open.";
        return {};
    }
    if (m_renderedPage != m_page) {
        std::string error;
        const std::shared_ptr<const CFrame> frame = m_loader->Wait(m_page, error);
        if (!frame) {
            m_lastError = error;
            return {};
        }
        RenderShownPage(frame);
        viewport()->update();
    }
    return m_rendered.image;
}

QSize CImageViewerControl::PageSizeShown() const {
    return m_document && m_page >= 0 ? m_document->PageSize(m_page) : QSize();
}

// In fit mode the whole page fits the view: a 1000x500 page in an 800x600 view gives min(0.8, 1.2)
// = 0.8. An empty page or view gives 1.
double CImageViewerControl::Scale() const {
    if (!m_fit) {
        return m_scale;
    }
    const QSize page = PageSizeShown();
    const QSize view = viewport()->size();
    if (page.isEmpty() || view.isEmpty()) {
        return 1;
    }
    return std::min(static_cast<double>(view.width()) / page.width(),
                    static_cast<double>(view.height()) / page.height());
}

// Anchor (400, 300), page top-left at (100, 50) and old scale 0.5 give page point (600, 500); at
// scale 1 the scroll bars go to (200, 200).
void CImageViewerControl::ZoomTo(double scale, QPointF anchor) {
    const QRectF before = ImageRect();
    const double oldScale = Scale();
    const QPointF pagePoint = (anchor - before.topLeft()) / oldScale;
    m_fit = false;
    m_scale = std::clamp(scale, ZoomSteps::kMinimum, ZoomSteps::kMaximum);
    UpdateScrollBars();
    // Scroll so that the same page point lies under the anchor again.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(pagePoint.x() * m_scale - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(pagePoint.y() * m_scale - anchor.y())));
    viewport()->update();
}

// In fit mode the content size is 0, so both ranges are 0. A 1000 px wide page at 1.5 in an 800 px
// view gives 1500 px and a range of 0 to 700.
void CImageViewerControl::UpdateScrollBars() {
    const QSize page = PageSizeShown();
    const double scale = Scale();
    const QSize view = viewport()->size();
    const int contentWidth = m_fit || page.isEmpty() ? 0 : static_cast<int>(std::ceil(page.width() * scale));
    const int contentHeight =
        m_fit || page.isEmpty() ? 0 : static_cast<int>(std::ceil(page.height() * scale));
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

// A page narrower than the view is centred (600 px in 800 gives x = 100); a wider one is offset by
// the scroll bar.
QRectF CImageViewerControl::ImageRect() const {
    const QSize page = PageSizeShown();
    const double scale = Scale();
    const QSizeF size(page.width() * scale, page.height() * scale);
    const QSize view = viewport()->size();
    const double x =
        size.width() <= view.width() ? (view.width() - size.width()) / 2 : -horizontalScrollBar()->value();
    const double y =
        size.height() <= view.height() ? (view.height() - size.height()) / 2 : -verticalScrollBar()->value();
    return QRectF(QPointF(x, y), size);
}

// Paging stops at the first and the last page rather than wrapping around.
void CImageViewerControl::PageBy(int step) {
    StopCine();
    if (PageCount() == 0) {
        return;
    }
    const int target = std::clamp(m_page + step, 0, PageCount() - 1);
    if (target != m_page) {
        ShowPage(target);
    }
}

// Ranges and page steps depend on the viewport size, and in fit mode the scale does too.
void CImageViewerControl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// ImageRect reads the scroll bars at paint time, so a repaint is enough and no viewport pixels are
// moved.
void CImageViewerControl::scrollContentsBy(int, int) {
    viewport()->update();
}
