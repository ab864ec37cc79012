// Fights between two users' pets: opening and closing a fight, and its rounds. Each pet starts a
// fight with 100 hit points; the challenger's report of a round decides it (who acts first, how
// many actions, whether somebody won) and the defender's report of the same round hears the
// decision. Skills hit by their proficiency and backing attribute, items by their kind (one piece
// of the package entry used up), the guard (999001) halves what comes in, giving up (999002) loses.
// Every round brings a little experience; the end of the fight brings the winner more and copper.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"
#include "net/ReplyFields.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

constexpr int32_t kGuard = 999001;
constexpr int32_t kGiveUp = 999002;
constexpr int32_t kWinnerExperience = 20, kLoserExperience = 5, kWinnerCopper = 30;

int32_t Number(const std::string& field)
{
    return std::atoi(field.c_str());
}

// A side's choice as the round request carries it: kind (0 skill, 1 item), key (skill id or
// package entry key), value (the skill's proficiency) and its backing attribute.
struct Choice {
    int32_t kind = 0, key = 0, value = 0, attribute = 0;
};

// The package entry of that key in the role; null when it has none left.
std::string* PackageEntry(GameWorld::Role& role, int32_t key)
{
    for (std::string& entry : role.package) {
        std::vector<std::string> f = SplitReplyKeepEmpty(entry, ';');
        if (f.size() >= 5 && Number(f[0]) == key && Number(f[4]) > 0)
            return &entry;
    }
    return nullptr;
}

int32_t EntryItem(const std::string& entry)
{
    return Number(entry.substr(entry.find(';') + 1));
}

// How hard the choice hits. A side reports its own item by the key of its package entry (own
// given), the other side's by the item id (own null).
int32_t Damage(const Choice& c, GameWorld::Role* own)
{
    if (c.kind == 0) {
        if (c.key >= 991001 && c.key <= 993999)
            return 10 + std::clamp(c.value, 0, 100) / 10 + std::clamp(c.attribute, 0, 200) / 20;
        return c.key == kGuard || c.key == kGiveUp ? 0 : 6;
    }
    const std::string* entry = own ? PackageEntry(*own, c.key) : nullptr;
    const int32_t item = entry ? EntryItem(*entry) : c.key;
    if (item >= 8000 && item <= 8999)
        return 20;
    return item >= 3000 && item <= 3999 ? 15 : 0;
}

// Uses up one piece of the entry; the entry goes with its last piece.
void UseEntry(GameWorld::Role& role, int32_t key)
{
    std::string* entry = PackageEntry(role, key);
    if (!entry)
        return;
    std::vector<std::string> f = SplitReplyKeepEmpty(*entry, ';');
    const int32_t left = Number(f[4]) - 1;
    if (left <= 0) {
        role.package.erase(role.package.begin() + (entry - role.package.data()));
        return;
    }
    f[4] = std::to_string(left);
    std::string joined;
    for (size_t i = 0; i < f.size(); ++i)
        joined += (i ? ";" : "") + f[i];
    *entry = joined;
}

}  // namespace

std::vector<std::string> GameWorld::FightSkills()
{
    // One skill of each family, the guard and giving up.
    return {"0;991001;0;0;60", "0;992001;0;0;40", "0;993001;0;0;20", "0;999001;0;0;0", "0;999002;0;0;0"};
}

void GameWorld::AddFightAccounts()
{
    // Two level-12 pets that may fight, with the three families' skills, the guard and giving up,
    // and fight items of both kinds (one asks for level 30).
    const struct {
        const char* name;
        const char* password;
        const char* nick;
        int32_t role;
        const char* pet;
    } fighters[] = {{"fighter1", "fighter123", u8"阿武", 791, u8"小武"},
                    {"fighter2", "fighter123", u8"阿斗", 792, u8"小斗"}};
    for (const auto& f : fighters) {
        Account& account = AddAccount(f.name, f.password, {f.nick, "0", "1992-2-2", "1", "", "1-101", "", "", "", ""});
        account.roles.push_back({RoleFields(f.role, 0, f.pet, 1200),
                                 {"9101;3101;0;0;3;", "9102;3102;0;0;1;", "9103;3103;0;0;1;", "9104;3106;0;0;1;",
                                  "9105;8001;0;0;2;", "9106;8010;0;0;1;"},
                                 {}});
        account.skills[f.role] = FightSkills();
    }
}

GameWorld::Fight* GameWorld::FightOf(Account& a, bool* challenger)
{
    const auto own = fights_.find(a.uid);
    if (own != fights_.end() && !a.fightOpponent.empty()) {
        *challenger = true;
        return &own->second;
    }
    for (auto& [uid, fight] : fights_) {
        if (fight.defenderUid == a.uid) {
            *challenger = false;
            return &fight;
        }
    }
    return nullptr;
}

std::string GameWorld::FightRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    if (type == kReqStartPK) {  // start: token;opponent uid or the opponent pet's role id
        Account* other = f.size() >= 2 ? ByUid(f[1]) : nullptr;
        if (!other && f.size() >= 2)
            other = ByRoleId(std::atoi(f[1].c_str()));
        if (!other || other == &a || other->roles.empty())
            return "8";
        a.fightOpponent = f[1];
        // A new fight in place of any the challenger left open.
        Fight& fight = fights_[a.uid];
        fight = Fight();
        fight.defenderUid = other->uid;
        return "0";
    }
    if (type == kReqEndPK) {  // end: token;opponent uid
        if (a.fightOpponent.empty() || f.size() < 2 || f[1] != a.fightOpponent)
            return "8";
        a.fightOpponent.clear();
        fights_.erase(a.uid);
        return "0";
    }
    // Round: token;c,r;kind,key,value,attribute;text1,text2,id,tail,kind,key,value,attribute,a0..a10,pm;
    bool challenger = false;
    Fight* fight = FightOf(a, &challenger);
    if (!fight)
        return "1";
    if (f.size() < 4)
        return "8";
    std::vector<std::string> own = SplitReplyKeepEmpty(f[2], ','), other = SplitReplyKeepEmpty(f[3], ',');
    if (own.size() != 4 || other.size() != 20)
        return "8";
    const Choice mine{Number(own[0]), Number(own[1]), Number(own[2]), Number(own[3])};
    const Choice theirs{Number(other[4]), Number(other[5]), Number(other[6]), Number(other[7])};
    if (challenger) {
        if (!fight->outcome.empty() && fight->outcome != "DRAW")
            return "1";  // the fight was decided already
        // Sides: 0 the challenger, 1 the defender.
        const Choice choices[2] = {mine, theirs};
        const int32_t damage[2] = {Damage(mine, role), Damage(theirs, nullptr)};
        const int first = fight->rounds % 2;
        int actions = 2;
        int winner = -1;
        for (int side : {0, 1}) {
            if (choices[side].kind == 0 && choices[side].key == kGiveUp && winner < 0) {
                winner = 1 - side;
                actions = 1;
            }
        }
        for (int step = 0; step < 2 && winner < 0; ++step) {
            const int actor = step == 0 ? first : 1 - first;
            const int target = 1 - actor;
            const bool guarded = choices[target].kind == 0 && choices[target].key == kGuard;
            fight->hitPoints[target] -= guarded ? damage[actor] / 2 : damage[actor];
            if (fight->hitPoints[target] <= 0) {
                winner = actor;
                actions = step + 1;
            }
        }
        if (mine.kind == 1)
            UseEntry(*role, mine.key);
        ++fight->rounds;
        fight->challengerFirst = first == 0;
        fight->actions = actions;
        fight->outcome = winner < 0 ? "DRAW" : (winner == 0 ? "HOST_WIN" : "GUEST_WIN");
    } else {
        if (fight->outcome.empty())
            return "1";  // the challenger has not reported this round
        if (mine.kind == 1)
            UseEntry(*role, mine.key);
    }
    // The reply as the asking side sees it, with its gains.
    std::vector<std::string>& r = role->fields;
    int32_t experience = 1;
    const bool over = fight->outcome != "DRAW";
    const bool won = (fight->outcome == "HOST_WIN") == challenger;
    if (over) {
        experience += won ? kWinnerExperience : kLoserExperience;
        if (won)
            a.copper += kWinnerCopper;
        r[10 + 3] = std::to_string(std::max(0, Number(r[10 + 3]) - 1));  // power
    }
    r[6] = std::to_string(Number(r[6]) + experience);
    const bool initiative = fight->challengerFirst == challenger;
    std::string reply = std::string("0;") + (initiative ? "1" : "0") + ";" + std::to_string(fight->actions) + ";" +
                        fight->outcome + ";" + r[6] + ";" + std::to_string(a.gold) + ";" + std::to_string(a.badges) +
                        ";" + std::to_string(a.copper);
    for (size_t i = 0; i < 11; ++i)
        reply += ";" + r[10 + i];
    return reply;
}

}  // namespace gameserver
