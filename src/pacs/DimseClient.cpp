// The DIMSE client: echo, searches at study and series level, retrieval over one or several
// associations.
#include "DimseClient.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "pacs/DimseAssociation.h"
#include "pacs/InstanceQueue.h"

namespace {

using ECode = CPacsError::ECode;

// Upper bound on the SOP Instance UIDs one C-GET asks for; a chunk is the smaller of this and a
// receiver's even share.
constexpr std::size_t kMaxUidsPerGet = 200;

// The tag is inserted even when `value` is empty; an empty key matches every value and asks the
// server to return that attribute with each match.
void PutIf(DcmDataset& keys, const DcmTagKey& tag, const std::string& value) {
    keys.putAndInsertString(tag, value.c_str());
}

// The level plus the study and series UIDs pin down one series, for the image-level listing and
// for both kinds of C-GET.
void SeriesKeys(DcmDataset& keys, const char* level, const std::string& studyUid,
                const std::string& seriesUid) {
    keys.putAndInsertString(DCM_QueryRetrieveLevel, level);
    keys.putAndInsertString(DCM_StudyInstanceUID, studyUid.c_str());
    keys.putAndInsertString(DCM_SeriesInstanceUID, seriesUid.c_str());
}

}  // namespace

CDimseClient::CDimseClient(CPacsServer server, CPacsOptions options)
    : m_server(std::move(server)), m_options(options) {}

CPacsError CDimseClient::Echo() {
    DcmSCU scu;
    // Only the uncompressed syntaxes are offered, which is all a C-ECHO needs.
    scu.addPresentationContext(UID_VerificationSOPClass, Dimse::TransferSyntaxes(false));
    Dimse::CAssociation association(scu, m_server, m_options);
    // Every early return below still releases the association through its destructor.
    if (CPacsError error = association.Open()) {
        return error;
    }
    CPacsError error;
    const T_ASC_PresentationContextID context = association.Context(UID_VerificationSOPClass, error);
    // Context 0 means the server accepted no verification context; `error` then holds why.
    if (context == 0) {
        return error;
    }
    const OFCondition result = scu.sendECHORequest(context);
    return result.good() ? CPacsError{} : association.Failed(result, "C-ECHO");
}

CPacsError CDimseClient::FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) {
    DcmDataset keys;
    keys.putAndInsertString(DCM_QueryRetrieveLevel, "STUDY");
    // Empty Study Instance UID and Study Description are return keys, so each match carries them.
    keys.putAndInsertString(DCM_StudyInstanceUID, "");
    PutIf(keys, DCM_PatientName, query.patientName);
    PutIf(keys, DCM_PatientID, query.patientId);
    PutIf(keys, DCM_StudyDate, query.DateRange());
    PutIf(keys, DCM_ModalitiesInStudy, query.modality);
    PutIf(keys, DCM_AccessionNumber, query.accessionNumber);
    keys.putAndInsertString(DCM_StudyDescription, "");
    // Matches are appended to `studies`, after whatever it already holds.
    return Dimse::Find(m_server, m_options, keys, [&studies](DcmDataset& found) {
        CStudyRecord study;
        study.studyUid = Dimse::Text(found, DCM_StudyInstanceUID);
        study.patientName = Dimse::Text(found, DCM_PatientName);
        study.patientId = Dimse::Text(found, DCM_PatientID);
        study.studyDate = Dimse::Text(found, DCM_StudyDate);
        study.description = Dimse::Text(found, DCM_StudyDescription);
        study.accessionNumber = Dimse::Text(found, DCM_AccessionNumber);
        // A match without a Study Instance UID cannot be searched or retrieved further, so it is
        // dropped.
        if (!study.studyUid.empty()) {
            studies.push_back(std::move(study));
        }
    });
}

CPacsError CDimseClient::FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                                    std::vector<CSeriesRecord>& series) {
    DcmDataset keys;
    keys.putAndInsertString(DCM_QueryRetrieveLevel, "SERIES");
    keys.putAndInsertString(DCM_StudyInstanceUID, study.studyUid.c_str());
    keys.putAndInsertString(DCM_SeriesInstanceUID, "");
    PutIf(keys, DCM_Modality, query.modality);
    keys.putAndInsertString(DCM_SeriesDescription, "");
    keys.putAndInsertString(DCM_SeriesNumber, "");
    keys.putAndInsertString(DCM_NumberOfSeriesRelatedInstances, "");
    return Dimse::Find(m_server, m_options, keys, [&](DcmDataset& found) {
        CSeriesRecord record;
        record.study = study;
        record.seriesUid = Dimse::Text(found, DCM_SeriesInstanceUID);
        record.modality = Dimse::Text(found, DCM_Modality);
        record.description = Dimse::Text(found, DCM_SeriesDescription);
        // An absent or unreadable Series Number becomes 0, since a failed toInt gives 0.
        record.number = QString::fromStdString(Dimse::Text(found, DCM_SeriesNumber)).trimmed().toInt();
        bool ok = false;
        const int count = QString::fromStdString(Dimse::Text(found, DCM_NumberOfSeriesRelatedInstances))
                              .trimmed()
                              .toInt(&ok);
        // -1 marks a count the server did not give or that is not a number; empty text leaves `ok`
        // false.
        record.instances = ok ? count : -1;
        if (!record.seriesUid.empty()) {
            series.push_back(std::move(record));
        }
    });
}

CPacsError CDimseClient::Retrieve(const std::string& studyUid, const std::string& seriesUid,
                                  const CInstanceSink& sink,
                                  const std::function<void(int expected)>& expected) {
    // The listing tells the series' length (for progress), its instances (to share them out) and
    // its classes (to offer a context for each transfer syntax they may be stored in).
    std::vector<std::string> instances;
    std::vector<std::string> sopClasses;
    DcmDataset keys;
    SeriesKeys(keys, "IMAGE", studyUid, seriesUid);
    keys.putAndInsertString(DCM_SOPInstanceUID, "");
    keys.putAndInsertString(DCM_SOPClassUID, "");
    if (CPacsError error = Dimse::Find(m_server, m_options, keys, [&](DcmDataset& found) {
            const std::string uid = Dimse::Text(found, DCM_SOPInstanceUID);
            const std::string sopClass = Dimse::Text(found, DCM_SOPClassUID);
            if (!uid.empty()) {
                instances.push_back(uid);
            }
            // A linear search keeps each class once, in first-seen order, for the contexts GetEach
            // offers.
            if (!sopClass.empty() &&
                std::find(sopClasses.begin(), sopClasses.end(), sopClass) == sopClasses.end()) {
                sopClasses.push_back(sopClass);
            }
        })) {
        return error;
    }
    // RetrieveEach relies on at least one instance for its receiver count and its chunk division.
    if (instances.empty()) {
        return PacsError(ECode::NotFound, m_server.Display(), "the series has no instances");
    }
    // The count comes from the listing, so the C-GETs below get nullptr instead of `expected`.
    if (expected) {
        expected(static_cast<int>(instances.size()));
    }
    if (m_options.connections <= 1) {
        bool asked = false;
        return Dimse::GetEach(
            m_server, m_options, sopClasses,
            [&](DcmDataset& series) {
                SeriesKeys(series, "SERIES", studyUid, seriesUid);
                // std::exchange returns the old false only once, so one series-level C-GET runs
                // and the second call ends the loop.
                return !std::exchange(asked, true);
            },
            sink, nullptr);
    }
    return RetrieveEach(studyUid, seriesUid, instances, sopClasses, sink);
}

CPacsError CDimseClient::RetrieveEach(const std::string& studyUid, const std::string& seriesUid,
                                      const std::vector<std::string>& instances,
                                      const std::vector<std::string>& sopClasses, const CInstanceSink& sink) {
    // No more threads than instances: 2 instances with 4 connections give 2 receivers. Here
    // connections > 1 and instances ≥ 1, so receivers ≥ 1.
    const int receivers = std::min<int>(m_options.connections, static_cast<int>(instances.size()));
    // Room for two instances per receiver before pushes block. Receivers are counted before any
    // thread starts, so Pop cannot see zero receivers too early.
    CInstanceQueue queue(static_cast<std::size_t>(receivers) * 2);
    queue.AddReceivers(receivers);
    // Each C-GET asks for a list of instances (UID list matching): one C-GET per instance would
    // pay a round trip and the server's lookup for every one. Lists stay well below the 64 kB
    // an element may hold.
    const std::size_t share =
        (instances.size() + static_cast<std::size_t>(receivers) - 1) / static_cast<std::size_t>(receivers);
    // Worked: 10 instances over 4 receivers give share (10+3)/4 = 3 and chunks starting at 0, 3, 6
    // and 9, the last holding one UID. With 1000 over 4, share 250 is capped to 200, so five
    // chunks go to whichever thread asks next.
    const std::size_t chunk = std::min<std::size_t>(share, kMaxUidsPerGet);
    // Each fetch_add hands a thread the next chunk without a lock; the cursor may pass
    // instances.size(), which the check below treats as done.
    std::atomic<std::size_t> nextInstance{0};
    std::mutex failureMutex;
    CPacsError failure;
    std::vector<std::thread> threads;
    for (int i = 0; i < receivers; ++i) {
        threads.emplace_back([&] {
            const CPacsError error = Dimse::GetEach(
                m_server, m_options, sopClasses,
                [&](DcmDataset& keys) {
                    const std::size_t first = nextInstance.fetch_add(chunk);
                    if (first >= instances.size()) {
                        return false;
                    }
                    std::string list;
                    for (std::size_t i = first; i < std::min(first + chunk, instances.size()); ++i) {
                        // Backslash is DICOM's value separator, so three UIDs form one
                        // multi-valued key such as "A\B\C".
                        list += (list.empty() ? "" : "\\") + instances[i];
                    }
                    SeriesKeys(keys, "IMAGE", studyUid, seriesUid);
                    keys.putAndInsertString(DCM_SOPInstanceUID, list.c_str());
                    return true;
                },
                [&queue](CRetrievedInstance instance) { return queue.Push(std::move(instance)); }, nullptr);
            if (error) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                // Only the first error is kept; later ones from other threads are dropped.
                if (!failure) {
                    failure = error;
                }
                // Storing the size makes every thread's next call to the key filler return false,
                // so no new C-GET starts.
                nextInstance = instances.size();  // the others stop after their current instance
            }
            // Must run on every path, or Pop would wait forever for this receiver.
            queue.ReceiverDone();
        });
    }
    bool cancelled = false;
    CRetrievedInstance instance;
    // Pop hands out instances until every receiver has called ReceiverDone and the queue is
    // drained, so the sink runs only on this thread.
    while (queue.Pop(instance)) {
        if (!sink(std::move(instance))) {
            cancelled = true;
            // No new chunks are handed out, and Close clears the queue and makes pushes fail; the
            // loop goes on until the receivers finish and Pop returns false.
            nextInstance = instances.size();
            queue.Close();
        }
    }
    // The threads capture locals by reference, so they must be joined before this function
    // returns.
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Cancellation takes precedence over a failure a receiver recorded.
    if (cancelled) {
        return PacsError(ECode::Cancelled, m_server.Display(), "retrieval stopped");
    }
    return failure;
}
