/*
 * Queues framed requests in a ring and writes them to the socket from a sender thread. Send builds
 * the frame on the caller's thread; ThreadMain pops one frame at a time and hands it to the socket
 * object. Connect starts the sender only after the socket is connected, and Close stops both
 * sides.
 */
#include "net/CHttpClientThread.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "foundation/core/Log.h"

CHttpClientThread::~CHttpClientThread()
{
    Close();
    Stop();
}

bool CHttpClientThread::Connect(const std::string& host, int port, const std::string& route)
{
    if (IsThreadRunning())
        return socket_.GetState() == CClientSocket::kConnected;
    // Frames left from an earlier connection must not go out on this one.
    outgoing_.Clear();
    host_ = host;
    port_ = port;
    route_ = route;
    if (!socket_.Connect(host, port, route))
        return false;
    stopSending_.store(false, std::memory_order_release);
    Start();
    return true;
}

void CHttpClientThread::Close()
{
    socket_.Abort();
    // Set before Stop, so that a sender waiting in SendData on a full socket gives up.
    stopSending_.store(true, std::memory_order_release);
    Stop();
}

bool CHttpClientThread::Send(uint16_t type, const std::string& body)
{
    std::string frame;
    if (!BuildRequestFrame(route_, type, body, frame)) {
        Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault,
            "request %u refused: body of %zu bytes exceeds %zu\n", unsigned(type), body.size(), kMaxRequestBody);
        return false;
    }
    return outgoing_.Push(frame);
}

unsigned CHttpClientThread::ThreadMain()
{
    std::string frame;
    while (!StopRequested()) {
        if (!outgoing_.Pop(frame)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleSleepMs));
            continue;
        }
        socket_.SendData(frame, stopSending_);
    }
    return 1;
}
