#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrlQuery>

#include "pacs/PacsClient.h"

class QNetworkAccessManager;

// QIDO-RS searches and WADO-RS retrieval over HTTP(S). Certificates are checked as the
// system's trust store says; credentials go in an Authorization header (basic or bearer).
// A retrieval lists the series' instances, then fetches them over several connections, each
// answer read as a multipart stream; with one connection it asks for the whole series at once.
class CDicomWebClient : public IPacsClient {
public:
    CDicomWebClient(CPacsServer server, CPacsOptions options);

    CPacsError Echo() override;
    CPacsError FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) override;
    CPacsError FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                          std::vector<CSeriesRecord>& series) override;
    CPacsError Retrieve(const std::string& studyUid, const std::string& seriesUid, const CInstanceSink& sink,
                        const std::function<void(int expected)>& expected) override;

private:
    QNetworkRequest Request(const QString& path, const QUrlQuery& query, const QByteArray& accept) const;
    CPacsError GetJson(QNetworkAccessManager& network, const QString& path, const QUrlQuery& query,
                       QByteArray& body);
    // Fetches the multipart answers of `paths`, `connections` at a time, into `sink`.
    CPacsError FetchInstances(QNetworkAccessManager& network, const std::vector<QString>& paths,
                              const std::vector<std::string>& uids, const CInstanceSink& sink);

    CPacsServer m_server;
    CPacsOptions m_options;
    QList<QSslCertificate> m_trusted;
};
