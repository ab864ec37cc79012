// Game-server replies from hostile bytes, handed one after another to a client with no connection
// through HandleReply, as its poll hands them over. The input holds up to kMaxReplies replies
// separated by 0xFF (a byte that neither GBK, UTF-8 nor the servers' ASCII fields contain): the
// first byte of each picks the reply id among those the client knows, the rest is the body. After
// each reply the listener has heard of it once, under its id, and the caches still hold together:
// the selected pet is one of the listed roles, the gains fit their room, the facts count the roles.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    void OnProtocol(int replyId, int) override { heard.push_back(replyId); }
    std::vector<int> heard;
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every reply is logged to standard output; libFuzzer reports on standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
