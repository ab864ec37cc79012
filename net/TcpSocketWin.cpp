// Windows Sockets 2. The connect is event-driven (FD_CONNECT), which leaves the socket in
// non-blocking mode for the rest of its life.
// Winsock must come before any header of the C library, or it clashes with the host's select().
#define NOMINMAX  // keep std::min and std::max usable after the Windows headers
#include <winsock2.h>
#include <windows.h>

#include "net/TcpSocket.h"

namespace {

SOCKET Sock(intptr_t s)
{
    return static_cast<SOCKET>(s);
}

// 1 when the socket is ready to read (or to write), 0 when not yet, -1 on failure.
int WaitFor(SOCKET socket, bool write, uint32_t ms)
{
    if (socket == INVALID_SOCKET)
        return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval tv;
    tv.tv_sec = static_cast<long>(ms / 1000);
    tv.tv_usec = static_cast<long>((ms % 1000) * 1000);
    int rc = ::select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &tv);
    return rc < 0 ? -1 : (rc > 0 ? 1 : 0);
}

}  // namespace

TcpSocket::TcpSocket() : socket_(static_cast<intptr_t>(INVALID_SOCKET))
{
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 0), &data) == 0;
    if (started_)
        socket_ = static_cast<intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
}

TcpSocket::~TcpSocket()
{
    Close();
    if (started_)
        WSACleanup();
}

bool TcpSocket::Valid() const
{
    return Sock(socket_) != INVALID_SOCKET;
}

TcpSocket::ConnectResult TcpSocket::Connect(const std::string& host, int port, uint32_t timeoutMs,
                                            const std::atomic<bool>& abort)
{
    if (!Valid())
        return ConnectResult::Refused;
    hostent* entry = gethostbyname(host.c_str());
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
        return ConnectResult::NotResolved;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    memcpy(&address.sin_addr, entry->h_addr_list[0], sizeof address.sin_addr);

    WSAEVENT event = WSACreateEvent();
    if (event == WSA_INVALID_EVENT)
        return ConnectResult::Refused;
    ConnectResult result = ConnectResult::Refused;
    if (WSAEventSelect(Sock(socket_), event, FD_CONNECT) == 0) {
        int rc = ::connect(Sock(socket_), reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (rc == 0 || WSAGetLastError() == WSAEWOULDBLOCK) {
            // Waits in slices so that the abort flag is seen; the total stays bounded.
            result = ConnectResult::TimedOut;
            for (uint32_t waited = 0; waited < timeoutMs; waited += 100) {
                if (abort.load(std::memory_order_acquire)) {
                    result = ConnectResult::Aborted;
                    break;
                }
                DWORD w = WSAWaitForMultipleEvents(1, &event, FALSE, 100, FALSE);
                if (w == WSA_WAIT_TIMEOUT)
                    continue;
                if (w != WSA_WAIT_EVENT_0) {
                    result = ConnectResult::Refused;
                    break;
                }
                WSANETWORKEVENTS events = {};
                if (WSAEnumNetworkEvents(Sock(socket_), event, &events) != 0) {
                    result = ConnectResult::Refused;
                    break;
                }
                if (!(events.lNetworkEvents & FD_CONNECT))
                    continue;
                result = events.iErrorCode[FD_CONNECT_BIT] == 0 ? ConnectResult::Connected : ConnectResult::Refused;
                break;
            }
        }
    }
    // The socket stays non-blocking; the event is no longer needed.
    WSAEventSelect(Sock(socket_), event, 0);
    WSACloseEvent(event);
    return result;
}

int TcpSocket::WaitReadable(uint32_t waitMs)
{
    return WaitFor(Sock(socket_), false, waitMs);
}

int TcpSocket::WaitWritable(uint32_t waitMs)
{
    return WaitFor(Sock(socket_), true, waitMs);
}

int TcpSocket::Receive(char* buffer, int size)
{
    int rc = ::recv(Sock(socket_), buffer, size, 0);
    if (rc == SOCKET_ERROR)
        return WSAGetLastError() == WSAEWOULDBLOCK || WSAGetLastError() == WSAEINTR ? -1 : -2;
    return rc;
}

int TcpSocket::SendSome(const char* data, int size)
{
    int rc = ::send(Sock(socket_), data, size, 0);
    if (rc == SOCKET_ERROR)
        return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    return rc;
}

void TcpSocket::Close()
{
    if (Valid()) {
        closesocket(Sock(socket_));
        socket_ = static_cast<intptr_t>(INVALID_SOCKET);
    }
}
