#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "viewer/SeriesSet.h"

// Reads series (see ReadSeriesSet) on a worker thread, so that the window that waits for them
// stays responsive and can show how far the reading has come. Finished arrives on the
// reader's thread; a reader destroyed before then cancels the reading and its result is dropped.
class CSeriesReader : public QObject {
    Q_OBJECT

public:
    explicit CSeriesReader(std::vector<std::string> paths, QObject* parent = nullptr);
    ~CSeriesReader() override;

    // Files read so far, and files to read (0 until they are counted).
    int FilesRead() const;
    int FilesToRead() const;
    // Waits for the reading to end and gives its result (also after Finished).
    const CSeriesSet& Wait();

signals:
    void Finished();

private:
    struct CState;
    std::shared_ptr<CState> m_state;
};
