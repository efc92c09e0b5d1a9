#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <memory>
#include <vector>

// An HTTP (or HTTPS) server on 127.0.0.1 for one test, on a port the system picks; it answers while the
// test runs the event loop and stops with the object.
class CLocalHttpServer : public QObject {
public:
    struct SResponse {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        // False: the request is read and never answered.
        bool answer = true;
    };

    CLocalHttpServer();
    // An HTTPS server with this certificate and key.
    explicit CLocalHttpServer(const QSslConfiguration& tls);

    // The response to requests for `path` (the target without its query); others get 404.
    void Serve(const QByteArray& path, SResponse response);
    // Holds the answers to requests whose target starts with `prefix` until `count` of them are
    // waiting, then answers them all: only a client that asks that many at once gets answers.
    void HoldUntilWaiting(int count, const QByteArray& prefix);
    // "127.0.0.1:port".
    QString Host() const;
    // The request targets received so far, in order ("/page.php?a=1").
    const QStringList& Requests() const { return m_requests; }
    // The header lines of each request, in the same order.
    const QList<QByteArray>& Headers() const { return m_headers; }

    // A local port on which nothing listens, so that connecting to it is refused.
    static quint16 ClosedPort();

private:
    void OnConnection();

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, SResponse> m_responses;
    QStringList m_requests;
    QList<QByteArray> m_headers;
    int m_holdCount = 0;
    QByteArray m_holdPrefix;
    std::vector<std::function<void()>> m_held;
};
