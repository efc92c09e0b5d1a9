#pragma once

#include <QNetworkRequest>
#include <functional>
#include <optional>
#include <string>

#include "pacs/PacsError.h"

class QNetworkAccessManager;
class QNetworkReply;

// One GET and what to do with its answer.
struct CWebTransfer {
    QNetworkRequest request;
    // Called when the answer's head is in with a success status; false (with an error) stops.
    std::function<CPacsError(QNetworkReply& reply)> onHead;
    // Called with each piece of a successful answer's body as it arrives.
    std::function<CPacsError(const QByteArray& bytes)> onBytes;
    // Called once the whole successful answer is in.
    std::function<CPacsError()> onEnd;
};

// Runs GETs, at most `parallel` at once, taking the next from `next` until it has none; every
// transfer is given up after `timeoutMs` of silence. Blocks the calling thread in a local event
// loop. Returns the first error; once one occurs the transfers still running are aborted.
// `server` names the server in the error's text.
CPacsError RunWebTransfers(QNetworkAccessManager& network, const std::string& server, int parallel,
                           int timeoutMs, const std::function<std::optional<CWebTransfer>()>& next);
