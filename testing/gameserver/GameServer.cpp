/*
 * Serves framed requests on loopback ports. One thread polls the listeners and accepts, and each
 * connection gets a thread of its own that cuts the byte stream into frames and passes them to the
 * listener's handler, which answers through the Connection. The shared stop_ flag ends both kinds
 * of thread. Call Listen for each port before Start; Wait returns once the accepting thread has
 * joined the connection threads.
 */
#include "testing/gameserver/GameServer.h"

#include "net/NetFrame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gameserver {

namespace {

// Counts connections accepted over the whole run, not those open at once; reaching it ends the
// serving.
constexpr size_t kMaxConnections = 4096;

uint16_t GetU16(const std::string& s, size_t at)
{
    // High byte first: 0x01 0x02 gives 258. The casts keep bytes from 0x80 up from turning
    // negative, and the caller makes sure that both bytes are there.
    return static_cast<uint16_t>((static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]));
}

}  // namespace

bool Connection::Write(const std::string& bytes)
{
    if (closed_)
        return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that
        // would end the process.
        ssize_t rc = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            // Stays set, so later writes fail at once and ServeConnection leaves its loop.
            closed_ = true;
            return false;
        }
        sent += static_cast<size_t>(rc);
    }
    return true;
}

bool Connection::WriteReply(uint16_t type, const std::string& body)
{
    std::string frame;
    if (!BuildReplyFrame(type, body, frame)) {
        std::fprintf(stderr, "gameserver: reply %u too long\n", unsigned(type));
        return false;
    }
    return Write(frame);
}

void Connection::Pause(uint32_t ms)
{
    // Sleeps in short steps so that a stop cuts a long pause short.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop_.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

GameServer::~GameServer()
{
    // The threads use the listeners, so they must have ended before the sockets are closed.
    Stop();
    Wait();
    for (Listener& l : listeners_)
        ::close(l.fd);
}

int GameServer::Listen(const std::string& name, const std::string& route, std::shared_ptr<RequestHandler> handler)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only
    address.sin_port = 0;                              // the system picks a free port
    socklen_t size = sizeof address;
    // getsockname comes after bind, as only then is the port chosen by the system known.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return 0;
    }
    int port = ntohs(address.sin_port);
    // Not to be called while serving: connection threads hold pointers into this vector, which
    // growing could move, and Serve has already built its poll list.
    listeners_.push_back({fd, route, std::move(handler)});
    ports_.emplace_back(name, port);
    return port;
}

void GameServer::Start(std::chrono::milliseconds lifetime)
{
    stop_ = false;
    // Taken before the thread starts, so the lifetime counts from this call.
    auto deadline = std::chrono::steady_clock::now() + lifetime;
    thread_ = std::thread([this, deadline] { Serve(deadline); });
}

void GameServer::Stop()
{
    stop_ = true;
}

void GameServer::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

void GameServer::Serve(std::chrono::steady_clock::time_point deadline)
{
    std::vector<pollfd> polls;
    // Same order as listeners_, so index i below means the same listener in both.
    for (const Listener& l : listeners_)
        polls.push_back({l.fd, POLLIN, 0});
    size_t accepted = 0;
    while (!stop_ && std::chrono::steady_clock::now() < deadline && accepted < kMaxConnections) {
        for (pollfd& p : polls)
            p.revents = 0;
        // The 50 ms limit lets the loop notice a stop or the deadline while no client comes.
        if (::poll(polls.data(), polls.size(), 50) <= 0)
            continue;
        for (size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & POLLIN))
                continue;
            int fd = ::accept4(polls[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Small replies go out at once instead of waiting to be gathered into larger packets.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ++accepted;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, fd, l = &listeners_[i]] { ServeConnection(fd, l); });
        }
    }
    // The loop may have ended by the deadline or the connection limit; without the flag the joins
    // below would wait for clients to leave.
    stop_ = true;
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moved out so that the joins run without holding the mutex.
        threads.swap(connections_);
    }
    for (std::thread& t : threads)
        t.join();
}

void GameServer::ServeConnection(int fd, const Listener* listener)
{
    Connection connection(fd, stop_);
    std::string buffer;
    char chunk[8192];
    const std::string& route = listener->route;
    while (!stop_ && !connection.Closed()) {
        pollfd p = {fd, POLLIN, 0};
        int rc = ::poll(&p, 1, 50);
        if (rc < 0 && errno != EINTR)
            break;
        if (rc <= 0)
            continue;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // 0 means the client closed its side; an incomplete frame in the buffer is dropped.
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
        // The route, two bytes of type and two of body length. With a 3-byte route the header is 7
        // bytes, and a body of 5 makes a frame of 12.
        size_t header = route.size() + 4;
        while (buffer.size() >= header && !connection.Closed()) {
            if (buffer.compare(0, route.size(), route) != 0) {
                std::fprintf(stderr, "gameserver: frame without the route \"%s\", closing\n", route.c_str());
                connection.Close();
                break;
            }
            uint16_t type = GetU16(buffer, route.size());
            size_t length = GetU16(buffer, route.size() + 2);
            // The body has not fully arrived: the buffer is kept and the outer loop reads more.
            if (buffer.size() < header + length)
                break;
            std::string body = buffer.substr(header, length);
            buffer.erase(0, header + length);
            // Runs on this connection's thread, so a handler with several clients can be called
            // from several threads at once.
            listener->handler->OnRequest(connection, type, body);
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace gameserver
