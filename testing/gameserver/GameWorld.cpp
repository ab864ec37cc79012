#include "testing/gameserver/GameWorld.h"

#include "foundation/CBase64.h"
#include "foundation/CBlowFish.h"
#include "foundation/CMD5.h"
#include "foundation/CTokenizer.h"

#include <cstdlib>

namespace gameserver {

namespace {

std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

std::string Unb64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Decode(out, s);
    return out;
}

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(c, start);
        if (end == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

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
        std::string reply = map_ ? world_.Map(type, body) : world_.Account_(type, body);
        connection.WriteReply(static_cast<uint16_t>(type + 256), reply);
    }

private:
    GameWorld& world_;
    bool map_;
};

}  // namespace

GameWorld::GameWorld(std::string tokenWord) : tokenWord_(std::move(tokenWord))
{
    auto demo = std::make_unique<Account>();
    demo->name = "demo";
    demo->password = "demo123";
    demo->uid = std::to_string(nextUid_++);
    demo->profile = {u8"小明", "0", "1990-5-1", "3", "", "12-3", "13800000000", "010-1234567", "123456", "demo@example.com"};
    demo->roles.push_back(RoleWire(501, 1, u8"咪咪", 1200));
    demo->roles.push_back(RoleWire(502, 2, u8"旺财", 300));
    accounts_.push_back(std::move(demo));
}

uint32_t GameWorld::Random()
{
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

std::string GameWorld::RoleWire(int32_t roleId, int32_t petType, const std::string& utf8Name, int32_t experience)
{
    std::vector<std::string> f = {std::to_string(roleId), std::to_string(petType), "0", "1", B64(utf8Name), "0",
                                  std::to_string(experience), "0", "0", "5"};
    for (int i = 0; i < 55; ++i)
        f.push_back(std::to_string(i < 12 ? 80 : (i == 15 ? 100 : (i >= 32 && i < 40 ? 0xFF8040 : 0))));
    return Join(f, ';');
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
    std::vector<std::string> parts = Split(plain, ',');
    if (parts.size() != 3 || parts[0] != uid || parts[2] != tokenWord_)
        return false;
    uint32_t sequence = static_cast<uint32_t>(std::strtoul(parts[1].c_str(), nullptr, 10));
    if (sequence != it->second.lastSequence + 1)
        return false;
    it->second.lastSequence = sequence;
    session = &it->second;
    return true;
}

std::string GameWorld::Account_(uint16_t type, const std::string& body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> f = Split(body, ';');
    switch (type) {
    case 0: {   // login: name;credential;type;client
        if (f.size() < 4)
            return "8";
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
    case 1: {   // registration, Base64 form
        f = Split(Unb64(body), ';');
        if (f.size() < 9)
            return "8";
        auto ticket = tickets_.find(f[1]);
        if (ticket == tickets_.end() || ticket->second != f[0])
            return "8";
        if (ByName(f[3]))
            return "12";
        auto a = std::make_unique<Account>();
        a->name = f[3];
        a->password = f[4];
        a->uid = std::to_string(nextUid_++);
        a->profile.assign(10, std::string());
        Session& s = sessions_[a->uid];
        s.key = "r" + std::to_string(Random() % 100000000u);
        std::string reply = "0;" + a->uid + ";" + s.key;
        accounts_.push_back(std::move(a));
        return reply;
    }
    case 2: {   // account logout
        if (f.size() < 3 || !CheckUser(f[0], f[2]))
            return "14";
        sessions_.erase(f[0]);
        return "0";
    }
    case 3:
    case 4: {   // registration details, profile change; Base64 form
        f = Split(Unb64(body), ';');
        if (f.size() < 4 || !CheckUser(f[0], f[2]))
            return "14";
        std::vector<std::string> p = Split(f[3], ',');
        if (p.size() != 9)
            return "8";
        Account* a = ByUid(f[0]);
        a->profile = {p[0], p[1], p[2], p[3], a->profile.size() > 4 ? a->profile[4] : "", p[4], p[5], p[6], p[7], p[8]};
        return "0";
    }
    case 5: {   // verification code
        std::string ticket = "t" + std::to_string(nextTicket_++);
        tickets_[ticket] = kVerifyCode;
        return std::string("0;") + kVerifyCode + ";" + ticket;
    }
    case 6:   // account check
        return ByName(body) ? "12" : "0";
    case 7: {   // profile
        if (f.size() < 3 || !CheckUser(f[0], f[2]))
            return "14";
        return "0;" + B64(Join(ByUid(f[0])->profile, ';'));
    }
    case 9: {   // password change: uid;1;token;old;new
        Session* s = nullptr;
        if (f.size() < 5 || !CheckToken(f[2], s))
            return "14";
        Account* a = ByUid(f[0]);
        if (!a || a->password != f[3])
            return "13";
        a->password = f[4];
        return "0";
    }
    case 10: {   // password recovery: name;ticket;code
        if (f.size() < 3)
            return "8";
        auto ticket = tickets_.find(f[1]);
        if (ticket == tickets_.end() || ticket->second != f[2])
            return "8";
        return ByName(f[0]) ? "0" : "21";
    }
    default:
        return "11";
    }
}

std::string GameWorld::Map(uint16_t type, const std::string& body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> f = Split(body, ';');
    if (type == 80) {   // map login: uid;1;key;name
        Session* s = f.size() >= 4 ? CheckUser(f[0], f[2]) : nullptr;
        Account* a = s ? ByUid(f[0]) : nullptr;
        if (!a || a->name != f[3])
            return "14";
        s->onMap = true;
        s->lastSequence = 1000 + Random() % 50000u;
        PublicLib::CBlowFish cipher;
        cipher.SetKey(s->key);
        std::string seed;
        cipher.Encrypt(seed, a->uid + "," + std::to_string(s->lastSequence) + "," + std::to_string(Random() % 1000u));
        return "0;" + B64(seed) + ";" + std::to_string(a->gold) + ";" + std::to_string(a->badges) + ";" +
               std::to_string(a->copper) + ";5;0;0;3;8";
    }
    Session* s = nullptr;
    if (f.empty() || !CheckToken(f[0], s) || !s->onMap)
        return "14";
    Account* a = ByUid(f[0].substr(0, f[0].find(',')));
    switch (type) {
    case 81:   // map logout
        s->onMap = false;
        return "0";
    case 102: {   // role list
        std::string reply = "0;" + std::to_string(a->gold) + ";" + std::to_string(a->badges) + ";" +
                            std::to_string(a->copper) + ";" + std::to_string(a->roles.size());
        for (const std::string& role : a->roles)
            reply += ";" + role;
        return reply;
    }
    case 126:   // heartbeat
        return "0";
    default:
        return "11";
    }
}

}  // namespace gameserver
