#include "testing/gameserver/GameWorld.h"

#include "testing/gameserver/Base64Text.h"
#include "foundation/core/CBlowFish.h"
#include "foundation/core/CMD5.h"
#include "foundation/core/PasswordRule.h"
#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

std::string Join(const std::vector<std::string>& parts, char c)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += c;
        out += parts[i];
    }
    return out;
}

std::string Credential(const std::string& name, const std::string& password, int type)
{
    if (type != 1)
        return B64(password);
    PublicLib::CMD5 md5;
    std::string digest;
    md5.Digest(digest, password);
    md5.Digest(digest, name + "+" + B64(digest));
    return B64(digest);
}

class Side : public RequestHandler {
public:
    Side(GameWorld& world, bool map) : world_(world), map_(map) {}
    void OnRequest(Connection& connection, uint16_t type, const std::string& body) override
    {
        if (!map_) {
            connection.WriteReply(ReplyIdOf(type), world_.Account_(type, body));
            return;
        }
        for (const GameWorld::Reply& reply : world_.Map(type, body))
            connection.WriteReply(reply.id, reply.body);
    }

private:
    GameWorld& world_;
    bool map_;
};

}  // namespace

GameWorld::Account& GameWorld::AddAccount(std::string name, std::string password, std::vector<std::string> profile)
{
    auto account = std::make_unique<Account>();
    account->name = std::move(name);
    account->password = std::move(password);
    account->uid = std::to_string(nextUid_++);
    account->profile = std::move(profile);
    accounts_.push_back(std::move(account));
    return *accounts_.back();
}

GameWorld::GameWorld(std::string tokenWord) : tokenWord_(std::move(tokenWord))
{
    Account& demo = AddAccount(
        "demo", "demo123",
        {u8"小明", "0", "1990-5-1", "3", "", "1-103", "13800000000", "010-1234567", "123456", "demo@example.com"});
    // Level 8 with the fight skills: demo and pal may fight during a visit. Classes left in the two
    // courses of its level; two recipes of the crafting shop, the horse's with all its materials,
    // the dress's one cloth short; a straw hat in the wardrobe beside the worn yellow one.
    demo.roles.push_back(
        {RoleFields(501, 0, u8"咪咪", 2000),
         {"7001;10;0;0;3;", "7002;31;1;0;1;hat", "7003;97701;0;0;1;", "7004;97711;0;0;3;", "7005;97712;0;0;2;",
          "7006;97702;0;0;1;", "7007;97713;0;0;2;", "7008;97715;0;0;1;", "7009;3003;0;0;1;"},
         {}});
    demo.skills[501] = FightSkills();
    const int32_t demoCourses[4] = {1, 5, 2, 3};
    for (int i = 0; i < 4; ++i)
        demo.roles.back().fields[10 + 45 + i] = std::to_string(demoCourses[i]);
    // The package's worn hat is on the pet's head (slot 1 of the item values 16 to 31).
    demo.roles.back().fields[10 + 16] = "31";
    // Pet selection offers an account's first pet only; the second counts in "petnum".
    demo.roles.push_back({RoleFields(502, 2, u8"旺财", 300), {}, {}});
    demo.roles[0].words.push_back({B64(u8"你好"), int64_t(3) << 56});

    Account& lili = AddAccount("lili", "lili123", {u8"丽丽", "1", "1995-8-8", "2", "", "2-201", "", "", "", ""});
    lili.roles.push_back({RoleFields(601, 3, u8"小白", 5000), {}, {}});
    AddAttribAccounts();
    AddPackageAccounts();
    AddGiftAccounts();
    AddPhotoAccounts();

    AddGameAccounts();
    AddActivityAccounts();
    AddPetAccounts();
    AddWishAccounts();
    AddFightAccounts();
    StockShops();
    // The second client of scripts/run --two (last: the tests know the other accounts' user ids).
    Account& pal = AddAccount("pal", "pal123", {u8"阿朋", "0", "1992-3-3", "1", "", "3-302", "", "", "", ""});
    pal.roles.push_back({RoleFields(611, 1, u8"豆豆", 2000), {}, {}});
    pal.skills[611] = FightSkills();
    // Steel blue, so that the two clients' pets are told apart on one screen.
    for (int i = 32; i < 40; ++i)
        pal.roles.back().fields[10 + i] = std::to_string(0xC08040);
    // After every account whose user id a test knows.
    AddSettingsAccounts();
    AddCraftingAccounts();
    AddSearchAccounts();
    // An account whose pet's selection comes after a failure reply nobody asked for.
    Account& stray = AddAccount("stray", "stray123", {u8"迷路", "0", "1999-9-9", "1", "", "5-501", "", "", "", ""});
    stray.roles.push_back({RoleFields(851, 0, u8"迷迷", 100), {}, {}});
}

std::vector<Standing> GameWorld::Standings()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Standing> out;
    for (const auto& a : accounts_) {
        for (const Role& role : a->roles) {
            if (role.fields.size() < 7)
                continue;
            Standing s;
            s.pet = Unb64(role.fields[4]);
            s.owner = a->profile.empty() ? a->name : a->profile[0];
            s.experience = static_cast<int32_t>(std::strtol(role.fields[6].c_str(), nullptr, 10));
            // The search's sample accounts repeat a pet under one owner: the site lists it once.
            const bool listed = std::any_of(out.begin(), out.end(),
                                            [&](const Standing& o) { return o.pet == s.pet && o.owner == s.owner; });
            if (!listed)
                out.push_back(std::move(s));
        }
    }
    return out;
}

int32_t GameWorld::LevelOfExperience(int32_t experience)
{
    // The table's last real row is level 69; past it the closing row never counts.
    int32_t level = 0;
    while (level < 69 && 100 * int64_t(level + 1) + 20 * int64_t(level + 1) * level <= experience)
        ++level;
    return level;
}

uint32_t GameWorld::Random()
{
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

std::vector<std::string> GameWorld::RoleFields(int32_t roleId, int32_t petType, const std::string& utf8Name,
                                               int32_t experience)
{
    std::vector<std::string> f = {std::to_string(roleId),
                                  std::to_string(petType),
                                  "0",
                                  "1",
                                  B64(utf8Name),
                                  "0",
                                  std::to_string(experience),
                                  "0",
                                  "0",
                                  "5"};
    // Values 12 to 15 are the limits of the first four (satiety, cleanliness, health, power); 32 to
    // 39 the pet's colours, 0x00BBGGRR: orange.
    for (int i = 0; i < 55; ++i)
        f.push_back(std::to_string(i < 12 ? 80 : (i < 16 ? 100 : (i >= 32 && i < 40 ? 0x4080FF : 0))));
    return f;
}

std::string GameWorld::RoleWire(int32_t roleId, int32_t petType, const std::string& utf8Name, int32_t experience)
{
    return Join(RoleFields(roleId, petType, utf8Name, experience), ';');
}

bool GameWorld::Listen(GameServer& server)
{
    mapPort_ = server.Listen("world-map", "/map", MapSide());
    int account = server.Listen("world-account", "/accountDispatcher", AccountSide());
    return mapPort_ != 0 && account != 0;
}

std::shared_ptr<RequestHandler> GameWorld::AccountSide()
{
    return std::make_shared<Side>(*this, false);
}

std::shared_ptr<RequestHandler> GameWorld::MapSide()
{
    return std::make_shared<Side>(*this, true);
}

GameWorld::Account* GameWorld::ByName(const std::string& name)
{
    for (auto& a : accounts_) {
        if (a->name == name)
            return a.get();
    }
    return nullptr;
}

GameWorld::Account* GameWorld::ByNameInAnyCase(const std::string& name)
{
    const auto folded = [](const std::string& text) {
        std::string out = text;
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    };
    const std::string wanted = folded(name);
    for (auto& a : accounts_) {
        if (folded(a->name) == wanted)
            return a.get();
    }
    return nullptr;
}

GameWorld::Account* GameWorld::ByUid(const std::string& uid)
{
    for (auto& a : accounts_) {
        if (a->uid == uid)
            return a.get();
    }
    return nullptr;
}

GameWorld::Session* GameWorld::CheckUser(const std::string& uid, const std::string& key)
{
    auto it = sessions_.find(uid);
    if (it == sessions_.end() || it->second.key != key)
        return nullptr;
    return &it->second;
}

bool GameWorld::CheckToken(const std::string& token, Session*& session)
{
    size_t comma = token.find(',');
    if (comma == std::string::npos)
        return false;
    std::string uid = token.substr(0, comma);
    auto it = sessions_.find(uid);
    if (it == sessions_.end())
        return false;
    PublicLib::CBlowFish cipher;
    cipher.SetKey(it->second.key);
    std::string plain;
    cipher.Decrypt(plain, Unb64(token.substr(comma + 1)));
    std::vector<std::string> parts = SplitReplyKeepEmpty(plain, ',');
    if (parts.size() != 3 || parts[0] != uid || parts[2] != tokenWord_)
        return false;
    uint32_t sequence = static_cast<uint32_t>(std::strtoul(parts[1].c_str(), nullptr, 10));
    Session& s = it->second;
    if (sequence != s.sequence + 1)
        return false;
    s.acked = s.sequence;
    s.sequence = sequence;
    session = &s;
    return true;
}

void GameWorld::Settle(Session& s, const std::string& reply)
{
    if (!reply.empty() && std::atoi(reply.c_str()) == 0) {
        s.acked = s.sequence;
    } else if (s.acked != s.sequence) {
        s.sequence -= 1;
        s.acked = s.sequence;
    }
}

bool GameWorld::IsValidPassword(const std::string& password)
{
    return PasswordFault(password) == nullptr;
}

bool GameWorld::IsValidUserName(const std::string& name)
{
    if (name.size() < 4 || name.size() > 16 || name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

std::string GameWorld::LoginSecret(const std::string& password)
{
    std::string digest;
    PublicLib::CMD5().Digest(digest, password);
    return B64(digest);
}

std::vector<std::pair<std::string, std::string>> GameWorld::ChatLogins()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<std::string, std::string>> logins;
    for (const auto& a : accounts_)
        logins.emplace_back(a->name, LoginSecret(a->password));
    return logins;
}

std::string GameWorld::Register(const std::string& body)  // Base64 form
{
    std::string name, secret, uid;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> f = SplitReplyKeepEmpty(Unb64(body), ';');
        // A record of other fields would be read shifted: a password that held a ';' would be
        // kept cut, and the client's own password refused at login.
        if (!AccountRecordFits(kReqRegUser, f))
            return "15";
        auto ticket = tickets_.find(f[1]);
        if (ticket == tickets_.end() || ticket->second != f[0])
            return "8";
        // The name also names the chat account: only a name the form allows goes further.
        if (!IsValidUserName(f[3]) || !IsValidPassword(f[4]))
            return "15";
        if (ByNameInAnyCase(f[3]))
            return "12";
        Account& a = AddAccount(f[3], f[4], std::vector<std::string>(10));
        name = a.name;
        uid = a.uid;
        secret = LoginSecret(f[4]);
    }
    // The chat account is made outside the lock (it takes a while); the game account, already
    // listed, keeps a second registration of the name away meanwhile.
    const bool chatMade = !chatRegistrar_ || chatRegistrar_(name, secret);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!chatMade) {
        // A user with a game account and no chat account could never sign in: neither stays.
        accounts_.erase(std::remove_if(accounts_.begin(), accounts_.end(),
                                       [&](const std::unique_ptr<Account>& a) { return a->uid == uid; }),
                        accounts_.end());
        return "5";
    }
    Session& s = sessions_[uid];
    s.key = "r" + std::to_string(Random() % 100000000u);
    return "0;" + uid + ";" + s.key;
}

void GameWorld::AwaitPasswordChange(std::unique_lock<std::mutex>& lock, const std::string& uid)
{
    passwordChanged_.wait(lock, [&] { return changingPassword_.count(uid) == 0; });
}

std::string GameWorld::ChangePassword(const std::string& body)  // uid;1;token;old;new
{
    const std::vector<std::string> f = SplitReplyKeepEmpty(body, ';');
    if (!AccountRecordFits(kReqChangePwd, f))
        return "8";
    std::unique_lock<std::mutex> lock(mutex_);
    // One change of an account at a time: each meets the password the one before it left.
    AwaitPasswordChange(lock, f[0]);
    Session* s = nullptr;
    // The token is the account's own: the change and its session are one user's.
    if (f[2].compare(0, f[0].size() + 1, f[0] + ",") != 0 || !CheckToken(f[2], s))
        return "14";
    Account* a = ByUid(f[0]);
    std::string reply = "0";
    if (!a || a->password != f[3])
        reply = "13";
    else if (!IsValidPassword(f[4]))
        reply = "8";
    if (reply != "0" || !chatRegistrar_) {
        if (reply == "0")
            a->password = f[4];
        Settle(*s, reply);
        return reply;
    }
    // The chat tool takes a while: the other users' requests go on meanwhile. The session stays
    // as it is until the change is done; the account is looked up again after the tool.
    const std::string uid = a->uid, name = a->name;
    changingPassword_.insert(uid);
    lock.unlock();
    // The chat account signs in with the password's secret too: a game password it does not
    // follow would keep the user from the desktop at the next login. Neither changes then.
    const bool renewed = chatRegistrar_(name, LoginSecret(f[4]));
    lock.lock();
    changingPassword_.erase(uid);
    passwordChanged_.notify_all();
    a = ByUid(uid);
    if (renewed && a)
        a->password = f[4];
    reply = renewed && a ? "0" : "5";
    Settle(*s, reply);
    return reply;
}

std::string GameWorld::Account_(uint16_t type, const std::string& body)
{
    if (type == kReqRegUser)
        return Register(body);
    if (type == kReqChangePwd)
        return ChangePassword(body);
    std::unique_lock<std::mutex> lock(mutex_);
    std::vector<std::string> f = SplitReplyKeepEmpty(body, ';');
    if (type == kReqRegUserInfo || type == kReqChangeProfile)
        f = SplitReplyKeepEmpty(Unb64(body), ';');
    if (!AccountRecordFits(type, f))
        return "8";
    switch (type) {
    case kReqLogin: {  // login: name;credential;type;client
        if (const Account* changing = ByName(f[0])) {
            const std::string uid = changing->uid;
            AwaitPasswordChange(lock, uid);
        }
        Account* a = ByName(f[0]);
        if (!a)
            return "21";
        if (Credential(a->name, a->password, std::atoi(f[2].c_str())) != f[1])
            return "13";
        Session& s = sessions_[a->uid];
        s.key = "k" + std::to_string(Random() % 100000000u) + "x" + std::to_string(Random() % 100000u);
        s.onMap = false;
        return "0;" + a->uid + ";127.0.0.1;" + std::to_string(mapPort_) + ";map;" + s.key + ";1";
    }
    case kReqLogout: {  // account logout
        AwaitPasswordChange(lock, f[0]);
        if (!CheckUser(f[0], f[2]))
            return "14";
        sessions_.erase(f[0]);
        return "0";
    }
    case kReqRegUserInfo:
    case kReqChangeProfile: {  // registration details, profile change; Base64 form
        if (!CheckUser(f[0], f[2]))
            return "14";
        std::vector<std::string> p = SplitReplyKeepEmpty(f[3], ',');
        if (p.size() != 9)
            return "8";
        Account* a = ByUid(f[0]);
        a->profile = {p[0], p[1], p[2], p[3], a->profile.size() > 4 ? a->profile[4] : "", p[4], p[5], p[6], p[7], p[8]};
        return "0";
    }
    case kReqAskVerifyCode: {  // verification code
        std::string ticket = "t" + std::to_string(nextTicket_++);
        tickets_[ticket] = kVerifyCode;
        return std::string("0;") + kVerifyCode + ";" + ticket;
    }
    case kReqCheckAccount:  // account check
        return ByNameInAnyCase(body) ? "12" : "0";
    case kReqGetProfile: {  // profile
        if (!CheckUser(f[0], f[2]))
            return "14";
        return "0;" + B64(Join(ByUid(f[0])->profile, ';'));
    }
    case kReqGetPassword: {  // password recovery: name;ticket;code
        auto ticket = tickets_.find(f[1]);
        if (ticket == tickets_.end() || ticket->second != f[2])
            return "8";
        return ByName(f[0]) ? "0" : "21";
    }
    default: return "11";
    }
}

std::vector<GameWorld::Reply> GameWorld::Map(uint16_t type, const std::string& body)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The user's requests come after a password change of theirs that is under way: the token
    // count goes on from where the change's token leaves it. The uid leads the token (the map
    // login sends it alone).
    const std::string lead = type == kReqSearchUser || type == kReqAdoptRole ? Unb64(body) : body;
    AwaitPasswordChange(lock, lead.substr(0, lead.find_first_of(",;")));
    Session* s = nullptr;
    std::vector<Reply> replies;
    std::string answer = MapAnswer(type, body, s, replies);
    replies.push_back({ReplyIdOf(type), answer});
    // Every reply that goes out settles the token the request carried, in the order they go.
    if (s) {
        for (const Reply& reply : replies)
            Settle(*s, reply.body);
    }
    return replies;
}

std::string GameWorld::MapAnswer(uint16_t type, const std::string& body, Session*& s, std::vector<Reply>& before)
{
    std::vector<std::string> f = SplitReplyKeepEmpty(body, ';');
    if (type == kReqLoginMapServer) {  // map login: uid;1;key;name
        if (f.size() != 4)
            return "8";
        Session* user = CheckUser(f[0], f[2]);
        Account* a = user ? ByUid(f[0]) : nullptr;
        if (!a || a->name != f[3])
            return "14";
        user->onMap = true;
        LeaveActivity(*a);
        user->sequence = 1000 + Random() % 50000u;
        user->acked = user->sequence;
        PublicLib::CBlowFish cipher;
        cipher.SetKey(user->key);
        std::string seed;
        cipher.Encrypt(seed, a->uid + "," + std::to_string(user->sequence) + "," + std::to_string(Random() % 1000u));
        return "0;" + B64(seed) + ";" + std::to_string(a->gold) + ";" + std::to_string(a->badges) + ";" +
               std::to_string(a->copper) + ";5;0;0;3;8";
    }
    if (type == kReqGetNews) {  // news: no token
        return "0;" + std::string(u8"2026-12-16 20:00:00") + ";2;1;" + u8"开服公告" + ";" + u8"2026-12-16 08:00:00" +
               ";" + u8"欢迎来到宠物世界" + ";2;" + u8"活动" + ";" + u8"2026-12-16 09:00:00" + ";" + u8"周末双倍经验";
    }
    if (type == kReqGetShopItems)  // shop list: no token
        return MapRecordFits(type, f) ? ShopList(f) : "8";
    if (type == kReqGetRecommandItems)  // recommended goods: no token
        return Recommended();
    if (type == kReqCombineItems)  // a recipe's needs: no token
        return MapRecordFits(type, f) ? CombineInfo(f) : "8";
    // Two requests send the Base64 text of their whole body, token included.
    if (type == kReqSearchUser || type == kReqAdoptRole)
        f = SplitReplyKeepEmpty(Unb64(body), ';');
    if (f.empty() || !CheckToken(f[0], s) || !s->onMap)
        return "14";
    Account* a = ByUid(f[0].substr(0, f[0].find(',')));
    if (!a)
        return "14";
    // A record of other fields is refused before anything reads it (the token's number is given
    // back with the refusal). A refused sale carries the balances, as every answer to a sale does.
    if (!MapRecordFits(type, f)) {
        if (type == kReqSellItem)
            return "8;" + std::to_string(a->gold) + ";" + std::to_string(a->badges) + ";" + std::to_string(a->copper) +
                   ";0";
        return "8";
    }
    // The reply to 113, a request no client sends.
    if (type == kReqSelectRole && a->name == "stray")
        before.push_back({ReplyIdOf(113), "1"});
    return MapRequest(*a, *s, type, f, body);
}

std::string GameWorld::MapRequest(Account& a, Session& s, uint16_t type, const std::vector<std::string>& f,
                                  const std::string& body)
{
    switch (type) {
    case kReqLogoutMapServer:  // map logout
        s.onMap = false;
        LeaveActivity(a);
        return "0";
    case kReqTravel: return TravelRequest(a, f);
    case kReqSearchUserEx:
    case kReqSearchUser: return PlayerSearch(type, f);
    case kReqSaveWord:
    case kReqGetWord: return WordRequest(a, type, f);
    case kReqHeartBeat: return HeartBeat(a);
    case kReqBuyItem: return Buy(a, f);
    case kReqAdoptRole:
    case kReqChangeColor: return PetRequest(a, type, f);
    case kReqUseItem:
    case kReqTakeAvatar: return PackageRequest(a, type, f);
    case kReqPresentItem:
    case kReqSellItem: return GiftRequest(a, type, f);
    case kReqGetPackage: {  // the selected pet's package
        Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
        if (!role)
            return "26";
        std::string reply = "0;" + std::to_string(role->package.size());
        for (const std::string& entry : role->package)
            reply += ";" + entry;
        return reply;
    }
    case kReqLearnSkill: return ActivityRequest(a, type, f);
    case kReqGetIcons:
    case kReqExchange: return CraftingRequest(a, type, f);
    case kReqStartActivity:
    case kReqEndActivity:
        // A mini-game's round is the games' (GameWorldGames.cpp); every other activity is here.
        if (std::string game = GameActivity(a, type, f); !game.empty())
            return game;
        return ActivityRequest(a, type, f);
    case kReqStartPK:
    case kReqEndPK:
    case kReqPK: return FightRequest(a, type, f);
    case kReqGetShortCut:
    case kReqChgShortCut: return SettingsRequest(a, type, f);
    case kReqUploadFile: {  // upload: counted, not kept
        if (f.size() < 2)
            return "8";
        a.uploadedBytes += Unb64(f[1]).size();
        return "0";
    }
    default: return RoleRequest(a, type, f, body);
    }
}

GameWorld::Account* GameWorld::ByRoleId(int32_t roleId)
{
    for (auto& a : accounts_) {
        if (FindRole(*a, roleId))
            return a.get();
    }
    return nullptr;
}

GameWorld::Role* GameWorld::FindRole(Account& a, int32_t roleId)
{
    for (Role& role : a.roles) {
        if (std::atoi(role.fields[0].c_str()) == roleId)
            return &role;
    }
    return nullptr;
}

std::string GameWorld::RoleRequest(Account& a, uint16_t type, const std::vector<std::string>& f,
                                   const std::string& body)
{
    Role* selected = a.selected ? FindRole(a, a.selected) : nullptr;
    auto values = [](const Role& role, size_t from, size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i)
            out += ";" + role.fields[10 + from + i];
        return out;
    };
    switch (type) {
    case kReqGetRoles: {  // role list
        std::string reply = "0;" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" +
                            std::to_string(a.copper) + ";" + std::to_string(a.roles.size());
        for (const Role& role : a.roles)
            reply += ";" + Join(role.fields, ';');
        return reply;
    }
    case kReqSelectRole: {  // select
        Role* role = f.size() >= 2 ? FindRole(a, std::atoi(f[1].c_str())) : nullptr;
        if (!role)
            return "26";
        a.selected = std::atoi(f[1].c_str());
        std::string reply = "0;" + f[1] + ";" + std::to_string(role->package.size());
        for (const std::string& entry : role->package)
            reply += ";" + entry;
        const std::vector<std::string>& learned = a.skills[a.selected];
        reply += ";" + std::to_string(1 + learned.size()) + ";1;40;2;0;90";  // one skill and those learned here
        for (const std::string& skill : learned)
            reply += ";" + skill;
        reply += ";1;1;2;3;4";  // one group read past by the client
        reply += ";" + std::to_string(role->words.size());
        for (const auto& word : role->words)
            reply += ";" + word.first + ";" + std::to_string(word.second);
        reply += ";1;note";            // one text read past
        reply += ";2;" + f[1] + ";7";  // the id list
        return reply;
    }
    case kReqGetRoleAttrib:  // role attributes: the client never reads the answer
        return "0;" + f[0].substr(0, f[0].find(','));
    case kReqChgRoleNick: {  // rename: the token followed directly by ";" and the new name
        if (!selected)
            return "26";
        std::string name = body.substr(f[0].size());
        if (name.empty() || name[0] != ';' || name.size() > 65)
            return "8";
        selected->fields[4] = B64(name.substr(1));
        return "0";
    }
    case kReqAllocSkillPoint: return AllocSkillPoint(selected, f);
    case kReqResetSkillPoint: {  // reset points: the five attributes back to 80, for 10 gold
        if (!selected)
            return "26";
        if (a.gold < 10)
            return "16";
        int points = std::atoi(selected->fields[9].c_str());
        for (size_t i = 0; i < 5; ++i) {
            points += std::atoi(selected->fields[10 + 6 + i].c_str()) - 80;
            selected->fields[10 + 6 + i] = "80";
        }
        selected->fields[9] = std::to_string(points);
        a.gold -= 10;
        return "0;" + selected->fields[9] + ";" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" +
               std::to_string(a.copper) + values(*selected, 0, 16);
    }
    case kReqDelRole: {  // delete
        int32_t roleId = f.size() >= 2 ? std::atoi(f[1].c_str()) : 0;
        for (auto it = a.roles.begin(); it != a.roles.end(); ++it) {
            if (std::atoi(it->fields[0].c_str()) == roleId) {
                a.roles.erase(it);
                if (a.selected == roleId)
                    a.selected = 0;
                return "0;" + std::to_string(roleId);
            }
        }
        return "26";
    }
    default: return "11";
    }
}

std::string GameWorld::TravelRequest(Account& a, const std::vector<std::string>& f)
{
    // Travel partners by criteria: province;city;user sex;ages;pet type;pet sex;levels;count;
    if (f.size() < 10)
        return "8";
    int petType = std::atoi(f[6].c_str());
    size_t limit = f.size() > 10 ? static_cast<size_t>(std::max(0, std::atoi(f[10].c_str()))) : kMaxResults;
    limit = std::min(limit, kMaxResults);
    std::vector<std::string> entries;
    for (const auto& other : accounts_) {
        if (other->roles.empty() || entries.size() >= limit || other.get() == &a)
            continue;
        if (f[3] != "3" && !other->profile.empty() && other->profile[1] != f[3])
            continue;
        if (petType > 0 && std::atoi(other->roles.front().fields[1].c_str()) != petType)
            continue;
        entries.push_back(other->uid + "," + other->roles.front().fields[0]);
    }
    std::string reply = "0;" + std::to_string(entries.size());
    for (const std::string& entry : entries)
        reply += ";" + entry;
    return reply;
}

std::string GameWorld::WordRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    if (type == kReqGetWord)
        return "0";
    // save: token;Base64 of the word;ids each followed by ','
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    if (f.size() < 3)
        return "8";
    std::vector<std::string> ids = SplitReplyKeepEmpty(f[2], ',');
    if (!ids.empty() && ids.back().empty())
        ids.pop_back();
    if (ids.empty() || ids.size() > 8)
        return "8";
    uint64_t key = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        key |= static_cast<uint64_t>(std::atoi(ids[i].c_str()) & 0xFF) << (8 * (7 - i));
    for (const auto& word : role->words) {
        if (word.second == static_cast<int64_t>(key))
            return "0";  // the first word under a key stays
    }
    if (role->words.size() >= kMaxWords)
        return "1";
    role->words.push_back({f[1], static_cast<int64_t>(key)});
    return "0";
}

std::string GameWorld::HeartBeat(Account& a)
{
    PassTimeUnit(a);
    a.playTimeMs += 5 * 60000;
    ++a.heartbeats;
    std::string reply = "0;" + std::to_string(a.playTimeMs) + ";" + std::to_string(a.gold) + ";" +
                        std::to_string(a.badges) + ";" + std::to_string(a.copper);
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role && !a.roles.empty())
        role = &a.roles.front();
    if (!role)
        return reply;
    // Experience grows with every beat; the same two entries are delivered again each time, the
    // one without a text last, so the reply ends with its empty text.
    role->fields[6] = std::to_string(std::atoi(role->fields[6].c_str()) + 10);
    const std::string delivered[] = {"9001;77;0;0;" + std::to_string(a.heartbeats) + ";gift",
                                     "7001;10;0;0;" + std::to_string(3 + a.heartbeats) + ";"};
    for (const std::string& entry : delivered) {
        std::string id = entry.substr(0, entry.find(';') + 1);
        auto held = std::find_if(role->package.begin(), role->package.end(),
                                 [&](const std::string& e) { return e.compare(0, id.size(), id) == 0; });
        if (held != role->package.end())
            *held = entry;
        else
            role->package.push_back(entry);
    }
    reply += ";" + Join(role->fields, ';') + ";1;5;" + B64(u8"状态") + ";x;2;" + delivered[0] + ";" + delivered[1];
    return reply;
}

}  // namespace gameserver
