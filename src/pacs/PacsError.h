#pragma once

#include <string>

// Why a conversation with a server failed: a code for callers and tests, a line for people that
// names the server and the cause (never a password).
struct CPacsError {
    enum class ECode {
        None,
        BadAddress,    // the server's address or the series' location cannot be read
        Refused,       // nothing listens, or the association was rejected
        Timeout,       // no answer within the timeout
        Unauthorized,  // the server refused the credentials
        NotFound,      // no such study, series or service
        Protocol,      // an answer that is not what the protocol promises, or cut short
        Storage,       // the local cache could not be written
        Cancelled,     // the caller stopped it
    };
    ECode code = ECode::None;
    std::string text;

    explicit operator bool() const { return code != ECode::None; }
};

// An error whose text is "SERVER: CAUSE".
CPacsError PacsError(CPacsError::ECode code, const std::string& server, const std::string& cause);
