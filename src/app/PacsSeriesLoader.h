#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "pacs/PacsClient.h"

class CImageViewerControl;
class CSeriesDocument;

// Brings a series from a PACS into the viewer control: retrieval into the cache runs on a
// worker thread, which also reads each arriving file's header; the series shows as soon as its
// first slice is in and grows (CSeriesDocument::Grown, swapped in with ReplaceDocument) as the
// others arrive, keeping the slice the user looks at. A series the cache holds whole opens from
// there without asking the server.
class CPacsSeriesLoader : public QObject {
    Q_OBJECT

public:
    explicit CPacsSeriesLoader(CImageViewerControl& control, QObject* parent = nullptr);
    // Stops a retrieval under way: the worker ends at its next instance or timeout, and what it
    // still delivers is dropped.
    ~CPacsSeriesLoader() override;

    // Starts bringing `location` in, stopping any retrieval under way.
    void Start(const CSeriesLocation& location, const CPacsOptions& options);
    bool IsRunning() const { return m_shared != nullptr; }

signals:
    // Instances in so far, and how many are expected (-1 while unknown).
    void Progress(int received, int expected);
    // The retrieval ended: an empty error when the whole series is in.
    void Finished(const QString& error);

private:
    struct CShared;
    void Stop();
    // Takes what the worker delivered: shows or grows the series, reports progress and the end.
    void TakeArrived();

    CImageViewerControl& m_control;
    std::shared_ptr<CShared> m_shared;
    std::shared_ptr<const CSeriesDocument> m_document;
    std::string m_label;
    QTimer m_poll;
};
