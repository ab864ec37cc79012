// A loopback stand-in for the game servers: listens on 127.0.0.1 only, on ports the system picks,
// reads request frames (route, 16-bit id, 16-bit length, body) and lets a handler answer with
// reply frames. One thread per connection; everything stops by itself at Stop or at the deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gameserver {

class Connection {
public:
    explicit Connection(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    // Writes all bytes; false once the connection is gone.
    bool Write(const std::string& bytes);
    bool WriteReply(uint16_t type, const std::string& body);
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }
    void Pause(uint32_t ms);

private:
    int fd_;
    const std::atomic<bool>& stop_;
    bool closed_ = false;
};

class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    // Called on the connection's thread; handlers shared by several connections lock themselves.
    virtual void OnRequest(Connection& connection, uint16_t type, const std::string& body) = 0;
};

class GameServer {
public:
    GameServer() = default;
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens a listener for frames that start with route. Returns its port, 0 on failure.
    int Listen(const std::string& name, const std::string& route, std::shared_ptr<RequestHandler> handler);
    // Serves on a thread of its own until Stop or until the lifetime ran out.
    void Start(std::chrono::milliseconds lifetime);
    void Stop();
    // Blocks until the server stopped.
    void Wait();
    const std::vector<std::pair<std::string, int>>& Ports() const { return ports_; }

private:
    struct Listener {
        int fd;
        std::string route;
        std::shared_ptr<RequestHandler> handler;
    };
    void Serve(std::chrono::steady_clock::time_point deadline);
    void ServeConnection(int fd, const Listener* listener);

    std::vector<Listener> listeners_;
    std::vector<std::pair<std::string, int>> ports_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace gameserver
