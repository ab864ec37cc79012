// The client core: connections, polling, dispatch, the session token and its sequence numbers.
#include "net/CBusinessInterface.h"

#include "foundation/core/CBase64.h"
#include "foundation/core/CBlowFish.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "net/NetText.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Sends requests to an account server and a map server and turns the replies into calls on one
// listener. An account request gets a connection of its own, while map requests share mapConn and
// wait in mapPending_. Poll takes one reply or failure, matches it to its waiting request, and
// Dispatch settles the token number before the handler from the reply table runs. SendWithToken,
// Settle and SettleToken share sequence, ackedSequence and acceptedSequence_, which decide the
// number the next token carries. Connect stores the address that later account requests dial.
CBusinessInterface* g_instance = nullptr;

// A body beyond one frame is refused before anything is sent or replaced.
bool BodyFits(uint16_t requestId, const std::string& body)
{
    if (body.size() <= kMaxRequestBody)
        return true;
    Log(LogLevel::kWarning, LogTag::kNet, ConsoleColor::kDefault, "request %u refused: body too long (%zu bytes)\n",
        unsigned(requestId), body.size());
    return false;
}

}  // namespace

// Replies the client knows, with the label the reply log prints and the handler that parses each.
const CBusinessInterface::ReplyEntry* CBusinessInterface::FindReply(uint16_t replyId)
{
    // Several ids share one handler, which is why handlers receive the reply id: OnResultOnly, for
    // example, passes it on to the listener unchanged. The search below takes the first match, so
    // an id listed twice would only reach its first entry.
    static const ReplyEntry kReplies[] = {
        {kRepLogin, "登陆帐号服务器 OnLogin", &CBusinessInterface::OnLogin},
        {kRepRegUser, "注册用户 OnRegUser", &CBusinessInterface::OnRegUser},
        {kRepLogout, "注销帐号服务器 OnLogout", &CBusinessInterface::OnResultOnly},
        {kRepRegUserInfo, "注册用户详细信息 OnRegUserInfo", &CBusinessInterface::OnResultOnly},
        {kRepChangeProfile, "修改用户资料 OnChangeProfile", &CBusinessInterface::OnResultOnly},
        {kRepAskVerifyCode, "获取注册码 OnAskVerifyCode", &CBusinessInterface::OnAskVerifyCode},
        {kRepCheckAccount, "检查用户帐号是否已存在 OnCheckAccount", &CBusinessInterface::OnResultOnly},
        {kRepGetProfile, "获取用户资料 OnGetProfile", &CBusinessInterface::OnGetProfile},
        {kRepChangePwd, "修改密码 OnChangePwd", &CBusinessInterface::OnResultOnly},
        {kRepGetPassword, "获取密码 OnGetPassword", &CBusinessInterface::OnResultOnly},
        {kRepLoginMapServer, "登陆map服务器 OnLoginMapServer", &CBusinessInterface::OnLoginMapServer},
        {kRepLogoutMapServer, "注销map服务器 OnLogoutMapServer", &CBusinessInterface::OnLogoutMapServer},
        {kRepBuyItem, "买东西 OnBuyItem", &CBusinessInterface::OnBuyItem},
        {kRepPresentItem, "送东西给别人 OnPresentItem", &CBusinessInterface::OnResultOnly},
        {kRepUseItem, "使用物品 OnUseItem", &CBusinessInterface::OnUseItem},
        {kRepSendItemToMarket, "寄卖东西 OnSendItemToMarket", &CBusinessInterface::OnResultOnly},
        {kRepWithdrawItem, "撤销寄卖的东西 OnWithdrawItem", &CBusinessInterface::OnResultOnly},
        {kRepBuySellItem, "买寄卖东西 OnBuySellItem", &CBusinessInterface::OnResultOnly},
        {kRepAddIcon, "增加图鉴 OnAddIcon", &CBusinessInterface::OnResultOnly},
        {kRepGetIcons, "获取图鉴 OnGetIcons", &CBusinessInterface::OnGetIcons},
        {kRepLearnSkill, "学习技能 OnLearnSkill", &CBusinessInterface::OnLearnSkill},
        {kRepStartActivity, "开始练习 OnStartActivity", &CBusinessInterface::OnStartActivity},
        {kRepEndActivity, "停止练习 OnEndActivity", &CBusinessInterface::OnEndActivity},
        {kRepExchange, "物品合成 OnExchange", &CBusinessInterface::OnExchange},
        {kRepTakeAvatar, "穿脱Avatar OnTakeAvatar", &CBusinessInterface::OnTakeAvatar},
        {kRepStartPK, "开始PK OnStartPK", &CBusinessInterface::OnResultOnly},
        {kRepEndPK, "结束PK OnEndPK", &CBusinessInterface::OnResultOnly},
        {kRepPK, "PK OnPK", &CBusinessInterface::OnPK},
        {kRepTravel, "旅游 OnTravel", &CBusinessInterface::OnTravel},
        {kRepSearchUserEx, "高级方式搜索用户 OnSearchUserEx", &CBusinessInterface::OnSearchUser},
        {kRepSearchUser, "普通方式搜索用户 OnSearchUser", &CBusinessInterface::OnSearchUser},
        {kRepAdoptRole, "领养角色 OnAdoptRole", &CBusinessInterface::OnResultOnly},
        {kRepGetRoles, "获取属于用户的角色 OnGetRoles", &CBusinessInterface::OnGetRoles},
        {kRepSelectRole, "选择角色 OnSelectRole", &CBusinessInterface::OnSelectRole},
        {kRepGetRoleAttrib, "获取用户的某角色的信息 OnGetRoleAttrib", &CBusinessInterface::OnGetRoleAttrib},
        {kRepChgRoleNick, "修改角色妮称 OnChgRoleNick", &CBusinessInterface::OnResultOnly},
        {kRepChangeColor, "修改配色 OnChangeColor", &CBusinessInterface::OnChangeColor},
        {kRepAllocSkillPoint, "分配技能点 OnAllocSkillPoint", &CBusinessInterface::OnAllocSkillPoint},
        {kRepGetShopItems, "获取指定商店商品列表 OnGetShopItems", &CBusinessInterface::OnGetShopItems},
        {kRepGetOnSaleItems, "获取寄卖所寄卖物品列表 OnGetOnSaleItems", &CBusinessInterface::OnGoodsList},
        {kRepGetSelfOnSaleItems, "获取用户在售物品列表 OnGetSelfOnSaleItems", &CBusinessInterface::OnGoodsList},
        {kRepGetSkills, "获取所有技能 OnGetSkills", &CBusinessInterface::OnCatalogue},
        {kRepGetLifeSkills, "获取所有生活技能 OnGetLifeSkills", &CBusinessInterface::OnCatalogue},
        {kRepGetCourse, "获取所有课程信息 OnGetCourse", &CBusinessInterface::OnCatalogue},
        {kRepGetHotItems, "获取热卖物品 OnGetHotItems", &CBusinessInterface::OnGoodsList},
        {kRepGetRecommandItems, "获取推荐物品 OnGetRecommandItems", &CBusinessInterface::OnGetRecommandItems},
        {kRepGetShortCut, "获取用户快捷方式 OnGetShortCut", &CBusinessInterface::OnShortCut},
        {kRepChgShortCut, "修改用户快捷方式 OnChgShortCut", &CBusinessInterface::OnShortCut},
        {kRepGold2Copper, "兑换铜板", &CBusinessInterface::OnGold2Copper},
        {kRepGetBuff, "某个角色的缓冲 OnGetBuff", &CBusinessInterface::OnGetBuff},
        {kRepSaveWord, "保存学词 OnSaveWord", &CBusinessInterface::OnSaveWord},
        {kRepGetWord, "获取学词 OnGetWord", &CBusinessInterface::OnGetWord},
        {kRepGetPackage, "获取用户背包", &CBusinessInterface::OnGetPackage},
        {kRepGetRoleSkills, "获取角色技能列表 OnGetRoleSkills", &CBusinessInterface::OnGetRoleSkills},
        {kRepHeartBeat, "心跳 OnHeartBeat", &CBusinessInterface::OnHeartBeat},
        {kRepQuest, "任务 OnQuest", &CBusinessInterface::OnQuest},
        {kRepResetSkillPoint, "重置技能点 OnResetSkillPoint", &CBusinessInterface::OnResetSkillPoint},
        {kRepSellItem, "卖东西 OnSellItem", &CBusinessInterface::OnSellItem},
        {kRepCombineItems, "兑换物品材料 OnCombineItems", &CBusinessInterface::OnCombineItems},
        {kRepGetNews, "获取新闻", &CBusinessInterface::OnNews},
        {kRepDelRole, "删除角色 OnDelRole", &CBusinessInterface::OnDelRole},
        {kRepUploadFile, "上传文件", &CBusinessInterface::OnUploadFile},
    };
    for (const ReplyEntry& entry : kReplies) {
        if (entry.replyId == replyId)
            return &entry;
    }
    return nullptr;
}

// Created on first use. After DestroyInstance the next call builds a fresh client with empty
// caches and no connections, so a pointer kept from before must not be used again.
CBusinessInterface* CBusinessInterface::Instance()
{
    if (!g_instance)
        g_instance = new CBusinessInterface;
    return g_instance;
}

void CBusinessInterface::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

CBusinessInterface::CBusinessInterface()
{
    // Zeroing the bytes is valid only while UserProfile is plain data; a member with a
    // constructor, such as a std::string, would be corrupted here.
    std::memset(&profile, 0, sizeof profile);
}

CBusinessInterface::~CBusinessInterface()
{
    CloseAccountLinks();
    if (mapConn)
        mapConn->Close();
    mapConn.reset();
}

uint32_t CBusinessInterface::Now() const
{
    if (tickSource_)
        return tickSource_();
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Compare two ticks
    // by unsigned subtraction, as Poll does, and not by size.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CBusinessInterface::Connect(const std::string& host, int port, const std::string& route, CBusCallback* listenerIn)
{
    // The address is kept because SendAccount opens a new connection for each request. The link
    // made here carries no request, so the next SendAccount closes it. The map connection is not
    // touched.
    listener = listenerIn;
    accountHost = host;
    accountPort = port;
    accountRoute = route;
    CloseAccountLinks();
    AccountLink link;
    link.conn.reset(new CNetManager("net_account"));
    link.conn->Connect(host, port, route);
    accountLinks_.push_back(std::move(link));
    lastHeartbeatTick = Now();
    // With -1 Poll sends no heartbeat and keeps moving lastHeartbeatTick to the present.
    timeUnitMinutes = -1;
    adult = true;
    playTimeMs = 0;
}

void CBusinessInterface::ReplaceConnection(std::unique_ptr<CNetManager>& conn, const char* name)
{
    if (conn)
        conn->Close();
    conn.reset(new CNetManager(name));
}

// Links that still wait for a reply go too, and the listener is not told about their requests.
void CBusinessInterface::CloseAccountLinks()
{
    for (AccountLink& link : accountLinks_)
        link.conn->Close();
    accountLinks_.clear();
}

void CBusinessInterface::Reset(int keep)
{
    // Only 0 resets anything; any other value leaves both connections and their waiting requests
    // alone.
    if (keep != 0)
        return;
    CloseAccountLinks();
    if (mapConn) {
        // The new map connection is not connected here. The waiting requests are dropped with the
        // old one because their answers can no longer arrive, and a leftover entry would be
        // matched to a later reply of the same kind.
        ReplaceConnection(mapConn, "net_mapserver");
        mapPending_.clear();
    }
}

bool CBusinessInterface::SendAccount(uint16_t requestId, const std::string& body)
{
    // Taken before the size check so that a refused body also uses up the staged token data.
    // Otherwise the next request without a token would be recorded as carrying this one's number.
    const SentRequest sent = TakeSendToken(requestId);
    if (!BodyFits(requestId, body))
        return false;
    // Links without a request have nothing to wait for; links with one keep waiting for it.
    for (auto it = accountLinks_.begin(); it != accountLinks_.end();) {
        if (it->pending < 0) {
            it->conn->Close();
            it = accountLinks_.erase(it);
        } else {
            ++it;
        }
    }
    AccountLink link;
    link.conn.reset(new CNetManager("net_account"));
    // A connect that fails is reported to the listener by the next poll.
    link.conn->Connect(accountHost, accountPort, accountRoute);
    link.pending = requestId;
    link.sent = sent;
    accountLinks_.push_back(std::move(link));
    return accountLinks_.back().conn->Send(requestId, body);
}

bool CBusinessInterface::SendMap(uint16_t requestId, const std::string& body)
{
    const SentRequest sent = TakeSendToken(requestId);
    if (!BodyFits(requestId, body))
        return false;
    // A tap takes the place of the connection entirely: mapConn may be null, and a true result
    // queues the request as waiting just as a real send does.
    if (requestTap_) {
        if (!requestTap_(requestId, body))
            return false;
    } else if (!mapConn || !mapConn->Send(requestId, body)) {
        return false;
    }
    // Queued only after the send succeeded, so a failed send leaves nothing waiting. Appending
    // keeps the queue in sending order, which HandleReply relies on when it picks the oldest
    // request of a kind.
    mapPending_.push_back(sent);
    return true;
}

// Hands over what SendWithToken staged and clears it, so the data describes one send only.
// sendToken_ may keep its old value because it counts only while hasToken is set. The explicit
// clear is needed because a moved-from string has no guaranteed content.
CBusinessInterface::SentRequest CBusinessInterface::TakeSendToken(uint16_t requestId)
{
    SentRequest sent;
    sent.requestId = requestId;
    sent.hasToken = sendHasToken_;
    sent.token = sendToken_;
    sent.resendable = sendResendable_;
    sent.afterToken = std::move(sendAfterToken_);
    sendHasToken_ = false;
    sendResendable_ = false;
    sendAfterToken_.clear();
    return sent;
}

// ReportFailure uses this so that a failed request is heard under the id the listener waits for. A
// failed map login, for example, arrives as kRepLogin.
int CBusinessInterface::ListenerId(uint16_t requestId)
{
    switch (requestId) {
    case kReqLoginMapServer: return kRepLogin;     // the map login completes the account login
    case kReqLogoutMapServer: return kRepLogout;   // the map logout completes with the account logout
    case kReqGetLifeSkills: return kRepGetSkills;  // the life-skill catalogue is heard as the skill catalogue
    default: return ReplyIdOf(requestId);
    }
}

bool CBusinessInterface::ReportFailure(const SentRequest& sent, int code)
{
    if (!listener)
        return false;
    Log(LogLevel::kInfo, LogTag::kNet, ConsoleColor::kDefault, "request %u: %s\n", unsigned(sent.requestId),
        ResultCodeText(code));
    // Settled first, so that a listener which sends again from inside Tell already gets the number
    // this failure gave back.
    Settle(&sent, code);
    Tell(ListenerId(sent.requestId), code);
    return true;
}

// Handles at most one reply or failure per call: account links from the oldest on, then the map
// connection, and the heartbeat only when neither had anything. The early returns also keep the
// loop valid, because erasing from the deque invalidates its iterators. False does not mean that
// nothing arrived, since the account login's reply returns false as well.
bool CBusinessInterface::Poll()
{
    uint16_t type = 0;
    std::string body;
    for (auto it = accountLinks_.begin(); it != accountLinks_.end(); ++it) {
        // The state is read before the ring: a connection that closed after its reply arrived
        // still delivers the reply.
        int failure = it->conn->FailureCode();
        if (it->conn->Receive(type, body)) {
            // Copied because erase destroys the link that holds it, while Dispatch still needs the
            // request afterwards.
            const SentRequest sent = it->sent;
            const bool pending = it->pending >= 0;
            it->conn->Close();
            accountLinks_.erase(it);
            return Dispatch(type, body, pending ? &sent : nullptr);
        }
        // A failed link without a request is passed over in silence; nobody waits for it.
        if (failure != 0 && it->pending >= 0) {
            const SentRequest sent = it->sent;
            it->conn->Close();
            accountLinks_.erase(it);
            return ReportFailure(sent, failure);
        }
    }
    if (mapConn) {
        int failure = mapConn->FailureCode();
        if (mapConn->Receive(type, body))
            return HandleReply(type, body);
        // A broken map connection stays in place and gives up one waiting request per poll, oldest
        // first. Three waiting requests are therefore reported over three polls.
        if (failure != 0 && !mapPending_.empty()) {
            const SentRequest sent = mapPending_.front();
            mapPending_.pop_front();
            return ReportFailure(sent, failure);
        }
    }
    uint32_t now = Now();
    if (timeUnitMinutes == -1) {
        // Sliding the start along while no interval is known makes the first heartbeat come a full
        // interval after timeUnitMinutes is set. With 5 minutes the limit is 300000 ms. The
        // unsigned difference survives the wrap: from 4294967000 to 299704 it is exactly 300000,
        // and the heartbeat is due.
        lastHeartbeatTick = now;
    } else if (now - lastHeartbeatTick >= static_cast<uint32_t>(timeUnitMinutes) * 60000u && !roleList.empty()) {
        HeartBeat();
        // Restarted whether or not the send worked, so a failed heartbeat is tried again only
        // after another full interval.
        lastHeartbeatTick = now;
    }
    return false;
}

bool CBusinessInterface::HandleReply(uint16_t replyId, const std::string& body)
{
    if (!listener)
        return false;
    // The map server answers in the order it was asked: the oldest request of this reply's kind.
    for (auto it = mapPending_.begin(); it != mapPending_.end(); ++it) {
        if (ReplyIdOf(it->requestId) == replyId) {
            // Copied and removed before Dispatch, which may append to this queue by sending the
            // request again or through a listener that sends. It also means that Settle no longer
            // finds the answered request among the waiting ones.
            const SentRequest sent = *it;
            mapPending_.erase(it);
            return Dispatch(replyId, body, &sent);
        }
    }
    return Dispatch(replyId, body, nullptr);
}

bool CBusinessInterface::Dispatch(uint16_t replyId, const std::string& body, const SentRequest* sent)
{
    if (!listener)
        return false;
    int result = ReplyResult(body);
    // A token made while an earlier request was on its way to a refusal carried a number the
    // server could not take: that request goes again with a fresh token, unheard.
    if (sent && sent->hasToken && sent->doomed && result == kResultTokenError && sent->resendable) {
        Log(LogLevel::kInfo, LogTag::kNet, ConsoleColor::kDefault,
            "request %u sent again: its token followed a refused one\n", unsigned(sent->requestId));
        const std::string afterToken = sent->afterToken;
        // The new send takes a fresh number and joins the end of the queue as an ordinary request.
        // If it fails, SendWithToken has restored the count, and the refusal goes on below to the
        // listener like any other.
        if (SendWithToken(sent->requestId, [&afterToken](const std::string& token) { return token + afterToken; }))
            return true;
    }
    // Settled before anything hears of the reply: a listener may show a box whose message loop
    // polls again, or send the next request at once, and either must see the right number.
    if (replyId != kRepLogin)
        Settle(sent, result);
    // A reply id that is not in the table has been settled by now but is neither logged nor told
    // to the listener.
    if (const ReplyEntry* entry = FindReply(replyId)) {
        LogResult(entry->label, replyId, body);
        if (entry->handler)
            (this->*entry->handler)(replyId, body);
        else
            Tell(replyId, result);
    }
    return replyId != kRepLogin;
}

void CBusinessInterface::Tell(int replyId, int result)
{
    if (listener)
        listener->OnProtocol(replyId, result);
}

namespace {

// Whether a is later than b on the wrapping 32-bit count.
bool Later(uint32_t a, uint32_t b)
{
    // The difference is read as signed, so the order holds across the wrap: 2 is later than
    // 4294967295 because the difference is 3, while 5 against 7 gives -2. Equal numbers are not
    // later. The two must lie less than 2^31 apart.
    return static_cast<int32_t>(a - b) > 0;
}

}  // namespace

// The visitor gets references into the two queues, so it may change a request but must not send,
// add or remove one during the walk.
void CBusinessInterface::ForEachPending(const std::function<void(SentRequest&)>& visit)
{
    for (SentRequest& sent : mapPending_)
        visit(sent);
    for (AccountLink& link : accountLinks_) {
        if (link.pending >= 0)
            visit(link.sent);
    }
}

// The pointer leads into a queue entry and holds only until that queue changes, so use it at once
// and do not keep it.
CBusinessInterface::SentRequest* CBusinessInterface::FindOpenToken(uint32_t token)
{
    SentRequest* found = nullptr;
    ForEachPending([&](SentRequest& sent) {
        if (sent.hasToken && !sent.doomed && !sent.settled && sent.token == token)
            found = &sent;
    });
    return found;
}

void CBusinessInterface::Settle(const SentRequest* sent, int result)
{
    if (sent) {
        // A doomed token's refusal was the refused one's; its success, where a server gives one,
        // is a number taken all the same.
        if (sent->hasToken && !sent->settled && (!sent->doomed || result == kResultOk))
            SettleToken(sent->token, result);
        return;
    }
    // Nothing is open while the last token made was answered (or given back).
    if (ackedSequence == sequence)
        return;
    // Marked before SettleToken runs, because a refusal there dooms open tokens and skips settled
    // ones. The mark also stops the request's own later answer from settling the number a second
    // time.
    if (SentRequest* latest = FindOpenToken(sequence))
        latest->settled = true;
    SettleToken(sequence, result);
}

// Example: 4 was accepted, and tokens 5, 6 and 7 are on their way. If 5 is refused, before is 4,
// sequence and ackedSequence go back to 4, and 6 and 7 are doomed. The next token carries 5 again.
// When 6 comes back with a token error, Dispatch can resend it under the next free number.
void CBusinessInterface::SettleToken(uint32_t token, int result)
{
    if (result == kResultOk) {
        if (Later(token, acceptedSequence_))
            acceptedSequence_ = token;
        if (Later(token, ackedSequence))
            ackedSequence = token;
        // Matters after a rollback: if the count went back to 4 and the doomed 6 is accepted after
        // all, sequence rises to 6 and the next token carries 7.
        if (Later(token, sequence))
            sequence = token;
        return;
    }
    // A token numbered at or before one the server took was refused for its number alone (it
    // came in late on another connection): the server's count is where the taken one left it.
    if (!Later(token, acceptedSequence_))
        return;
    // The server took nothing from a refused request and refuses every token numbered after it:
    // the next token carries the refused number again. The open tokens numbered after it are
    // doomed: their refusals change nothing more, whatever was numbered and taken since.
    const uint32_t before = token - 1;
    // The count is already at or behind the target, so assigning it would change nothing or move
    // it forward. With sequence at 4 and token 6 refused, before is 5 and the count has to stay at
    // 4.
    if (!Later(sequence, before))
        return;
    sequence = before;
    ackedSequence = before;
    ForEachPending([before](SentRequest& sent) {
        if (sent.hasToken && !sent.settled && Later(sent.token, before))
            sent.doomed = true;
    });
}

void CBusinessInterface::LogResult(const char* label, uint16_t replyId, const std::string& body)
{
    // Bodies carry session keys, seeds and personal fields: only the id, size and result go out.
    int code = ReplyResult(body);
    Log(LogLevel::kInfo, LogTag::kNone, ConsoleColor::kBrightGreen,
        "%s() packagesize = %zubyte\nReceive Data:  %s ------ reply %u, result %d\n\n", label, body.size(),
        ResultCodeText(code), unsigned(replyId), code);
}

// Each call uses up a number, so a caller that does not send the token must restore sequence and
// ackedSequence, as SendWithToken does. With uid 1001 and sequence 41 the plain text is "1001,42,"
// followed by the token word. That text is enciphered with the session key and Base64-encoded, and
// the uid is put in front once more, readable, before a comma.
std::string CBusinessInterface::MakeToken()
{
    ackedSequence = sequence;
    sequence += 1;
    std::string plain = uid + "," + std::to_string(sequence) + "," + tokenWord_;
    PublicLib::CBlowFish cipher;
    cipher.SetKey(sessionKey);
    std::string enciphered;
    cipher.Encrypt(enciphered, plain);
    std::string encoded;
    PublicLib::CBase64().Encode(encoded, enciphered);
    return uid + "," + encoded;
}

void CBusinessInterface::AnsiToUtf8(const char* text, std::string& out)
{
    NetAnsiToUtf8(text, out);
}

void CBusinessInterface::Utf8ToAnsi(const char* text, std::string& out)
{
    NetUtf8ToAnsi(text, out);
}

bool CBusinessInterface::SendWithToken(uint16_t requestId,
                                       const std::function<std::string(const std::string& token)>& build)
{
    // Both numbers are saved because MakeToken changes both. Restoring ackedSequence as well keeps
    // an earlier unanswered token open.
    uint32_t savedSequence = sequence;
    uint32_t savedAcked = ackedSequence;
    const std::string token = MakeToken();
    std::string body = build(token);
    sendHasToken_ = true;
    sendToken_ = sequence;
    // Only a body that starts with the token can go again, since a resend puts a new token before
    // the stored rest. For token + ";12" the stored rest is ";12". A body shorter than the token
    // compares unequal and is not resendable.
    sendResendable_ = body.compare(0, token.size(), token) == 0;
    if (sendResendable_)
        sendAfterToken_ = body.substr(token.size());
    if (SendMap(requestId, body))
        return true;
    // SendMap returns false for a long body and for a failed send alike, so the size is tested
    // again to tell them apart. After a failed send inputError_ keeps whatever it held before.
    if (body.size() > kMaxRequestBody)
        inputError_ = "请求的内容过长";
    sequence = savedSequence;
    ackedSequence = savedAcked;
    return false;
}

std::string CBusinessInterface::Base64(const std::string& bytes)
{
    std::string out;
    PublicLib::CBase64().Encode(out, bytes);
    return out;
}

// The body is the token alone, so a resend has an empty rest and consists of just the new token.
bool CBusinessInterface::HeartBeat()
{
    return SendWithToken(kReqHeartBeat, [](const std::string& token) { return token; });
}

// Returns true even when no code has been stored, so callers must check for an empty string
// themselves.
bool CBusinessInterface::GetVerifyCode(std::string& code) const
{
    code = verifyCode;
    return true;
}

// Hands out the cache itself, not a copy: what the caller writes changes the client's profile, and
// the pointer ends with the client.
bool CBusinessInterface::GetProfileData(UserProfile*& out)
{
    out = &profile;
    return true;
}

// This is the live list, still owned by the client, so its content can change between polls.
bool CBusinessInterface::GetRoleList(RoleList*& roles)
{
    roles = &roleList;
    return true;
}

// Copies the results, so the caller's list stays as it is when a later search replaces the cache.
bool CBusinessInterface::GetSearchResults(std::vector<std::string>& results) const
{
    results = searchResults;
    return true;
}

// After Connect and until something else sets them, these read adult = true and a play time of 0.
bool CBusinessInterface::GetServerFlags(ServerFlags& flags) const
{
    flags.adult = adult;
    flags.playTimeMs = playTimeMs;
    return true;
}

// For replies where only the result code matters: anything else in the body is ignored and no
// cache changes.
void CBusinessInterface::OnResultOnly(uint16_t replyId, const std::string& body)
{
    Tell(replyId, ReplyResult(body));
}
