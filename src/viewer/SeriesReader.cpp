// Reading series on a worker thread.
#include "SeriesReader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <condition_variable>
#include <mutex>

struct CSeriesReader::CState {
    std::vector<std::string> paths;
    CSeriesProgress progress;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    CSeriesSet result;
};

CSeriesReader::CSeriesReader(std::vector<std::string> paths, QObject* parent)
    : QObject(parent), m_state(std::make_shared<CState>()) {
    m_state->paths = std::move(paths);
    QPointer<CSeriesReader> owner(this);
    // Qt's global pool, not the one that decodes pages: a reading of thousands of headers
    // must not hold up the pages of a document shown meanwhile.
    QThreadPool::globalInstance()->start([state = m_state, owner] {
        CSeriesSet result = ReadSeriesSet(state->paths, &state->progress);
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->result = std::move(result);
            state->done = true;
        }
        state->finished.notify_all();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner] {
                if (owner) {
                    emit owner->Finished();
                }
            },
            Qt::QueuedConnection);
    });
}

CSeriesReader::~CSeriesReader() {
    m_state->progress.cancelled = true;
}

int CSeriesReader::FilesRead() const {
    return m_state->progress.read;
}

int CSeriesReader::FilesToRead() const {
    return m_state->progress.total;
}

const CSeriesSet& CSeriesReader::Wait() {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->finished.wait(lock, [this] { return m_state->done; });
    return m_state->result;
}
