// BSD sockets for the native build, where the transport is tested and measured.
#include "net/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Fd(intptr_t s)
{
    return static_cast<int>(s);
}

int WaitFor(int fd, short events, uint32_t waitMs)
{
    // poll ignores a negative descriptor and would just sit out the time, so a closed socket is
    // reported as a failure here.
    if (fd < 0)
        return -1;
    pollfd p = {fd, events, 0};
    int rc = ::poll(&p, 1, static_cast<int>(waitMs));
    // A signal that interrupts the wait counts as not ready yet, and the caller may wait again.
    if (rc < 0)
        return errno == EINTR ? 0 : -1;
    if (rc == 0)
        return 0;
    if (p.revents & POLLNVAL)
        return -1;
    return 1;  // readable, writable, hung up or failed: the next call tells which
}

}  // namespace

TcpSocket::TcpSocket() : socket_(-1)
{
    started_ = true;
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

TcpSocket::~TcpSocket()
{
    Close();
}

bool TcpSocket::Valid() const
{
    return socket_ >= 0;
}

TcpSocket::ConnectResult TcpSocket::Connect(const std::string& host, int port, uint32_t timeoutMs,
                                            const std::atomic<bool>& abort)
{
    if (!Valid())
        return ConnectResult::Refused;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return ConnectResult::NotResolved;
    // The AF_INET hint makes the result a sockaddr_in. The lookup was given no service, so the
    // port is filled in below.
    sockaddr_in address;
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(static_cast<uint16_t>(port));

    // Must come before connect, which then returns at once with EINPROGRESS and leaves the waiting
    // to the loop below.
    int fd = Fd(socket_);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return ConnectResult::Connected;
    if (errno != EINPROGRESS)
        return ConnectResult::Refused;
    // Slices of 100 ms let the abort flag be seen between waits; a timeoutMs of 1000 gives at most
    // ten.
    for (uint32_t waited = 0; waited < timeoutMs; waited += 100) {
        if (abort.load(std::memory_order_acquire))
            return ConnectResult::Aborted;
        int rc = WaitFor(fd, POLLOUT, 100);
        if (rc < 0)
            return ConnectResult::Refused;
        if (rc == 0)
            continue;
        // A failed connect ends the wait too, so SO_ERROR decides between success and refusal.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return ConnectResult::Refused;
        return ConnectResult::Connected;
    }
    return ConnectResult::TimedOut;
}

int TcpSocket::WaitReadable(uint32_t waitMs)
{
    return WaitFor(Fd(socket_), POLLIN, waitMs);
}

int TcpSocket::WaitWritable(uint32_t waitMs)
{
    return WaitFor(Fd(socket_), POLLOUT, waitMs);
}

// size must be above 0, because a read of no bytes also returns 0, which stands for a closed peer.
int TcpSocket::Receive(char* buffer, int size)
{
    ssize_t rc = ::recv(Fd(socket_), buffer, static_cast<size_t>(size), 0);
    if (rc < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? -1 : -2;
    return static_cast<int>(rc);
}

int TcpSocket::SendSome(const char* data, int size)
{
    // No SIGPIPE when the server has gone: the failure is reported by the result instead.
    ssize_t rc = ::send(Fd(socket_), data, static_cast<size_t>(size), MSG_NOSIGNAL);
    // A full send buffer or a signal gives 0, so the same data can be sent again. A positive
    // result may still be less than size.
    if (rc < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    return static_cast<int>(rc);
}

void TcpSocket::Close()
{
    if (Valid()) {
        ::close(Fd(socket_));
        // Makes a second Close, such as the destructor's, do nothing; the system may have given
        // the old number to another descriptor by then.
        socket_ = -1;
    }
}
