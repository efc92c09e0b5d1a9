/*
 * Pages are decoded one at a time by a background job on a shared thread pool, which drains a
 * queue of page numbers. Each page is decoded through the document with the lock released, and the
 * result lands either in a size-bounded cache or, as a message, in an error map. All of this lives
 * in CState, which the loader and the job share, so a job outliving its loader only finds owner
 * null and stops. Request and Prefetch order the queue, and Wait decodes on the caller's thread
 * when needed. Each finished page is announced as PageReady through a queued call.
 */
#include "PageLoader.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace {

// Decoded pages are kept up to this many bytes (always at least the last few asked for).
constexpr std::size_t kCacheBytes = std::size_t{256} << 20;
// Trim never goes below this many cached pages, so a few very large frames can keep the cache
// above kCacheBytes.
constexpr std::size_t kMinimumKept = 4;

QThreadPool& DecodePool() {
    static QThreadPool* pool = [] {
        // Lives as long as the process, as workers may outlive any window; decoding still under
        // way when the application ends is awaited before the libraries' globals go away.
        auto* created = new QThreadPool;
        // The pool has at least two threads even where the ideal count is one, and idle threads
        // end after 30 seconds.
        created->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        created->setExpiryTimeout(30000);
        qAddPostRoutine([] { DecodePool().waitForDone(); });
        return created;
    }();
    return *pool;
}

}  // namespace

struct CPageLoader::CState {
    std::shared_ptr<const CImageDocument> document;
    std::mutex mutex;
    std::condition_variable changed;
    // Null once the loader is gone; results are then dropped.
    CPageLoader* owner = nullptr;
    std::map<int, std::shared_ptr<const CFrame>> cache;
    std::map<int, std::string> errors;
    std::deque<int> queue;  // requested page first, then the wish list
    std::set<int> decoding;
    std::deque<int> recent;  // most recently asked for first
    bool workerRunning = false;

    // A page that is only queued is not Known, which is why Holds also searches the queue.
    bool Known(int page) const { return cache.count(page) || errors.count(page) || decoding.count(page); }

    void Touch(int page) {
        recent.erase(std::remove(recent.begin(), recent.end(), page), recent.end());
        recent.push_front(page);
    }

    // Drops the pages asked for longest ago until the cache fits its budget.
    void Trim() {
        std::size_t bytes = 0;
        for (const auto& [page, frame] : cache) {
            bytes += frame->ByteSize();
        }
        // Evicts from the back of recent. A page that is in recent but not cached is popped
        // without freeing any bytes.
        while (bytes > kCacheBytes && cache.size() > kMinimumKept && !recent.empty()) {
            const int oldest = recent.back();
            recent.pop_back();
            const auto found = cache.find(oldest);
            if (found != cache.end()) {
                bytes -= found->second->ByteSize();
                cache.erase(found);
            }
        }
    }

    // Decodes one page outside the lock and files the result; notifies the owner.
    void Decode(std::unique_lock<std::mutex>& lock, int page) {
        // Marking the page as decoding before unlocking lets Wait on another thread sleep on
        // `changed` for this result, instead of decoding the same page a second time.
        decoding.insert(page);
        lock.unlock();
        auto frame = std::make_shared<CFrame>();
        std::string error;
        const bool decoded = document->DecodePage(page, *frame, error);
        lock.lock();
        decoding.erase(page);
        if (decoded) {
            cache[page] = std::move(frame);
            // Pages decoded ahead without being asked for go to the back of recent, so Trim drops
            // them before any page that was requested.
            if (std::find(recent.begin(), recent.end(), page) == recent.end()) {
                recent.push_back(page);
            }
            Trim();
        } else {
            // Failures are kept, so neither the worker nor Request tries that page again. An empty
            // message is replaced by a generic one.
            errors[page] = error.empty() ? "The page cannot be decoded." : error;
        }
        changed.notify_all();
        // owner is read under the lock the destructor takes to clear it, so a call is posted only
        // while the loader exists.
        if (owner) {
            CPageLoader* loader = owner;
            QMetaObject::invokeMethod(
                loader, [loader, page] { emit loader->PageReady(page); }, Qt::QueuedConnection);
        }
    }
};

CPageLoader::CPageLoader(std::shared_ptr<const CImageDocument> document, QObject* parent)
    : QObject(parent), m_state(std::make_shared<CState>()) {
    m_state->document = std::move(document);
    m_state->owner = this;
}

CPageLoader::~CPageLoader() {
    // Taking the lock waits for any worker step that holds it. The job's loop then exits at its
    // next check of owner.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->owner = nullptr;
    m_state->queue.clear();
}

// Touch runs even on a hit, so the page counts as recently asked for. On a miss, a page not yet
// Known moves to the front of the queue, ahead of the wish list.
std::shared_ptr<const CFrame> CPageLoader::Request(int page) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->Touch(page);
    const auto found = m_state->cache.find(page);
    if (found != m_state->cache.end()) {
        return found->second;
    }
    if (!m_state->Known(page)) {
        auto& queue = m_state->queue;
        queue.erase(std::remove(queue.begin(), queue.end(), page), queue.end());
        queue.push_front(page);
        StartWorker();
    }
    return nullptr;
}

void CPageLoader::Prefetch(const std::vector<int>& pages) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto& queue = m_state->queue;
    // Keep only the page asked for last at the front; the wish list replaces the rest.
    if (queue.size() > 1) {
        // For example, a queue [7, 3, 4, 5] followed by Prefetch({8, 9}) becomes [7, 8, 9]. Pages
        // already cached, failed or decoding are skipped.
        queue.resize(1);
    }
    for (const int page : pages) {
        if (!m_state->Known(page) && std::find(queue.begin(), queue.end(), page) == queue.end()) {
            queue.push_back(page);
        }
    }
    StartWorker();
}

void CPageLoader::StartWorker() {
    // Callers hold the lock. workerRunning keeps a single job per loader, which is what makes
    // decoding run one page at a time in queue order.
    if (m_state->workerRunning || m_state->queue.empty()) {
        return;
    }
    m_state->workerRunning = true;
    // The job captures the shared state, not the loader, which keeps the state alive after the
    // loader is destroyed.
    DecodePool().start([state = m_state] {
        std::unique_lock<std::mutex> lock(state->mutex);
        while (state->owner && !state->queue.empty()) {
            const int page = state->queue.front();
            state->queue.pop_front();
            if (!state->Known(page)) {
                state->Decode(lock, page);
            }
        }
        // This flag is cleared under the lock only after the queue was seen empty. So a page
        // queued while the job finishes is either taken by the loop or starts a new job.
        state->workerRunning = false;
        state->changed.notify_all();
    });
}

std::shared_ptr<const CFrame> CPageLoader::Wait(int page, std::string& error) {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->Touch(page);
    // Returns a cached frame or a stored error. If another thread is decoding the page, it sleeps
    // until some decode or job ends. Otherwise it takes the page out of the queue and decodes it
    // here, then loops to read the result.
    for (;;) {
        const auto found = m_state->cache.find(page);
        if (found != m_state->cache.end()) {
            return found->second;
        }
        const auto failed = m_state->errors.find(page);
        if (failed != m_state->errors.end()) {
            error = failed->second;
            return nullptr;
        }
        if (m_state->decoding.count(page)) {
            m_state->changed.wait(lock);
            continue;
        }
        auto& queue = m_state->queue;
        queue.erase(std::remove(queue.begin(), queue.end(), page), queue.end());
        m_state->Decode(lock, page);
    }
}

bool CPageLoader::Holds(int page) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto& queue = m_state->queue;
    // True for queued pages too, so a caller can tell that Wait will not add a second decode.
    return m_state->Known(page) || std::find(queue.begin(), queue.end(), page) != queue.end();
}

std::string CPageLoader::Error(int page) const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto found = m_state->errors.find(page);
    return found == m_state->errors.end() ? std::string() : found->second;
}
