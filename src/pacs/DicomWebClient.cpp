// The DICOMweb client: QIDO-RS searches and WADO-RS retrieval.
#include "DicomWebClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <memory>

#include "pacs/DicomJson.h"
#include "pacs/MultipartReader.h"
#include "pacs/WebTransfers.h"

namespace {

using ECode = CPacsError::ECode;

// Request also compares against this to tell searches from instance retrieval.
constexpr char kJson[] = "application/dicom+json";
// Instances as stored: without a transfer syntax the server must send explicit little endian,
// transcoding compressed instances (slowly, lossily, or not at all).
constexpr char kMultipartDicom[] = "multipart/related; type=\"application/dicom\"; transfer-syntax=*";
// Attributes asked for beyond those a server returns by default.
constexpr char kStudyFields[] = "00081030,00080050,00100020";
// The description, number and instance count that ParseSeriesJson reads beside the UID and
// modality.
constexpr char kSeriesFields[] = "0008103E,00200011,00201209";

// A part is a whole DICOM file: 128 bytes of preamble, then "DICM".
bool IsDicomFile(const QByteArray& bytes) {
    // The size check comes first: a part of 131 bytes or fewer cannot hold both preamble and mark
    // and is refused.
    return bytes.size() >= 132 && bytes.mid(128, 4) == "DICM";
}

// A name's component separator and spaces go as the one-character wildcard: URLs must carry them
// percent-encoded, and some servers (Orthanc 1.10) match the encoded text without decoding it.
std::string PortableName(std::string name) {
    // "DOE^JOHN" becomes "DOE?JOHN"; the '?' still matches the original character, so the search
    // widens but cannot lose the study.
    for (char& c : name) {
        if (c == '^' || c == ' ') {
            c = '?';
        }
    }
    return name;
}

// Empty keys are left out so they do not narrow the search.
void AddIf(QUrlQuery& query, const char* key, const std::string& value) {
    if (!value.empty()) {
        query.addQueryItem(QLatin1String(key), QString::fromStdString(value));
    }
}

}  // namespace

CDicomWebClient::CDicomWebClient(CPacsServer server, CPacsOptions options)
    : m_server(std::move(server)), m_options(std::move(options)) {
    // When the file yields no certificate, m_trusted stays empty and Request leaves the TLS
    // settings untouched.
    if (!m_options.trustedCertificates.empty()) {
        m_trusted = QSslCertificate::fromPath(QString::fromStdString(m_options.trustedCertificates));
    }
}

QNetworkRequest CDicomWebClient::Request(const QString& path, const QUrlQuery& query,
                                         const QByteArray& accept) const {
    // The path is appended to the root's own path: a root ending in "/dicom-web" with "/studies"
    // gives "/dicom-web/studies".
    QUrl url = m_server.webRoot;
    url.setPath(url.path() + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", accept);
    if (accept != kJson) {
        // Pixel data hardly compresses, and a server that compresses it anyway (Orthanc does when
        // asked) spends far longer on it than the bytes take to travel: instances come as they are.
        request.setRawHeader("Accept-Encoding", "identity");
    }
    if (!m_trusted.isEmpty()) {
        // The given certificates join the default CA set rather than replace it, so servers signed
        // by a system CA still pass.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_trusted);
        request.setSslConfiguration(tls);
    }
    // A bearer token takes precedence over user and password; with neither set, no Authorization
    // header goes out.
    if (!m_server.token.empty()) {
        request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(m_server.token));
    } else if (!m_server.user.empty()) {
        request.setRawHeader(
            "Authorization",
            "Basic " + QByteArray::fromStdString(m_server.user + ":" + m_server.password).toBase64());
    }
    // Our own silence timer gives the reason; this one only guards against a stalled transfer
    // that the timer somehow misses.
    request.setTransferTimeout(m_options.timeoutMs * 2);
    return request;
}

CPacsError CDicomWebClient::GetJson(QNetworkAccessManager& network, const QString& path,
                                    const QUrlQuery& query, QByteArray& body) {
    // The factory below hands out the one transfer on its first call and nullopt after, so exactly
    // one request runs on one connection.
    bool sent = false;
    body.clear();
    CWebTransfer transfer;
    transfer.request = Request(path, query, kJson);
    // The answer arrives in chunks; each is appended so `body` holds the whole JSON when the
    // transfer ends.
    transfer.onBytes = [&body](const QByteArray& bytes) {
        body.append(bytes);
        return CPacsError{};
    };
    return RunWebTransfers(network, m_server.Display(), 1, m_options.timeoutMs,
                           [&]() -> std::optional<CWebTransfer> {
                               if (sent) {
                                   return std::nullopt;
                               }
                               sent = true;
                               return transfer;
                           });
}

CPacsError CDicomWebClient::Echo() {
    QNetworkAccessManager network;
    QByteArray body;
    QUrlQuery query;
    // One match keeps the answer small; success means the server answered and the answer parsed as
    // a study array, even an empty one.
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("1"));
    if (CPacsError error = GetJson(network, QStringLiteral("/studies"), query, body)) {
        return error;
    }
    std::vector<CStudyRecord> ignored;
    std::string reason;
    return ParseStudiesJson(body, ignored, reason) ? CPacsError{}
                                                   : PacsError(ECode::Protocol, m_server.Display(), reason);
}

CPacsError CDicomWebClient::FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) {
    QUrlQuery keys;
    // Only the patient name is made portable; the other keys go as given.
    AddIf(keys, "PatientName", PortableName(query.patientName));
    AddIf(keys, "PatientID", query.patientId);
    AddIf(keys, "StudyDate", query.DateRange());
    AddIf(keys, "ModalitiesInStudy", query.modality);
    AddIf(keys, "AccessionNumber", query.accessionNumber);
    // Sent with every search, empty keys or not.
    keys.addQueryItem(QStringLiteral("includefield"), QLatin1String(kStudyFields));
    QNetworkAccessManager network;
    QByteArray body;
    if (CPacsError error = GetJson(network, QStringLiteral("/studies"), keys, body)) {
        return error;
    }
    std::string reason;
    return ParseStudiesJson(body, studies, reason) ? CPacsError{}
                                                   : PacsError(ECode::Protocol, m_server.Display(), reason);
}

CPacsError CDicomWebClient::FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                                       std::vector<CSeriesRecord>& series) {
    QUrlQuery keys;
    AddIf(keys, "Modality", query.modality);
    keys.addQueryItem(QStringLiteral("includefield"), QLatin1String(kSeriesFields));
    QNetworkAccessManager network;
    QByteArray body;
    const QString path = QStringLiteral("/studies/%1/series").arg(QString::fromStdString(study.studyUid));
    if (CPacsError error = GetJson(network, path, keys, body)) {
        return error;
    }
    std::string reason;
    return ParseSeriesJson(body, study, series, reason)
               ? CPacsError{}
               : PacsError(ECode::Protocol, m_server.Display(), reason);
}

CPacsError CDicomWebClient::Retrieve(const std::string& studyUid, const std::string& seriesUid,
                                     const CInstanceSink& sink,
                                     const std::function<void(int expected)>& expected) {
    QNetworkAccessManager network;
    const QString seriesPath = QStringLiteral("/studies/%1/series/%2")
                                   .arg(QString::fromStdString(studyUid), QString::fromStdString(seriesUid));
    QByteArray body;
    // The instance list comes first, so the count reaches `expected` before any bytes of pixel
    // data are asked for.
    if (CPacsError error = GetJson(network, seriesPath + QStringLiteral("/instances"), {}, body)) {
        return error;
    }
    std::vector<std::string> uids;
    std::string reason;
    if (!ParseInstancesJson(body, uids, reason)) {
        return PacsError(ECode::Protocol, m_server.Display(), reason);
    }
    // An empty list is reported as NotFound instead of a retrieval that quietly delivers nothing.
    if (uids.empty()) {
        return PacsError(ECode::NotFound, m_server.Display(), "the series has no instances");
    }
    if (expected) {
        expected(static_cast<int>(uids.size()));
    }
    std::vector<QString> paths;
    // One connection fetches the whole series as one multipart answer; `uids` shrinks to one empty
    // string to stay index-aligned with `paths`, so those instances reach the sink without a UID.
    if (m_options.connections <= 1) {
        paths.push_back(seriesPath);
        uids.assign(1, std::string());
    } else {
        for (const std::string& uid : uids) {
            paths.push_back(seriesPath + QStringLiteral("/instances/") + QString::fromStdString(uid));
        }
    }
    return FetchInstances(network, paths, uids, sink);
}

CPacsError CDicomWebClient::FetchInstances(QNetworkAccessManager& network, const std::vector<QString>& paths,
                                           const std::vector<std::string>& uids, const CInstanceSink& sink) {
    const std::string server = m_server.Display();
    // Each call of makeTransfer takes the next path in order, until every path has been handed
    // out.
    std::size_t nextIndex = 0;
    // Each transfer reads its own multipart stream; the readers live as long as this call.
    std::vector<std::unique_ptr<CMultipartReader>> readers;
    bool cancelled = false;
    const auto makeTransfer = [&]() -> std::optional<CWebTransfer> {
        if (nextIndex >= paths.size()) {
            return std::nullopt;
        }
        const std::size_t index = nextIndex++;
        const std::string uid = uids[index];
        // The slot is made now and filled in onHead once the boundary is known; onBytes and onEnd
        // reach the reader through this reference.
        readers.push_back(nullptr);
        std::unique_ptr<CMultipartReader>& reader = readers.back();
        CWebTransfer transfer;
        transfer.request = Request(paths[index], {}, kMultipartDicom);
        transfer.onHead = [&, uid](QNetworkReply& reply) {
            const QByteArray boundary =
                CMultipartReader::Boundary(reply.header(QNetworkRequest::ContentTypeHeader).toByteArray());
            // Without a boundary in Content-Type the body cannot be split into parts, so the
            // transfer fails before any byte is read.
            if (boundary.isEmpty()) {
                return PacsError(ECode::Protocol, server, "the answer is not a multipart/related stream");
            }
            reader = std::make_unique<CMultipartReader>(boundary, [&, uid](QByteArray part) {
                // Returning false stops the reader; as `cancelled` stays unset, onBytes reports it
                // as a protocol error with the reader's reason.
                if (!IsDicomFile(part)) {
                    return false;
                }
                if (!sink(CRetrievedInstance{std::move(part), uid})) {
                    // Marks the stop as the sink's choice, so onBytes reports Cancelled rather
                    // than a malformed stream.
                    cancelled = true;
                    return false;
                }
                return true;
            });
            return CPacsError{};
        };
        transfer.onBytes = [&](const QByteArray& bytes) {
            if (!reader->Feed(bytes)) {
                return cancelled
                           ? PacsError(ECode::Cancelled, server, "retrieval stopped")
                           : PacsError(ECode::Protocol, server,
                                       "the answer is not a stream of DICOM files (" + reader->Error() + ")");
            }
            return CPacsError{};
        };
        transfer.onEnd = [&]() {
            // A transfer that never reached onHead has no reader and counts as cut short, as does
            // a stream ending before its closing boundary.
            if (!reader || !reader->IsComplete()) {
                return PacsError(ECode::Protocol, server, "the answer was cut short");
            }
            return CPacsError{};
        };
        return transfer;
    };
    // `readers` must not move while transfers hold references into it.
    readers.reserve(paths.size());
    // A connection count of zero or less still runs one connection at a time.
    return RunWebTransfers(network, server, std::max(1, m_options.connections), m_options.timeoutMs,
                           makeTransfer);
}
