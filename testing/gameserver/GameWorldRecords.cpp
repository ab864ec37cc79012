// The shape of every ';'-separated record the world reads: each request has its own number of
// fields, as the client builds it. A record of any other number is refused before anything reads
// it, so a field that held a ';' can never shift the ones after it into other meanings.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"

#include <cstdlib>

namespace gameserver {

namespace {

// fields: the record's fields; terminated: the client ends the record with ';', so an empty field
// follows them.
struct Shape {
    uint16_t type;
    size_t fields;
    bool terminated;
};

// The map requests after their token (field 0), and the two the world answers without a token.
constexpr Shape kMapShapes[] = {
    {kReqLogoutMapServer, 1, false},
    {kReqGetRoles, 1, false},
    {kReqGetRoleAttrib, 1, false},
    {kReqResetSkillPoint, 1, false},
    {kReqHeartBeat, 1, false},
    {kReqGetPackage, 1, false},
    {kReqGetIcons, 1, false},
    {kReqGetShortCut, 1, false},
    {kReqSelectRole, 2, false},       // token;role id
    {kReqChgRoleNick, 2, false},      // token;name
    {kReqDelRole, 2, false},          // token;role id
    {kReqUseItem, 2, false},          // token;key
    {kReqLearnSkill, 2, false},       // token;skill id
    {kReqExchange, 2, false},         // token;recipe item id
    {kReqStartPK, 2, false},          // token;opponent
    {kReqEndPK, 2, false},            // token;opponent
    {kReqGetWord, 2, false},          // token;ids each followed by ','
    {kReqUploadFile, 2, false},       // token;Base64 of the bytes
    {kReqStartActivity, 3, false},    // token;type;id
    {kReqEndActivity, 3, false},      // token;score;id
    {kReqSaveWord, 3, false},         // token;Base64 of the word;ids each followed by ','
    {kReqTakeAvatar, 3, false},       // token;count;keys each followed by ','
    {kReqPresentItem, 4, false},      // token;account;count;lines joined by "&&"
    {kReqSearchUser, 4, true},        // token;account;nick;pet name; (Base64 whole)
    {kReqPK, 4, true},                // token;side,round;own choice;the opponent's;
    {kReqAllocSkillPoint, 6, false},  // token;five increments
    {kReqChgShortCut, 6, false},      // token;five actions
    {kReqChangeColor, 9, false},      // token;eight colours
    {kReqSearchUserEx, 10, true},     // token;nine criteria, each followed by ';'
    {kReqTravel, 11, true},           // token;nine criteria;count;
    {kReqAdoptRole, 11, true},        // token;type;name;eight colours, each followed by ';' (Base64 whole)
    {kReqGetShopItems, 3, false},     // shop;a;b (no token)
    {kReqCombineItems, 1, false},     // recipe item id (no token)
};

// The account requests the world reads a record of (registration has its own check).
constexpr Shape kAccountShapes[] = {
    {kReqLogin, 4, false},          // name;credential;type;client
    {kReqLogout, 3, false},         // uid;1;key
    {kReqRegUserInfo, 4, false},    // uid;1;key;the profile joined by ',' (Base64 whole)
    {kReqChangeProfile, 4, false},  // the same
    {kReqGetProfile, 3, false},     // uid;1;key
    {kReqChangePwd, 5, false},      // uid;1;token;old;new
    {kReqGetPassword, 3, false},    // name;ticket;code
    {kReqRegUser, 9, true},         // code;ticket;1;name;password;full name;id number;e-mail;referrer;
};

bool Fits(const std::vector<std::string>& f, size_t fields, bool terminated)
{
    if (terminated)
        return f.size() == fields + 1 && f.back().empty();
    return f.size() == fields;
}

// A count field read strictly: digits only, and no more than the record could hold.
bool ReadCount(const std::string& text, size_t most, size_t& count)
{
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    count = static_cast<size_t>(std::atoi(text.c_str()));
    return count <= most;
}

}  // namespace

bool GameWorld::MapRecordFits(uint16_t type, const std::vector<std::string>& f)
{
    size_t count = 0;
    switch (type) {
    case kReqBuyItem:  // token;n;then shop;item;quantity; for every line
        return f.size() >= 2 && ReadCount(f[1], f.size(), count) && Fits(f, 2 + 3 * count, true);
    case kReqSellItem:  // token;n;then key; for every piece
        return f.size() >= 2 && ReadCount(f[1], f.size(), count) && Fits(f, 2 + count, true);
    default: break;
    }
    for (const Shape& shape : kMapShapes) {
        if (shape.type == type)
            return Fits(f, shape.fields, shape.terminated);
    }
    return true;  // a request the world reads no record of
}

bool GameWorld::AccountRecordFits(uint16_t type, const std::vector<std::string>& f)
{
    for (const Shape& shape : kAccountShapes) {
        if (shape.type == type)
            return Fits(f, shape.fields, shape.terminated);
    }
    return true;
}

}  // namespace gameserver
