// The settings window's map requests: the five shortcut actions each account keeps, read and
// replaced whole. Its accounts "setter1" to "setter3" (password "setter123") have one pet each.
// The password and profile changes are the account side's (GameWorld.cpp).
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"

#include <cstdlib>

namespace gameserver {

namespace {

// A shortcut action is a small number chosen from the window's lists.
constexpr int32_t kMaxAction = 1000;

bool ParseAction(const std::string& text, int32_t& out)
{
    if (text.empty() || text.size() > 4)
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > kMaxAction)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

void GameWorld::AddSettingsAccounts()
{
    const char* const names[] = {"setter1", "setter2", "setter3"};
    const char* const nicks[] = {u8"设置甲", u8"设置乙", u8"设置丙"};
    for (int i = 0; i < 3; ++i) {
        Account& a = AddAccount(names[i], "setter123",
                                {nicks[i], i == 1 ? "1" : "0", "1992-6-" + std::to_string(10 + i), "1", "", "2-1",
                                 "13900000" + std::to_string(100 + i), "021-765432" + std::to_string(i),
                                 "8800" + std::to_string(i), names[i] + std::string("@example.com")});
        a.roles.push_back({RoleFields(811 + i, i % 3, u8"小设" + std::to_string(i + 1), 800), {}, {}});
    }
}

std::string GameWorld::SettingsRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    if (type == kReqChgShortCut) {  // token;a0;a1;a2;a3;a4
        if (f.size() < 6)
            return "8";
        int32_t actions[5] = {};
        for (int i = 0; i < 5; ++i) {
            if (!ParseAction(f[1 + i], actions[i]))
                return "8";
        }
        for (int i = 0; i < 5; ++i)
            a.shortcuts[i] = actions[i];
    }
    std::string reply = "0";
    for (int32_t action : a.shortcuts)
        reply += ";" + std::to_string(action);
    return reply;
}

}  // namespace gameserver
