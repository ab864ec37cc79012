// Game-server replies from hostile bytes, handed one after another to a client with no connection
// through HandleReply, as its poll hands them over. The input holds up to kMaxReplies replies
// separated by 0xFF (a byte that neither GBK, UTF-8 nor the servers' ASCII fields contain): the
// first byte of each picks the reply id among those the client knows, the rest is the body. After
// each reply the listener has heard of it once, under its id, and the caches still hold together:
// the selected pet is one of the listed roles, the gains fit their room, the facts count the roles.
//
// An input that starts with 0xFE drives a session with a server instead (SessionWithServer): each
// further byte sends a request or hands the client the next reply (the listener may send one while
// it hears it), and whenever every reply was handed over, the client's token count is the server's;
// a token is refused for its number only while a reply that gave a number back was still on its
// way, and such a refusal of a request whose body begins with its token is never heard.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/CBase64.h"
#include "foundation/core/CBlowFish.h"
#include "net/CBusinessInterface.h"
#include "net/NetFrame.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"
#include "testing/FuzzSupport.h"

namespace {

constexpr size_t kMaxReplies = 16;
constexpr uint8_t kReplySeparator = 0xFF;

// clang-format off
const uint16_t kKnownReplies[] = {
    kRepLogin, kRepRegUser, kRepLogout, kRepRegUserInfo, kRepChangeProfile, kRepAskVerifyCode, kRepCheckAccount,
    kRepGetProfile, kRepChangePwd, kRepGetPassword, kRepLoginMapServer, kRepLogoutMapServer, kRepBuyItem,
    kRepPresentItem, kRepUseItem, kRepSendItemToMarket, kRepWithdrawItem, kRepBuySellItem, kRepAddIcon,
    kRepGetIcons, kRepLearnSkill, kRepStartActivity, kRepEndActivity, kRepExchange, kRepTakeAvatar, kRepStartPK,
    kRepEndPK, kRepPK, kRepTravel, kRepSearchUserEx, kRepSearchUser, kRepAdoptRole, kRepGetRoles, kRepSelectRole,
    kRepGetRoleAttrib, kRepChgRoleNick, kRepChangeColor, kRepAllocSkillPoint, kRepGetShopItems,
    kRepGetOnSaleItems, kRepGetSelfOnSaleItems, kRepGetSkills, kRepGetLifeSkills, kRepGetCourse, kRepGetHotItems,
    kRepGetRecommandItems, kRepGetShortCut, kRepChgShortCut, kRepGold2Copper, kRepGetBuff, kRepSaveWord,
    kRepGetWord, kRepGetPackage, kRepGetRoleSkills, kRepHeartBeat, kRepQuest, kRepResetSkillPoint, kRepSellItem,
    kRepCombineItems, kRepGetNews, kRepDelRole, kRepUploadFile,
};
// clang-format on
constexpr size_t kKnownCount = sizeof kKnownReplies / sizeof kKnownReplies[0];

class Listener : public CBusCallback {
public:
    void OnProtocol(int replyId, int) override
    {
        heard.push_back(replyId);
        if (whileHearing) {
            auto send = std::move(whileHearing);
            whileHearing = nullptr;
            send();
        }
    }
    std::vector<int> heard;
    // Run once, from inside the next reply heard: a window that asks again while it shows a reply.
    std::function<void()> whileHearing;
};

// The id under which the listener hears a reply (ProtocolIds.h); 0 for the replies it never hears
// of: the learned words' (only logged) and the news (which goes to its receiver).
int HeardAs(uint16_t replyId)
{
    switch (replyId) {
    case kRepLoginMapServer: return kRepLogin;
    case kRepLogoutMapServer: return kRepLogout;
    case kRepGetLifeSkills: return kRepGetSkills;
    case kRepSaveWord:
    case kRepGetWord:
    case kRepGetNews: return 0;
    default: return replyId;
    }
}

int OnNews(void*, int status, const std::string& time, const std::vector<NewsItem>& items)
{
    if (status == 1 && (!time.empty() || !items.empty()))
        std::abort();
    return 0;
}

// The two replies that go on to open a connection (the map server named in a login, the account
// server after a map logout) are left out: the target makes no sockets and no threads.
bool OpensConnection(uint16_t replyId, const std::string& body)
{
    if (replyId != kRepLogin && replyId != kRepLogoutMapServer)
        return false;
    ReplyFieldList fields = SplitReply(body);
    if (replyId == kRepLogoutMapServer)
        return !fields.empty() && ReplyResult(fields) == kResultOk;
    int32_t port = fields.size() == 7 ? ReadDecimal(fields[3]) : 0;
    return fields.size() == 7 && !fields[2].empty() && port > 0 && port <= 65535;
}

void CheckCaches(CBusinessInterface& client)
{
    RoleList* roles = nullptr;
    if (!client.GetRoleList(roles) || !roles)
        std::abort();
    if (client.selectedRole) {
        bool listed = false;
        for (RoleRecord& role : *roles)
            listed = listed || &role == client.selectedRole;
        if (!listed)
            std::abort();
    }
    const std::vector<int32_t>* gains = nullptr;
    if (!client.GetGainedItems(gains) || gains->size() > 16)
        std::abort();
    GameClientFace::Facts facts;
    if (!client.GetFacts(&facts) || facts.roleCount != static_cast<int>(roles->size()))
        std::abort();
}

constexpr uint8_t kSessionMode = 0xFE;
// The rename's text, sent directly after the token.
constexpr const char* kNewName = "Mimi";

std::string Unb64(const std::string& text)
{
    std::string out;
    PublicLib::CBase64().Decode(out, text);
    return out;
}

// A server that answers each request as it arrives, in order, and keeps its count by the rule the
// client follows: a token with the next number is taken, every reply that goes out settles it (a
// success acknowledges it, a failure while it is open gives it back), any other number is refused
// with 14. In front of an answer it may put a reply nobody asked for (369), while nothing else is
// on its way; the client then sends nothing until it was handed over. A token is refused for its
// number only while a reply that gave a number back is still on its way to the client.
class Server {
public:
    struct Reply {
        uint16_t id;
        std::string body;
        bool givesBack = false;
        bool refusedForNumber = false;  // the 14 of a token the server could not take
    };
    // What the next request that arrives is answered with.
    void Plan(const std::string& result, bool glue, const std::string& glued)
    {
        result_ = result;
        glue_ = glue;
        glued_ = glued;
    }
    bool Arrive(uint16_t requestId, const std::string& body)
    {
        arrived.push_back(requestId);
        std::vector<Reply> out;
        bool taken = true;
        if (requestId != kReqGetShopItems) {
            // The token: uid "," Base64 of the enciphered "uid,number,word"; the search's whole
            // body is Base64.
            std::string text = requestId == kReqSearchUser ? Unb64(body) : body;
            if (requestId == kReqChgRoleNick) {
                const size_t name = std::strlen(kNewName);
                felbix_fuzz::Check(text.size() > name && text.compare(text.size() - name, name, kNewName) == 0);
                text.resize(text.size() - name);
            }
            const std::string token = text.substr(0, text.find(';'));
            std::string plain;
            PublicLib::CBlowFish cipher;
            cipher.SetKey("");
            cipher.Decrypt(plain, Unb64(token.substr(token.find(',') + 1)));
            ReplyFieldList parts = SplitReplyKeepEmpty(plain, ',');
            felbix_fuzz::Check(parts.size() == 3);
            const uint32_t number = static_cast<uint32_t>(std::strtoul(parts[1].c_str(), nullptr, 10));
            taken = number == sequence + 1;
            felbix_fuzz::Check(taken ||
                               std::any_of(queue.begin(), queue.end(), [](const Reply& r) { return r.givesBack; }));
            if (taken) {
                acked = sequence;
                sequence = number;
            }
        }
        if (taken && glue_ && queue.empty() && !held) {
            out.push_back({369, glued_});
            held = true;
        }
        out.push_back({static_cast<uint16_t>(requestId + 256), taken ? result_ : "14", false, !taken});
        for (Reply& reply : out) {
            reply.givesBack = Settle(reply.body);
            queue.push_back(std::move(reply));
        }
        glue_ = false;
        return true;
    }

    std::deque<Reply> queue;
    std::vector<uint16_t> arrived;
    uint32_t sequence = 0;
    uint32_t acked = 0;
    bool held = false;  // a reply nobody asked for is on its way: the client waits

private:
    // Whether the reply gave the number back.
    bool Settle(const std::string& body)
    {
        if (ReplyResult(body) == kResultOk) {
            acked = sequence;
        } else if (acked != sequence) {
            sequence -= 1;
            acked = sequence;
            return true;
        }
        return false;
    }

    std::string result_ = "0";
    bool glue_ = false;
    std::string glued_;
};

// Each byte: the low three bits send a heartbeat, a role list, a search (Base64 form), a gift, a
// shop list (no token) or (7) a rename (the token followed directly by the name); 5 hands over
// the next reply, and 6 too, with the listener sending, while it hears that reply, the request the
// next byte names (as a window that asks again while it shows an answer). Bits 3 to 5 pick the
// answer's result (for a hand-over, the result of a request that goes again while its refusal is
// handed over), bit 6 puts a reply nobody asked for in front of it, bit 7 makes that one a success.
void SessionWithServer(const uint8_t* data, size_t size)
{
    static const char* const kResults[8] = {"0", "0", "0", "1", "16", "21", "14", ""};
    Listener listener;
    Server server;
    CBusinessInterface client;
    client.SetListener(&listener);
    client.SetTickSource([] { return 0u; });
    client.SetRequestTap([&server](uint16_t id, const std::string& body) { return server.Arrive(id, body); });
    auto send = [&](uint8_t byte) {
        const int op = byte & 7;
        if (op == 5 || op == 6 || server.held)
            return;
        server.Plan(kResults[(byte >> 3) & 7], (byte & 0x40) != 0, (byte & 0x80) ? "0" : "1");
        switch (op) {
        case 0: client.HeartBeat(); break;
        case 1: client.GetRoles(); break;
        case 2: client.SearchUser("a", "", ""); break;
        case 3: client.PresentItem("b", {{1, 1, 1}}); break;
        case 4: client.GetShopItems(1, 0, 0); break;
        default: client.ChgRoleNick(kNewName); break;
        }
    };
    auto handOver = [&](const char* resentResult, int askedWhileHearing) {
        Server::Reply reply = server.queue.front();
        server.queue.pop_front();
        if (server.queue.empty())
            server.held = false;
        listener.heard.clear();
        const size_t arrived = server.arrived.size();
        size_t askedByListener = 0;
        if (askedWhileHearing >= 0) {
            listener.whileHearing = [&, askedWhileHearing] {
                const size_t before = server.arrived.size();
                send(static_cast<uint8_t>(askedWhileHearing));
                askedByListener = server.arrived.size() - before;
            };
        }
        server.Plan(resentResult, false, "");
        felbix_fuzz::Check(client.HandleReply(reply.id, reply.body));
        listener.whileHearing = nullptr;
        // Heard once, unless nobody asked for it or its request went again with a fresh token.
        const size_t own = server.arrived.size() - arrived - askedByListener;
        const bool resent = own == 1 && server.arrived[arrived] + 256 == reply.id;
        felbix_fuzz::Check(own == 0 || resent);
        const int heardAs = reply.id == 369 || resent ? 0 : HeardAs(reply.id);
        felbix_fuzz::Check(listener.heard == (heardAs ? std::vector<int>{heardAs} : std::vector<int>{}));
        // A token refused for its number alone never reaches a window when its body begins with
        // it: the request goes again, whatever was sent meanwhile.
        const bool beginsWithToken = reply.id != kRepSearchUser && reply.id != kRepGetShopItems;
        felbix_fuzz::Check(!reply.refusedForNumber || !beginsWithToken || resent);
        CheckCaches(client);
    };
    auto inStep = [&] {
        if (server.queue.empty())
            felbix_fuzz::Check(client.Sequence() == server.sequence && client.AckedSequence() == client.Sequence());
    };
    for (size_t at = 1; at < size && at <= 64; ++at) {
        const uint8_t byte = data[at];
        const int op = byte & 7;
        if (op == 5 || op == 6) {
            // The byte after a 6 is the listener's request.
            const int asked = op == 6 && at + 1 < size ? data[++at] : -1;
            if (!server.queue.empty())
                handOver(kResults[(byte >> 3) & 7], asked);
        } else {
            send(byte);
        }
        inStep();
    }
    while (!server.queue.empty())
        handOver("0", -1);
    inStep();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every reply is logged to standard output; libFuzzer reports on standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == kSessionMode) {
        SessionWithServer(data, size);
        return 0;
    }
    Listener listener;
    CBusinessInterface client;
    client.SetListener(&listener);
    client.SetTickSource([] { return 0u; });
    // Requests that replies make (the map login) go nowhere.
    client.SetRequestTap([](uint16_t, const std::string&) { return true; });
    int newsReceiver = 0;
    client.GetNews(&newsReceiver, OnNews);

    size_t at = 0;
    for (size_t n = 0; n < kMaxReplies && at < size; ++n) {
        size_t end = at;
        while (end < size && data[end] != kReplySeparator)
            ++end;
        if (end > at) {
            uint16_t replyId = kKnownReplies[data[at] % kKnownCount];
            // The cutter never delivers more than one frame's body.
            size_t length = end - at - 1 < kMaxReplyBody ? end - at - 1 : kMaxReplyBody;
            std::string body(reinterpret_cast<const char*>(data + at + 1), length);
            if (!OpensConnection(replyId, body)) {
                // With a listener every reply is handled; the account login's waits for its map login.
                listener.heard.clear();
                if (client.HandleReply(replyId, body) != (replyId != kRepLogin))
                    std::abort();
                // A window waits for its reply: the listener hears of it exactly once, whatever the body.
                const int heardAs = HeardAs(replyId);
                if (listener.heard != (heardAs ? std::vector<int>{heardAs} : std::vector<int>{}))
                    std::abort();
                if (client.HasMapConnection() || client.HasAccountConnection())
                    std::abort();  // a reply opened a connection that OpensConnection missed
                CheckCaches(client);
            }
        }
        at = end + 1;
    }
    return 0;
}
