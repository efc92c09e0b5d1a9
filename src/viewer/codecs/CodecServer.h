#pragma once

#include "CodecProtocol.h"

namespace CodecProtocol {

// The loop of a decoder process: reads requests on standard input and answers each on standard
// output (both one socket) until the engine closes it. Each request runs under a timer a little
// longer than its time limit, so that a decoder caught in damaged data ends even if the engine
// that asked has gone away meanwhile. Returns the process's exit status.
int ServeRequests(CResponse (*decode)(const CRequest& request));

// A failed answer with the reason as text.
CResponse Failure(const char* reason);

}  // namespace CodecProtocol
