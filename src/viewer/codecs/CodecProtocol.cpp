/*
 * Writes and reads the messages between the viewer engine and a decoder process as raw bytes on a
 * stream socket. Fixed-size values go in their in-memory layout, so both ends must share structure
 * layout and byte order, and each byte string goes as a 64-bit length followed by its bytes. A
 * request is the mark, the transfer syntax, the CFormat, a fragment count and each fragment; a
 * response is a status word, the CFormat and one byte string. The decoder process waits on
 * requests without limit, while the engine's response read can run against a deadline.
 */
#include "CodecProtocol.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace CodecProtocol {

namespace {

// Read first from every request, so a stream that is out of step, or that carries something else,
// is refused before anything is allocated.
constexpr std::uint32_t kRequestMark = 0x52444356;  // "VCDR"
// Limits that no real frame comes near; anything above is a broken message.
constexpr std::uint64_t kMaxMessagePart = std::uint64_t{1} << 31;
// Caps the fragment count read from a request, so a corrupt count cannot make ReadRequest allocate
// millions of vectors.
constexpr std::uint32_t kMaxFragments = 1u << 20;

using CClock = std::chrono::steady_clock;

// Loops until every byte is sent, because a send may move only part of the buffer. MSG_NOSIGNAL
// makes a closed peer give an error rather than a SIGPIPE; an interrupted call is retried, and any
// other error or a zero count fails.
bool Send(int socket, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads exactly `size` bytes, giving up at `deadline` unless it is the clock's maximum.
bool Receive(int socket, void* data, std::size_t size, CClock::time_point deadline) {
    // The deadline bounds the whole read rather than each chunk: the time left is computed again
    // before every poll. With 300 ms left, if half the bytes arrive after 120 ms, the next poll
    // waits about 180 ms. A deadline already past skips the poll and fails.
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        if (deadline != CClock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CClock::now()).count();
            pollfd wanted{socket, POLLIN, 0};
            const int ready = left > 0 ? poll(&wanted, 1, static_cast<int>(left)) : 0;
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return false;
            }
        }
        const ssize_t received = recv(socket, bytes, size, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // A zero count means the peer closed the socket before all bytes came.
        if (received <= 0) {
            return false;
        }
        bytes += received;
        size -= static_cast<std::size_t>(received);
    }
    return true;
}

template <typename T>
bool SendValue(int socket, const T& value) {
    return Send(socket, &value, sizeof value);
}

template <typename T>
bool ReceiveValue(int socket, T& value, CClock::time_point deadline) {
    return Receive(socket, &value, sizeof value, deadline);
}

bool ReceiveBytes(int socket, std::vector<std::uint8_t>& bytes, CClock::time_point deadline) {
    std::uint64_t size = 0;
    // The length is checked before the resize, so a corrupt length over 2^31 fails instead of
    // allocating.
    if (!ReceiveValue(socket, size, deadline) || size > kMaxMessagePart) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return Receive(socket, bytes.data(), bytes.size(), deadline);
}

bool SendBytes(int socket, const void* data, std::size_t size) {
    return SendValue(socket, static_cast<std::uint64_t>(size)) && Send(socket, data, size);
}

}  // namespace

bool WriteRequest(int socket, const std::string& transferSyntax, const CFormat& format,
                  const std::vector<CFragment>& fragments) {
    // The fields go in the order ReadRequest reads them; changing one side without the other
    // desynchronises the stream.
    if (!SendValue(socket, kRequestMark) ||
        !SendBytes(socket, transferSyntax.data(), transferSyntax.size()) || !SendValue(socket, format) ||
        !SendValue(socket, static_cast<std::uint32_t>(fragments.size()))) {
        return false;
    }
    for (const CFragment& fragment : fragments) {
        if (!SendBytes(socket, fragment.data, fragment.size)) {
            return false;
        }
    }
    return true;
}

bool ReadRequest(int socket, CRequest& request) {
    const auto never = CClock::time_point::max();
    std::uint32_t mark = 0;
    std::vector<std::uint8_t> syntax;
    std::uint32_t count = 0;
    if (!ReceiveValue(socket, mark, never) || mark != kRequestMark || !ReceiveBytes(socket, syntax, never) ||
        !ReceiveValue(socket, request.format, never) || !ReceiveValue(socket, count, never) ||
        count > kMaxFragments) {
        return false;
    }
    // The last byte is forced to NUL, so the photometric name is terminated whatever was received.
    request.format.photometric[sizeof request.format.photometric - 1] = '\0';
    request.transferSyntax.assign(syntax.begin(), syntax.end());
    request.fragments.resize(count);
    for (std::vector<std::uint8_t>& fragment : request.fragments) {
        if (!ReceiveBytes(socket, fragment, never)) {
            return false;
        }
    }
    return true;
}

bool WriteResponse(int socket, const CResponse& response) {
    // Status 1 means decoded, 0 means failed with a reason in data, and 2 means not handled; for
    // example, handled false and decoded false gives 2.
    const std::uint32_t status = response.decoded ? 1 : response.handled ? 0 : 2;
    return SendValue(socket, status) && SendValue(socket, response.format) &&
           SendBytes(socket, response.data.data(), response.data.size());
}

bool ReadResponse(int socket, CResponse& response, int timeoutMs) {
    // A negative timeout waits forever; a timeout of 0 gives a deadline already reached, so the
    // first Receive fails without reading.
    const auto deadline =
        timeoutMs < 0 ? CClock::time_point::max() : CClock::now() + std::chrono::milliseconds(timeoutMs);
    std::uint32_t decoded = 0;
    if (!ReceiveValue(socket, decoded, deadline) || !ReceiveValue(socket, response.format, deadline) ||
        !ReceiveBytes(socket, response.data, deadline)) {
        return false;
    }
    response.format.photometric[sizeof response.format.photometric - 1] = '\0';
    response.decoded = decoded == 1;
    // Any status but 1 counts as not decoded, and only 2 counts as not handled, so an unknown
    // status such as 3 reads as a handled failure.
    response.handled = decoded != 2;
    return true;
}

}  // namespace CodecProtocol
