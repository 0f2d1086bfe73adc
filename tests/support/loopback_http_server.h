/*
 * Answers HTTP requests from a background thread while the test runs its client code in the same
 * process. The constructor opens the socket, learns its port and starts the thread, which takes
 * one connection at a time: it reads the request, notes the path, sends the answer and closes. The
 * test builds addresses from url() and can ask for the noted paths at any time, so that list is
 * guarded by a mutex. The destructor ends the thread before it closes the listening socket.
 */
#pragma once
// A small HTTP/1.0 file server on 127.0.0.1 for the tests that fetch bundles: it listens on a
// free port chosen by the system, serves the files under its folder (404 for anything else) and
// stops when it goes out of scope.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tw::test {

class LoopbackHttpServer {
public:
    // If the socket cannot be set up, no thread is started and port() stays 0.
    explicit LoopbackHttpServer(std::filesystem::path root) : root_(std::move(root)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) return;
        socklen_t len = sizeof addr;
        // Port 0 was asked for, so the number actually given has to be read back, in network byte
        // order.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is listening and all the members that Serve() uses exist.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the socket is closed only after the join, so the thread never polls a
    // closed descriptor.
    ~LoopbackHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock. Paths answered with 404 are in it too.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 50 ms at a time, so stop_ is noticed even when no client connects.
            if (poll(&p, 1, 50) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[2048];
            // A request may arrive in pieces, so reading goes on to the blank line that ends the
            // headers, with a limit on the size.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t n = recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            std::istringstream line(request);
            std::string method, path;
            line >> method >> path;
            {
                // Noted before the answer is sent, so a client that has its answer will find its
                // path in requests().
                std::lock_guard lock(mutex_);
                requests_.push_back(path);
            }
            std::string body, status = "404 Not Found";
            // The leading slash is removed, because joining an absolute path would replace root_
            // instead of extending it.
            const auto file = root_ / path.substr(path.empty() ? 0 : 1);
            std::error_code ec;
            if (method == "GET" && path.find("..") == std::string::npos && std::filesystem::is_regular_file(file, ec)) {
                std::ifstream in(file, std::ios::binary);
                body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                status = "200 OK";
            }
            const std::string answer = "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            // send() may take only part of the data. MSG_NOSIGNAL turns a client that has hung up
            // into an error here instead of a signal that would end the test process.
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

    std::filesystem::path root_;
    int fd_ = -1, port_ = 0;
    // Written by the destructor while the server thread reads it, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace tw::test
