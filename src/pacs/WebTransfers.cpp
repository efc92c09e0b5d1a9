// GETs run side by side on one network access manager, each watched for silence.
#include "WebTransfers.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <list>
#include <memory>
#include <vector>

namespace {

using ECode = CPacsError::ECode;

struct CRunning {
    CWebTransfer transfer;
    QNetworkReply* reply = nullptr;  // owned here, deleted when the transfer ends
    QTimer silence;
    bool headSeen = false;
    bool timedOut = false;
};

CPacsError NetworkError(const std::string& server, const QNetworkReply& reply, bool timedOut, int timeoutMs) {
    if (timedOut) {
        return PacsError(ECode::Timeout, server,
                         "no answer within " + std::to_string((timeoutMs + 999) / 1000) + " s");
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401 || status == 403) {
        return PacsError(ECode::Unauthorized, server,
                         "the server refused the credentials (HTTP " + std::to_string(status) + ")");
    }
    if (status == 404) {
        return PacsError(ECode::NotFound, server, "not found (HTTP 404)");
    }
    if (status >= 300) {
        return PacsError(ECode::Protocol, server, "the server answered HTTP " + std::to_string(status));
    }
    switch (reply.error()) {
        case QNetworkReply::ConnectionRefusedError:
            return PacsError(ECode::Refused, server, "connection refused");
        case QNetworkReply::HostNotFoundError:
            return PacsError(ECode::Refused, server, "host not found");
        case QNetworkReply::SslHandshakeFailedError:
            return PacsError(ECode::Refused, server,
                             "the secure connection failed (" + reply.errorString().toStdString() + ")");
        case QNetworkReply::TimeoutError:
            return PacsError(ECode::Timeout, server, "no answer");
        default:
            return PacsError(ECode::Protocol, server, reply.errorString().toStdString());
    }
}

}  // namespace

CPacsError RunWebTransfers(QNetworkAccessManager& network, const std::string& server, int parallel,
                           int timeoutMs, const std::function<std::optional<CWebTransfer>()>& next) {
    QEventLoop loop;
    std::list<CRunning> running;
    CPacsError failure;
    bool exhausted = false;

    const auto fail = [&](CPacsError error) {
        if (!failure) {
            failure = std::move(error);
        }
        // Aborting finishes a transfer at once, which takes it out of `running`.
        std::vector<QPointer<QNetworkReply>> replies;
        for (CRunning& other : running) {
            replies.emplace_back(other.reply);
        }
        for (const QPointer<QNetworkReply>& reply : replies) {
            if (reply) {
                reply->abort();
            }
        }
    };
    std::function<void()> startMore;
    const auto finish = [&](std::list<CRunning>::iterator it) {
        QNetworkReply& reply = *it->reply;
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!failure) {
            if (reply.error() != QNetworkReply::NoError || it->timedOut || status >= 300) {
                fail(NetworkError(server, reply, it->timedOut, timeoutMs));
            } else if (const CPacsError error = it->transfer.onEnd ? it->transfer.onEnd() : CPacsError{}) {
                fail(error);
            }
        }
        reply.deleteLater();
        running.erase(it);
        startMore();
    };
    const auto readBody = [&](CRunning& run) {
        QNetworkReply& reply = *run.reply;
        run.silence.start();
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!reply.isOpen()) {
            return;  // aborted
        }
        if (failure || status >= 300 || reply.error() != QNetworkReply::NoError) {
            reply.readAll();  // an error page is not data
            return;
        }
        if (!run.headSeen) {
            run.headSeen = true;
            if (const CPacsError error = run.transfer.onHead ? run.transfer.onHead(reply) : CPacsError{}) {
                fail(error);
                return;
            }
        }
        const QByteArray bytes = reply.readAll();
        if (!bytes.isEmpty() && run.transfer.onBytes) {
            if (const CPacsError error = run.transfer.onBytes(bytes)) {
                fail(error);
            }
        }
    };
    startMore = [&] {
        while (!failure && !exhausted && static_cast<int>(running.size()) < parallel) {
            std::optional<CWebTransfer> transfer = next();
            if (!transfer) {
                exhausted = true;
                break;
            }
            running.emplace_back();
            auto it = std::prev(running.end());
            CRunning& run = *it;
            run.transfer = std::move(*transfer);
            run.reply = network.get(run.transfer.request);
            run.silence.setSingleShot(true);
            run.silence.setInterval(timeoutMs);
            QObject::connect(&run.silence, &QTimer::timeout, run.reply, [&run] {
                run.timedOut = true;
                run.reply->abort();
            });
            QObject::connect(run.reply, &QNetworkReply::readyRead, run.reply, [&, it] { readBody(*it); });
            QObject::connect(run.reply, &QNetworkReply::uploadProgress, run.reply,
                             [&run] { run.silence.start(); });
            QObject::connect(run.reply, &QNetworkReply::finished, run.reply, [&, it] {
                readBody(*it);
                finish(it);
            });
            run.silence.start();
        }
        if (running.empty()) {
            loop.quit();
        }
    };
    startMore();
    if (!running.empty()) {
        loop.exec();
    }
    return failure;
}
