#pragma once
// Small HTTP servers on the loopback for the error reports: one that answers as the cloud
// database does, and one that accepts and never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A database that answers like the cloud one: a small HTTP server on the loopback that
// stores what is PUT and tells the test.
class FakeDatabase {
public:
    FakeDatabase() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 8) != 0) return;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~FakeDatabase() {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        if (thread.joinable()) thread.join();
    }
    void Serve() {
        for (;;) {
            int c = ::accept(listener, nullptr, nullptr);
            if (c < 0) return;
            std::string in;
            char buf[4096];
            size_t headerEnd = std::string::npos, need = 0;
            while (true) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
                if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                    auto at = in.find("Content-Length: ");
                    need = at < headerEnd ? std::stoul(in.substr(at + 16)) : 0;
                }
                if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + need) break;
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnull";
            (void)!::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
            if (headerEnd == std::string::npos) continue;
            std::lock_guard<std::mutex> lock(mutex);
            requestLines.push_back(in.substr(0, in.find("\r\n")));
            headers.push_back(in.substr(0, headerEnd));
            bodies.push_back(in.substr(headerEnd + 4));
            cv.notify_all();
        }
    }
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        // The report travels on the game's worker thread; this waits for it, up to a bound.
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return bodies.size() >= count; });
    }
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> requestLines, headers, bodies;
};

struct EnvVar {
    EnvVar(const char* n, const std::string& v) : name(n) { ::setenv(n, v.c_str(), 1); }
    ~EnvVar() { ::unsetenv(name); }
    const char* name;
};

// Accepts every connection and holds it open without a word.
class SilentServer {
public:
    SilentServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listener, 512) != 0) return;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        thread = std::thread([this] {
            for (;;) {
                int c = ::accept(listener, nullptr, nullptr);
                if (c < 0) return;
                std::lock_guard<std::mutex> lock(mutex);
                held.push_back(c);
                cv.notify_all();
            }
        });
    }
    ~SilentServer() {
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        if (thread.joinable()) thread.join();
        for (int c : held) ::close(c);
    }
    // Waits (up to a bound) until `count` connections are held.
    bool WaitForHeld(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return held.size() >= count; });
    }
    int listener = -1;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<int> held;
};
