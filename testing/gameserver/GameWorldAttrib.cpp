// The pet information window's side of the world: its test account and the attribute points.
#include "testing/gameserver/GameWorld.h"

#include <cstdlib>

namespace gameserver {

void GameWorld::AddAttribAccounts()
{
    // Pets with points to give, two equipped items, life-skill experience and an owner born on
    // 15 January (the age counts on the birthday itself); one account per test.
    for (int n = 1; n <= 4; ++n)
        AddAttribAccount(n == 1 ? "attrib" : "attrib" + std::to_string(n), 700 + n);
}

void GameWorld::AddAttribAccount(const std::string& name, int32_t roleId)
{
    Account& owner = AddAccount(name, "attrib123",
                                {u8"阿福", "1", "2000-1-15", "2", "afu@example.com", "3-301", "13900000000",
                                 "020-7654321", "7654321", "afu@msn.example.com"});
    Role role{RoleFields(roleId, 1, u8"花花", 1500), {}, {}};
    role.fields[9] = "3";  // unallocated points
    const int32_t values[] = {70, 60, 90, 40};
    for (int i = 0; i < 4; ++i)
        role.fields[10 + i] = std::to_string(values[i]);
    const int32_t raised[] = {10, 12, 8, 15, 9};
    for (int i = 0; i < 5; ++i)
        role.fields[10 + 6 + i] = std::to_string(raised[i]);
    role.fields[10 + 16] = "1001";  // slot 1
    role.fields[10 + 18] = "2001";  // slot 3
    const int32_t lifeSkills[] = {120, 0, 200, 300, 50};
    for (int i = 0; i < 5; ++i)
        role.fields[10 + 40 + i] = std::to_string(lifeSkills[i]);
    owner.roles.push_back(std::move(role));
}

std::string GameWorld::AllocSkillPoint(Role* selected, const std::vector<std::string>& f)
{
    // token;strength;agility;wisdom;fitness;charm: each the points to add.
    if (f.size() < 6)
        return "8";
    if (!selected)
        return "26";
    const int points = std::atoi(selected->fields[9].c_str());
    int sum = 0;
    for (size_t i = 0; i < 5; ++i) {
        const int n = std::atoi(f[1 + i].c_str());
        if (n < 0 || n > 1000)
            return "8";
        sum += n;
    }
    // Points the pet does not have are refused, and nothing changes.
    if (sum > points)
        return "19";
    for (size_t i = 0; i < 5; ++i)
        selected->fields[10 + 6 + i] =
            std::to_string(std::atoi(selected->fields[10 + 6 + i].c_str()) + std::atoi(f[1 + i].c_str()));
    selected->fields[9] = std::to_string(points - sum);
    std::string reply = "0;" + selected->fields[9];
    for (size_t i = 0; i < 16; ++i)
        reply += ";" + selected->fields[10 + i];
    return reply;
}

}  // namespace gameserver
