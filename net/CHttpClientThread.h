// The sending side of one game-server connection: frames requests into the outgoing ring and runs
// the sender thread that writes them; contains the receiving side.
#pragma once

#include "net/CClientSocket.h"

#include <string>

class CHttpClientThread : public PublicLib::CThreadImpl<CHttpClientThread> {
public:
    static constexpr uint32_t kIdleSleepMs = 50;

    CHttpClientThread() = default;
    ~CHttpClientThread() override;

    // Connects and starts both threads. Nothing happens while the sender already runs. When the
    // connect fails no thread starts: frames queued afterwards are never written anywhere, and
    // the owner learns of the failure from the socket's state.
    bool Connect(const std::string& host, int port, const std::string& route);
    void Close();
    // False when the body is too long for a frame or the outgoing ring is full.
    bool Send(uint16_t type, const std::string& body);

    CClientSocket& Socket() { return socket_; }
    unsigned ThreadMain();

private:
    std::string host_;
    int port_ = 0;
    std::string route_;
    MsgRing<std::string> outgoing_;
    CClientSocket socket_;
    std::atomic<bool> stopSending_{false};
};
