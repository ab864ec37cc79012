// A client for the table tests: its map requests land in a list instead of on a connection, and
// the tests hand it replies directly.
#pragma once

#include "foundation/core/CBase64.h"
#include "net/CBusinessInterface.h"

#include "testing/gtest.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace probe {

using Call = std::pair<int, int>;

class Listener : public CBusCallback {
public:
    void OnProtocol(int replyId, int result) override { calls.push_back({replyId, result}); }
    std::vector<Call> calls;
};

struct Sent {
    uint16_t requestId;
    std::string body;
};

// One row of a reply table: a reply body and the result the listener must hear for it.
struct ReplyCase {
    const char* name;
    std::string body;
    int result;
};

class ClientProbe : public CBusinessInterface {
public:
    ClientProbe()
    {
        SetRequestTap([this](uint16_t requestId, const std::string& body) {
            sent.push_back({requestId, body});
            return true;
        });
        // Nothing listens on the discard port of the loopback: the account connection made here
        // simply fails, and replies are handed in through Reply.
        Connect("127.0.0.1", 9, "/accountDispatcher", &listener);
    }
    bool Reply(uint16_t replyId, const std::string& body) { return HandleReply(replyId, body); }
    // The heartbeat's timing reads the role list; tests see it through the getter.
    RoleList& Roles()
    {
        RoleList* roles = nullptr;
        GetRoleList(roles);
        return *roles;
    }

    Listener listener;
    std::vector<Sent> sent;
};

// The token a fresh client puts in its first request (no user id or key yet, sequence 1).
inline std::string FirstToken()
{
    CBusinessInterface twin;
    return twin.MakeToken();
}

// What the news reply handed to its receiver, and how often.
struct NewsLog {
    int calls = 0;
    int status = -1;
    std::string time;
    std::vector<NewsItem> items;
};

// The news receiver of the tests: the receiver is a NewsLog.
inline int OnNews(void* receiver, int status, const std::string& time, const std::vector<NewsItem>& items)
{
    auto* log = static_cast<NewsLog*>(receiver);
    ++log->calls;
    log->status = status;
    log->time = time;
    log->items = items;
    return 0;
}

// One row of a request table: a request made on a fresh client, and the id and exact body it sends.
struct RequestCase {
    const char* name;
    std::function<bool(ClientProbe&)> request;
    uint16_t id;
    std::string body;
};

template <size_t N>
void ExpectSent(const RequestCase (&cases)[N])
{
    for (const RequestCase& c : cases) {
        ClientProbe client;
        EXPECT_TRUE(c.request(client)) << c.name;
        ASSERT_EQ(client.sent.size(), 1u) << c.name;
        EXPECT_EQ(client.sent[0].requestId, c.id) << c.name;
        EXPECT_EQ(client.sent[0].body, c.body) << c.name;
    }
}

// One row of a table of refused requests: whether the refusal leaves a reason in InputError().
struct RefusedCase {
    const char* name;
    std::function<bool(ClientProbe&)> request;
    bool inputError;
};

// Each refused request sends nothing, and the next request still carries the first token: no
// number was used up.
template <size_t N>
void ExpectRefused(const RefusedCase (&cases)[N])
{
    for (const RefusedCase& c : cases) {
        ClientProbe client;
        EXPECT_FALSE(c.request(client)) << c.name;
        EXPECT_TRUE(client.sent.empty()) << c.name;
        EXPECT_EQ(!client.InputError().empty(), c.inputError) << c.name;
        ASSERT_TRUE(client.GetRoles());
        EXPECT_EQ(client.sent.back().body, FirstToken()) << c.name;
    }
}

inline std::string B64(const std::string& bytes)
{
    std::string out;
    PublicLib::CBase64().Encode(out, bytes);
    return out;
}

// A role record in wire form: the given id and Base64 name, experience 100, skill points 5 and
// values 0 to 54 equal to their index.
inline std::string RoleWire(int32_t roleId, const std::string& utf8Name)
{
    std::string wire = std::to_string(roleId) + ";1;0;1;" + B64(utf8Name) + ";0;100;0;0;5";
    for (int i = 0; i < 55; ++i)
        wire += ";" + std::to_string(i);
    return wire;
}

}  // namespace probe
