// The TCP socket of one game-server connection: Windows Sockets in the program, BSD sockets in the
// native test build. Connects are bounded in time; after connecting the socket is non-blocking.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class TcpSocket {
public:
    enum class ConnectResult { Connected, NotResolved, Refused, TimedOut, Aborted };

    // Starts the socket layer for this object's life and makes the socket (IPv4, stream).
    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    bool Valid() const;
    // Resolves the host and connects, waiting at most timeoutMs; the abort flag ends the wait early.
    ConnectResult Connect(const std::string& host, int port, uint32_t timeoutMs, const std::atomic<bool>& abort);
    // 1 readable (data or end of stream), 0 not readable yet, -1 failure. Waits at most waitMs.
    int WaitReadable(uint32_t waitMs);
    // 1 writable, 0 not yet, -1 failure.
    int WaitWritable(uint32_t waitMs);
    // Bytes read; 0 when the peer closed; -1 when nothing is there yet; -2 when the connection failed.
    int Receive(char* buffer, int size);
    // Bytes written; 0 when the send would block; -1 on failure.
    int SendSome(const char* data, int size);
    void Close();

private:
    intptr_t socket_;
    bool started_ = false;
};
