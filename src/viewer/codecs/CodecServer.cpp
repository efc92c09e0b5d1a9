// The request loop shared by the decoder processes.
#include "CodecServer.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace CodecProtocol {

namespace {

constexpr int kGraceMs = 1000;
constexpr int kDefaultLimitMs = 60000;

// The timer's signal ends the process: nothing in it is worth saving.
void SetTimer(int milliseconds) {
    itimerval timer{};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

CResponse Failure(const char* reason) {
    CResponse response;
    response.data.assign(reason, reason + std::strlen(reason));
    return response;
}

int ServeRequests(CResponse (*decode)(const CRequest& request)) {
    CRequest request;
    while (ReadRequest(STDIN_FILENO, request)) {
        const int limit = request.format.timeLimitMs > 0 ? request.format.timeLimitMs : kDefaultLimitMs;
        SetTimer(limit + kGraceMs);
        const CResponse response = decode(request);
        SetTimer(0);
        if (!WriteResponse(STDOUT_FILENO, response)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace CodecProtocol
