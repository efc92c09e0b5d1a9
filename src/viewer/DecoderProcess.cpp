// The decoder process: starting it, the pool of idle ones, and one frame's round trip.
#include "DecoderProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "CodecProtocol.h"
#include "platform/CompanionProgram.h"

extern char** environ;

namespace {

// One running decoder process and the socket to it.
class CDecoderProcess {
public:
    // Starts `name`, the decoder program that comes with this one; never one found on the search
    // path, which may belong to another version, speaking another protocol.
    static std::unique_ptr<CDecoderProcess> Start(const std::string& name, std::string& error) {
        const std::string program = FindCompanionProgram(name);
        if (!program.empty()) {
            int sockets[2];
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
                error = "no socket for the decoder";
                return nullptr;
            }
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
            posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
            // The decoders' own messages would only clutter the program's error stream.
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            pid_t pid = 0;
            const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
            posix_spawn_file_actions_destroy(&actions);
            close(sockets[1]);
            if (failed == 0) {
                return std::unique_ptr<CDecoderProcess>(new CDecoderProcess(pid, sockets[0]));
            }
            close(sockets[0]);
        }
        error = "the decoder program " + name + " cannot be started";
        return nullptr;
    }

    ~CDecoderProcess() {
        close(m_socket);
        if (m_broken) {
            kill(m_pid, SIGKILL);
        }
        waitpid(m_pid, nullptr, 0);
    }

    CDecoderProcess(const CDecoderProcess&) = delete;
    CDecoderProcess& operator=(const CDecoderProcess&) = delete;

    bool Broken() const { return m_broken; }
    // Whether it has answered a request before.
    bool Served() const { return m_served; }

    // Sends one frame and waits for the answer; false (and broken) when the process dies, stops
    // answering or answers nonsense.
    bool Decode(const std::string& transferSyntax, const CodecProtocol::CFormat& format,
                const std::vector<CodecProtocol::CFragment>& fragments, CodecProtocol::CResponse& response) {
        if (!CodecProtocol::WriteRequest(m_socket, transferSyntax, format, fragments) ||
            !CodecProtocol::ReadResponse(m_socket, response, format.timeLimitMs)) {
            m_broken = true;
        }
        m_served = true;
        return !m_broken;
    }

private:
    CDecoderProcess(pid_t pid, int socket) : m_pid(pid), m_socket(socket) {}

    pid_t m_pid;
    int m_socket;
    bool m_broken = false;
    bool m_served = false;
};

// Idle decoder processes of each program, shared by all documents; one is started for each frame
// decoded at once. When the program ends, the idle ones are ended and awaited, and one still in
// use is ended as it is given back, so that no decoder outlives the program that started it.
class CDecoderPool {
public:
    static CDecoderPool& Get() {
        // Never destroyed: decoding threads may still give processes back during exit.
        static CDecoderPool* pool = [] {
            auto* created = new CDecoderPool;
            std::atexit([] { Get().Close(); });
            return created;
        }();
        return *pool;
    }

    std::unique_ptr<CDecoderProcess> Acquire(const std::string& program, std::string& error) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<std::unique_ptr<CDecoderProcess>>& idle = m_idle[program];
            if (!idle.empty()) {
                std::unique_ptr<CDecoderProcess> process = std::move(idle.back());
                idle.pop_back();
                return process;
            }
        }
        return CDecoderProcess::Start(program, error);
    }

    void Release(const std::string& program, std::unique_ptr<CDecoderProcess> process) {
        if (process && !process->Broken()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_closed) {
                m_idle[program].push_back(std::move(process));
            }
        }
        // Otherwise the process ends here, and is awaited.
    }

private:
    // Closing a process's socket ends it; its destructor waits for it.
    void Close() {
        std::map<std::string, std::vector<std::unique_ptr<CDecoderProcess>>> ending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
            ending.swap(m_idle);
        }
    }

    std::mutex m_mutex;
    std::map<std::string, std::vector<std::unique_ptr<CDecoderProcess>>> m_idle;
    bool m_closed = false;
};

}  // namespace

EFrameDecode DecodeInDecoderProcess(const std::string& program, const std::vector<CByteView>& fragments,
                                    const std::string& transferSyntax, int timeLimitMs, CPixelFormat& format,
                                    std::vector<std::uint8_t>& out, std::string& error) {
    std::vector<CodecProtocol::CFragment> parts;
    std::size_t total = 0;
    for (const CByteView& fragment : fragments) {
        parts.push_back({fragment.data, fragment.size});
        total += fragment.size;
    }
    if (total == 0) {
        error = "The frame has no compressed data.";
        return EFrameDecode::Failed;
    }
    CodecProtocol::CFormat request;
    request.rows = format.rows;
    request.columns = format.columns;
    request.samplesPerPixel = format.samplesPerPixel;
    request.bitsAllocated = format.bitsAllocated;
    request.bitsStored = format.bitsStored;
    request.highBit = format.highBit;
    request.isSigned = format.isSigned ? 1 : 0;
    request.planar = format.planar ? 1 : 0;
    std::snprintf(request.photometric, sizeof request.photometric, "%s", format.photometricText.c_str());
    request.timeLimitMs = timeLimitMs;

    // A decoder process that fails is tried once more in a fresh one when it had served before: an
    // idle one may have been ended from outside. A fresh one that fails has failed on the frame.
    CDecoderPool& pool = CDecoderPool::Get();
    CodecProtocol::CResponse response;
    bool answered = false;
    bool timedOut = false;
    for (bool retry = true; retry && !answered && !timedOut;) {
        std::unique_ptr<CDecoderProcess> process = pool.Acquire(program, error);
        if (!process) {
            error = "The frame cannot be decoded: " + error + ".";
            return EFrameDecode::Failed;
        }
        retry = process->Served();
        const auto started = std::chrono::steady_clock::now();
        answered = process->Decode(transferSyntax, request, parts, response);
        timedOut =
            !answered && std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(timeLimitMs);
        pool.Release(program, std::move(process));
    }
    if (!answered) {
        error = timedOut
                    ? "The decoder took longer than " + std::to_string(timeLimitMs) + " ms on this frame."
                    : "The decoder failed on this frame's data.";
        return EFrameDecode::Failed;
    }
    if (!response.handled) {
        return EFrameDecode::NotHandled;
    }
    if (!response.decoded) {
        error.assign(response.data.begin(), response.data.end());
        return EFrameDecode::Failed;
    }
    const CodecProtocol::CFormat& decoded = response.format;
    format.bitsAllocated = decoded.bitsAllocated;
    format.bitsStored = decoded.bitsStored;
    format.highBit = decoded.highBit;
    format.isSigned = decoded.isSigned != 0;
    format.planar = decoded.planar != 0;
    SetPhotometric(format, decoded.photometric);
    // Decoders deliver every sample at full resolution.
    format.subsampled = false;
    out = std::move(response.data);
    return EFrameDecode::Decoded;
}
