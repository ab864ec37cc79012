// The game's small web site in the loopback world, over HTTP on 127.0.0.1: the ranking page
// "topuser.htm" built from the world's own pets, the club page, the help page of the fight, a
// style sheet and pictures; and a few pages for the client's tests under "/probe/" (a redirect,
// a redirect loop, one to a file, an oversized page, two pages that share a picture, and
// "/probe/hits?<path>", how many GETs of the path were served). GET only, one request per connection.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gameserver {

struct Standing {
    std::string pet;    // UTF-8
    std::string owner;  // UTF-8 nickname
    int32_t experience = 0;
};

class WebSite {
public:
    // `standings` is asked for the pets at every request of the ranking page.
    explicit WebSite(std::function<std::vector<Standing>()> standings);
    ~WebSite();
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    // Listens on `port` when it is free, else on one the system picks; returns the port, 0 on failure.
    int Listen(int port = 0);
    void Start(std::chrono::milliseconds lifetime);
    void Stop();

    struct Response {
        int status = 200;
        std::string type;  // content type
        std::string location;
        std::string body;
        bool withLength = true;
    };
    // The answer to a GET of `path` (query included).
    Response Answer(const std::string& path) const;

private:
    void Serve(std::chrono::steady_clock::time_point deadline);
    void ServeConnection(int fd);

    std::function<std::vector<Standing>()> standings_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::mutex hitsMutex_;
    std::map<std::string, int> hits_;  // GETs served, by path without query
};

}  // namespace gameserver
