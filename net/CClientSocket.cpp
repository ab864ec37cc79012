#include "net/CClientSocket.h"

#include <cstdio>

#include "foundation/core/Log.h"

CClientSocket::CClientSocket() = default;

CClientSocket::~CClientSocket()
{
    Stop();
    socket_.Close();
}

bool CClientSocket::Connect(const std::string& host, int port, const std::string& route)
{
    host_ = host;
    port_ = port;
    route_ = route;
    abort_.store(false, std::memory_order_release);
    TcpSocket::ConnectResult result = socket_.Connect(host, port, kConnectTimeoutMs, abort_);
    if (result != TcpSocket::ConnectResult::Connected) {
        state_.store(result == TcpSocket::ConnectResult::TimedOut ? kTimedOut : kFailed, std::memory_order_release);
        return false;
    }
    state_.store(kConnected, std::memory_order_release);
    if (!IsThreadRunning())
        Start();
    return true;
}

void CClientSocket::Abort()
{
    abort_.store(true, std::memory_order_release);
    Stop();
}

void CClientSocket::SendData(const std::string& frame, const std::atomic<bool>& stop)
{
    if (GetState() != kConnected)
        return;
    // A non-blocking send may take only part of a frame; the rest follows when the socket can
    // take it, so no frame is cut short on a busy connection.
    size_t sent = 0;
    while (sent < frame.size()) {
        int rc = socket_.SendSome(frame.data() + sent, static_cast<int>(frame.size() - sent));
        if (rc < 0) {
            state_.store(kClosed, std::memory_order_release);
            return;
        }
        sent += static_cast<size_t>(rc);
        if (rc == 0) {
            if (stop.load(std::memory_order_acquire))
                return;
            if (socket_.WaitWritable(50) < 0) {
                state_.store(kClosed, std::memory_order_release);
                return;
            }
        }
    }
}

void CClientSocket::ParseFrames(const char* data, size_t length)
{
    cutter_.Append(data, length);
    ReplyFrame reply;
    while (cutter_.Next(reply)) {
        if (!incoming_.Push(reply))
            Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault, "incoming queue full, reply %u dropped\n",
                unsigned(reply.type));
    }
}

unsigned CClientSocket::ThreadMain()
{
    cutter_.Reset();
    char buffer[kReadSize];
    while (!StopRequested()) {
        int readable = socket_.WaitReadable(5);
        if (readable < 0)
            break;
        if (readable == 0)
            continue;
        int n = socket_.Receive(buffer, kReadSize);
        if (n > 0) {
            ParseFrames(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || n == -2)
            break;  // the server closed the connection, or it was reset
    }
    // Every reply cut so far is in the ring before the state says closed, so the owner who sees
    // the state first never misses one of them.
    if (!StopRequested())
        state_.store(kClosed, std::memory_order_release);
    return 1;
}
