// The player search's side of the world: its test accounts, and the answers to both searches. A
// line per account found: the account, the owner's nick and the pet's name (Base64 of UTF-8), the
// pet's type digit, its level (by "level.txt", as everywhere in this world) and the owner's age.
#include "testing/gameserver/GameWorld.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "foundation/core/CBase64.h"
#include "net/ProtocolIds.h"

namespace gameserver {

namespace {

std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

int32_t Number(const std::string& text)
{
    return std::atoi(text.c_str());
}

// Whole years from a birthday "y-m-d" to today; -1 when it cannot be read.
int32_t AgeOf(const std::string& birthday)
{
    int year = 0, month = 0, day = 0;
    if (std::sscanf(birthday.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || year < 1900)
        return -1;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    if (!localtime_r(&now, &today))
        return -1;
    int32_t age = today.tm_year + 1900 - year;
    if (today.tm_mon + 1 < month || (today.tm_mon + 1 == month && today.tm_mday < day))
        --age;
    return age < 0 ? -1 : age;
}

// The filter's text for "any": "null" or empty, or 0 for the place lists.
bool Any(const std::string& text)
{
    return text.empty() || text == "null" || text == "0";
}

// Whether the value lies within the bounds (a bound of 0 or less is none); an unknown value (-1)
// fails any bound.
bool Within(int32_t value, const std::string& lowest, const std::string& highest)
{
    const int32_t low = Number(lowest), high = Number(highest);
    if (low <= 0 && high <= 0)
        return true;
    return value >= 0 && (low <= 0 || value >= low) && (high <= 0 || value <= high);
}

// A sex of the filter: "3" any, "0" boy, "1" girl.
bool SexMatches(const std::string& wanted, int32_t sex)
{
    return wanted == "3" || Number(wanted) == sex;
}

}  // namespace

void GameWorld::AddSearchAccounts()
{
    // "seeker1" searches; "seeker2" is a girl's cat in Guangzhou; "seeker3"'s names carry markup;
    // "seeker4" owns a boy dog and a cow, the cow found by its name.
    Account& one = AddAccount("seeker1", "seeker123", {u8"寻宝人", "0", "1998-3-3", "1", "", "1-101", "", "", "", ""});
    one.roles.push_back({RoleFields(801, 0, u8"追风", 1200), {}, {}});
    Account& two = AddAccount("seeker2", "seeker123", {u8"小芳", "1", "2001-7-20", "1", "", "3-301", "", "", "", ""});
    two.roles.push_back({RoleFields(802, 1, u8"花花猫", 2400), {}, {}});
    Account& three =
        AddAccount("seeker3", "seeker123", {u8"<b>坏</b>&amp;", "1", "1980-1-1", "2", "", "2-201", "", "", "", ""});
    three.roles.push_back({RoleFields(803, 3, u8"<img src=x>", 1000), {}, {}});
    Account& four = AddAccount("seeker4", "seeker123", {u8"老王", "0", "1975-11-11", "3", "", "4-401", "", "", "", ""});
    four.roles.push_back({RoleFields(804, 2, u8"大黄", 3100), {}, {}});
    four.roles.push_back({RoleFields(805, 4, u8"哞哞", 100), {}, {}});
}

std::string GameWorld::PlayerSearchLine(const Account& a, const Role& role) const
{
    const std::string nick = a.profile.empty() ? std::string() : a.profile[0];
    const int32_t age = a.profile.size() > 2 ? AgeOf(a.profile[2]) : -1;
    return a.name + "," + B64(nick) + "," + role.fields[4] + "," + role.fields[1] + "," +
           std::to_string(LevelOfExperience(Number(role.fields[6]))) + "," +
           (age < 0 ? std::string() : std::to_string(age));
}

std::string GameWorld::PlayerSearch(uint16_t type, const std::vector<std::string>& f)
{
    std::vector<std::string> entries;
    if (type == kReqSearchUser) {
        // By account, the owner's nick and the pet's name, each "null" when not given: every name
        // given must match.
        if (f.size() < 4)
            return "8";
        for (const auto& other : accounts_) {
            if (entries.size() >= kMaxResults)
                break;
            if (other->roles.empty() || (f[1] != "null" && other->name != f[1]))
                continue;
            if (f[2] != "null" && (other->profile.empty() || other->profile[0] != f[2]))
                continue;
            const Role* shown = &other->roles.front();
            if (f[3] != "null") {
                // Names are kept as Base64 of their UTF-8, which the request's name is here too.
                const std::string name = B64(f[3]);
                shown = nullptr;
                for (const Role& role : other->roles)
                    if (!shown && role.fields[4] == name)
                        shown = &role;
            }
            if (shown)
                entries.push_back(PlayerSearchLine(*other, *shown));
        }
    } else {
        // province;city;user sex;ages;pet kind (1 cat, 2 dog, 3 cow; 0 any);pet sex;levels
        if (f.size() < 10)
            return "8";
        const int32_t kind = Number(f[6]);
        for (const auto& other : accounts_) {
            if (entries.size() >= kMaxResults)
                break;
            if (other->roles.empty())
                continue;
            const std::vector<std::string>& p = other->profile;
            const std::string place = p.size() > 5 ? p[5] : std::string();
            const size_t dash = place.find('-');
            if (!Any(f[1]) && place.substr(0, dash) != f[1])
                continue;
            // A city counts only with its province ("请选择" keeps the last province's cities).
            if (!Any(f[1]) && !Any(f[2]) && (dash == std::string::npos || place.substr(dash + 1) != f[2]))
                continue;
            if (!SexMatches(f[3], p.size() > 1 ? Number(p[1]) : -1))
                continue;
            if (!Within(p.size() > 2 ? AgeOf(p[2]) : -1, f[4], f[5]))
                continue;
            for (const Role& role : other->roles) {
                const int32_t digit = Number(role.fields[1]);
                if ((kind > 0 && digit / 2 + 1 != kind) || !SexMatches(f[7], digit % 2) ||
                    !Within(LevelOfExperience(Number(role.fields[6])), f[8], f[9]))
                    continue;
                entries.push_back(PlayerSearchLine(*other, role));
                break;
            }
        }
    }
    std::string reply = "0;" + std::to_string(entries.size());
    for (const std::string& entry : entries)
        reply += ";" + entry;
    return reply;
}

}  // namespace gameserver
