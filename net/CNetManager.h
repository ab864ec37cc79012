// One game-server connection ("net_account" or "net_mapserver"): the UI thread's face of the
// sender and receiver threads. Every operation is called on the UI thread.
#pragma once

#include "net/CHttpClientThread.h"

#include <cstdint>
#include <memory>
#include <string>

class CNetManager {
public:
    explicit CNetManager(const std::string& name);
    virtual ~CNetManager();
    CNetManager(const CNetManager&) = delete;
    CNetManager& operator=(const CNetManager&) = delete;

    bool Connect(const std::string& host, int port, const std::string& route);
    void Close();
    bool Send(uint16_t type, const std::string& body);
    bool Receive(uint16_t& type, std::string& body);

    // 0 while the connection is usable (or not yet connected); otherwise the result code that
    // stands for its end: 7 when it could not be opened or broke, 10 when the connect timed out.
    int FailureCode() const;
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::unique_ptr<CHttpClientThread> thread_;
};
