// The mini-games of the loopback world: a round starts with the game's id (the CRC of its movie)
// and ends with the score; the server pays the score in copper and a tenth of it in experience,
// the pet gets tired (stamina -5) and cheerful (mood +5). The round and the last score are kept
// per account, one round at a time.
#include "testing/gameserver/GameWorld.h"

#include <algorithm>
#include <cstdlib>

#include "net/ProtocolIds.h"

namespace gameserver {

namespace {

// The selected pet's values: field 10 holds value 0.
constexpr size_t kValues = 10;
constexpr size_t kStamina = kValues + 3;
constexpr size_t kMood = kValues + 5;
constexpr int32_t kMaxScore = 100000;
constexpr int32_t kLeastStamina = 10;

int32_t Field(const std::vector<std::string>& fields, size_t i)
{
    return i < fields.size() ? std::atoi(fields[i].c_str()) : 0;
}

void Add(std::vector<std::string>& fields, size_t i, int32_t delta, int32_t low, int32_t high)
{
    fields[i] = std::to_string(std::min(high, std::max(low, Field(fields, i) + delta)));
}

}  // namespace

void GameWorld::AddGameAccounts()
{
    Account& gamer = AddAccount("gamer", "gamer123", {u8"小游", "1", "2000-6-1", "2", "", "8-1", "", "", "", ""});
    gamer.roles.push_back({RoleFields(741, 0, u8"球球", 1500), {}, {}});
    // A pet too tired for any game.
    gamer.roles.push_back({RoleFields(742, 1, u8"累累", 1500), {}, {}});
    gamer.roles.back().fields[kStamina] = "3";
}

std::string GameWorld::GameActivity(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    Role* pet = a.selected ? FindRole(a, a.selected) : nullptr;
    if (type == kReqStartActivity) {  // token;type;game id
        if (Field(f, 1) != 2)
            return std::string();
        if (!pet || f.size() < 3)
            return "1;2;0";
        if (Field(pet->fields, kStamina) < kLeastStamina) {
            a.game.running = false;
            return "1;2;0";
        }
        a.game.running = true;
        a.game.gameId = static_cast<uint32_t>(std::strtoul(f[2].c_str(), nullptr, 10));
        return "0;2;0";
    }
    // The end: token;score;game id. Only a running game's end is the games' to answer.
    if (!a.game.running)
        return std::string();
    if (f.size() < 3 || static_cast<uint32_t>(std::strtoul(f[2].c_str(), nullptr, 10)) != a.game.gameId || !pet)
        return "1;2";
    a.game.running = false;
    const int32_t score = std::min(kMaxScore, std::max(0, Field(f, 1)));
    a.game.lastScore = score;
    a.copper = std::min(a.copper + score, 2000000000);
    Add(pet->fields, 6, score / 10, 0, 2000000000);
    Add(pet->fields, kStamina, -5, 0, 100);
    Add(pet->fields, kMood, 5, 0, 100);
    std::string reply = "0;2;" + pet->fields[6] + ";" + std::to_string(a.gold) + ";" + std::to_string(a.badges) + ";" +
                        std::to_string(a.copper);
    for (size_t i = 0; i < 11; ++i)
        reply += ";" + pet->fields[kValues + i];
    return reply;
}

}  // namespace gameserver
