/*
 * Runs a small HTTP or HTTPS server on localhost for tests. Each new connection's socket waits for
 * a full request head, records the target and headers, finds a response by path, writes it with
 * "Connection: close", and disconnects. HoldUntilWaiting queues the answers to matching targets
 * and sends them together once enough are waiting. Sockets delete themselves when they disconnect;
 * each queued answer holds a QPointer, so a socket gone before its answer is sent is skipped.
 */
#include "LocalHttpServer.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <utility>

CLocalHttpServer::CLocalHttpServer() : m_server(std::make_unique<QTcpServer>()) {
    // Listening without a port lets the system choose one; Host reports it.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &CLocalHttpServer::OnConnection);
}

CLocalHttpServer::CLocalHttpServer(const QSslConfiguration& tls) {
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    m_server->listen(QHostAddress::LocalHost);
    // A TLS connection is pending once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &CLocalHttpServer::OnConnection);
}

void CLocalHttpServer::Serve(const QByteArray& path, SResponse response) {
    m_responses.insert(path, std::move(response));
}

QString CLocalHttpServer::Host() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

// The probe takes a free port from the system and frees it again when it goes out of scope.
quint16 CLocalHttpServer::ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // closed again when `probe` goes
}

void CLocalHttpServer::HoldUntilWaiting(int count, const QByteArray& prefix) {
    m_holdCount = count;
    m_holdPrefix = prefix;
}

void CLocalHttpServer::OnConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // The whole head has arrived once the blank line has.
            if (!socket->peek(64 * 1024).contains("\r\n\r\n")) {
                return;
            }
            // Splitting the request line on spaces makes item 1 the target; value() gives an empty
            // target when it is missing.
            const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
            // Everything after the request line that has arrived, header lines included, is
            // recorded as this request's headers.
            m_headers.append(socket->readAll());
            const QByteArray target = requestLine.value(1);
            m_requests.append(QString::fromLatin1(target));
            // The query is cut off before the lookup, so "/page.php?a=1" finds the response for
            // "/page.php".
            const auto found = m_responses.constFind(target.split('?').first());
            const SResponse response =
                found != m_responses.constEnd() ? *found : SResponse{404, "text/plain", "not found", true};
            // An unanswered request leaves the socket open with nothing sent.
            if (!response.answer) {
                return;
            }
            const QPointer<QTcpSocket> guarded(socket);
            const auto answer = [guarded, response] {
                if (!guarded) {
                    return;
                }
                guarded->write("HTTP/1.1 " + QByteArray::number(response.status) +
                               " Status\r\nContent-Type: " + response.contentType +
                               "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                               "\r\nConnection: close\r\n\r\n" + response.body);
                guarded->disconnectFromHost();
            };
            // The count is reset before the held answers run, and std::exchange empties the queue
            // first; the answers go out in the order their requests came.
            if (m_holdCount > 0 && target.startsWith(m_holdPrefix)) {
                m_held.push_back(answer);
                if (static_cast<int>(m_held.size()) >= m_holdCount) {
                    m_holdCount = 0;
                    for (const auto& held : std::exchange(m_held, {})) {
                        held();
                    }
                }
                return;
            }
            // Requests that are not held are answered at once.
            answer();
        });
    }
}
