// An HTTP collector on 127.0.0.1 for the tests of usage reporting: it records
// what reaches it and answers as a test asks. Nothing here leaves 127.0.0.1.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline std::string Reply(const std::string& status, const std::string& headers = "") {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

inline const std::string kNoContent = Reply("204 No Content");

using Clock = std::chrono::steady_clock;

inline sockaddr_in Loopback(unsigned short port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// How a collector answers a request.
enum class Answer {
    Reply,  // with its reply, then closes
    Never,  // not at all; holds the connection until the client closes it
    Drip,   // starts a reply and sends one more header byte every 500 ms
};

// An HTTP collector on 127.0.0.1 (the given port, or one Windows picks),
// serving on its own thread, one connection at a time. It keeps what every
// connection sent, up to the end of the request head. A connection lasts at
// most kHoldMs.
class LoopbackCollector {
public:
    explicit LoopbackCollector(std::string reply, Answer answer = Answer::Reply, unsigned short port = 0)
        : reply_(std::move(reply)), answer_(answer) {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback(port);
        int exclusive = 1;
        setsockopt(listener_, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                   sizeof exclusive);
        int length = sizeof address;
        if (listener_ == INVALID_SOCKET ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (listener_ != INVALID_SOCKET) closesocket(listener_);
            listener_ = INVALID_SOCKET;
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~LoopbackCollector() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        if (started_) WSACleanup();
    }

    bool listening() const { return listener_ != INVALID_SOCKET; }
    unsigned short port() const { return port_; }
    std::wstring Url(const std::wstring& pathAndQuery, const std::wstring& scheme = L"http") const {
        return scheme + L"://127.0.0.1:" + std::to_wstring(port_) + pathAndQuery;
    }

    // What each connection sent, in the order they came.
    std::vector<std::string> Received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    // The first line of each request.
    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const std::string& bytes : Received()) lines.push_back(bytes.substr(0, bytes.find("\r\n")));
        return lines;
    }

private:
    // Waits up to 50 ms for `s` to become readable; false when it did not or
    // the collector is ending.
    bool Readable(SOCKET s) const {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval wait = {0, 50 * 1000};
        return !stopping_ && select(0, &set, nullptr, nullptr, &wait) == 1;
    }

    void Serve() {
        while (!stopping_) {
            if (!Readable(listener_)) continue;
            const SOCKET client = accept(listener_, nullptr, nullptr);
            if (client != INVALID_SOCKET) Handle(client);
        }
    }

    void Handle(SOCKET client) {
        size_t index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            index = received_.size();
            received_.emplace_back();
        }
        // A client that hangs makes a test fail, not hang: every connection
        // ends at the latest kHoldMs after it was accepted.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kHoldMs);
        auto open = [&] { return !stopping_ && Clock::now() < deadline; };

        // Read until the request head is complete or the client gives up.
        bool headComplete = false;
        while (open() && !headComplete) {
            if (!Readable(client)) continue;
            char buffer[4096];
            const int got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            received_[index].append(buffer, static_cast<size_t>(got));
            headComplete = received_[index].find("\r\n\r\n") != std::string::npos;
        }
        if (headComplete && answer_ == Answer::Reply) {
            send(client, reply_.data(), static_cast<int>(reply_.size()), 0);
            shutdown(client, SD_SEND);
        } else if (headComplete && answer_ == Answer::Never) {
            // Hold the connection until the client closes it.
            char byte;
            while (open()) {
                if (Readable(client) && recv(client, &byte, 1, 0) <= 0) break;
            }
        } else if (headComplete && answer_ == Answer::Drip) {
            send(client, reply_.data(), static_cast<int>(reply_.size()), 0);
            while (open() && send(client, "x", 1, 0) == 1) {
                for (int slice = 0; slice < 10 && open(); ++slice) Sleep(50);
            }
        }
        closesocket(client);
    }

    static constexpr DWORD kHoldMs = 8000;

    std::string reply_;
    Answer answer_;
    bool started_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
};
