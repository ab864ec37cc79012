// The receiving side of one game-server connection: connects the socket (on the calling thread)
// and runs the receiver thread, which cuts the byte stream into replies for the incoming ring.
// It also writes the sender thread's frames, so the socket's state is kept in one place.
#pragma once

#include "net/CThreadImpl.h"
#include "net/MsgRing.h"
#include "net/NetFrame.h"
#include "net/TcpSocket.h"

#include <atomic>
#include <string>

class CClientSocket : public PublicLib::CThreadImpl<CClientSocket> {
public:
    // Where the connection stands. Failed and Closed are final for this socket.
    enum State { kIdle, kConnected, kFailed, kTimedOut, kClosed };

    static constexpr uint32_t kConnectTimeoutMs = 5000;
    static constexpr int kReadSize = 8192;

    CClientSocket();
    ~CClientSocket() override;

    // Connects and starts the receiver thread. False when the host does not resolve, refuses,
    // does not answer within the bound, or the attempt was aborted.
    bool Connect(const std::string& host, int port, const std::string& route);
    // Sets the abort flag and stops the receiver thread.
    void Abort();
    // Writes one whole frame (sender thread). A socket that fails while sending counts as closed.
    void SendData(const std::string& frame, const std::atomic<bool>& stop);
    bool PopMessage(ReplyFrame& reply) { return incoming_.Pop(reply); }
    // Cuts received bytes into replies (receiver thread; public for the sender-free tests).
    void ParseFrames(const char* data, size_t length);

    State GetState() const { return state_.load(std::memory_order_acquire); }

    unsigned ThreadMain();

private:
    std::atomic<bool> abort_{false};
    TcpSocket socket_;
    std::string host_;
    int port_ = 0;
    std::string route_;
    MsgRing<ReplyFrame> incoming_;
    ReplyFrameCutter cutter_;  // the bytes not yet cut into frames
    std::atomic<State> state_{kIdle};
};
