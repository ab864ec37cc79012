/*
 * Forwards the owner's calls to the sender thread object and its socket, takes received replies
 * one at a time from the incoming ring, and turns the socket's state into a result code.
 */
#include "net/CNetManager.h"

#include "net/ResultCodes.h"

CNetManager::CNetManager(const std::string& name) : name_(name), thread_(new CHttpClientThread) {}

CNetManager::~CNetManager() = default;

bool CNetManager::Connect(const std::string& host, int port, const std::string& route)
{
    return thread_->Connect(host, port, route);
}

void CNetManager::Close()
{
    thread_->Close();
}

bool CNetManager::Send(uint16_t type, const std::string& body)
{
    return thread_->Send(type, body);
}

bool CNetManager::Receive(uint16_t& type, std::string& body)
{
    ReplyFrame reply;
    // When the ring is empty, type and body keep their old values.
    if (!thread_->Socket().PopMessage(reply))
        return false;
    type = reply.type;
    body = std::move(reply.body);
    return true;
}

int CNetManager::FailureCode() const
{
    switch (thread_->Socket().GetState()) {
    case CClientSocket::kFailed:
    case CClientSocket::kClosed: return kResultConnectFailed;
    case CClientSocket::kTimedOut: return kResultConnectTimeout;
    // Idle and connected both give 0, so 0 alone does not prove a connection.
    default: return 0;
    }
}
