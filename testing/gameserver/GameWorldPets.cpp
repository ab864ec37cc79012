// The world's answers about the pets themselves: adopting a pet (kept per account, at most
// kMaxRoles) and changing the selected pet's colours, with the accounts the new-pet tests use.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"

#include <cstdlib>

namespace gameserver {

namespace {

constexpr size_t kColourField = 10 + 32;
constexpr int kPetTypes = 6;
constexpr size_t kMaxPetNameChars = 16;

size_t Utf8Chars(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string Colour(const std::string& field)
{
    return std::to_string(static_cast<uint32_t>(std::strtoul(field.c_str(), nullptr, 10)) & 0xFFFFFFu);
}

}  // namespace

void GameWorld::AddPetAccounts()
{
    // "petnew" has no pet yet; "petpaint" has one to recolour.
    AddAccount("petnew", "petnew123", {u8"新手", "0", "2000-1-1", "1", "", "1-101", "", "", "", ""});

    Account& painter =
        AddAccount("petpaint", "petpaint123", {u8"画家", "1", "1998-3-3", "2", "", "2-1", "", "", "", ""});
    painter.roles.push_back({RoleFields(731, 2, u8"豆豆", 2500), {}, {}});
}

std::string GameWorld::PetRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    if (type == kReqAdoptRole) {  // token;type;name;eight colours (the whole body was Base64)
        if (f.size() < 11)
            return "8";
        const int petType = std::atoi(f[1].c_str());
        if (petType < 0 || petType >= kPetTypes)
            return "8";
        if (f[2].empty() || Utf8Chars(f[2]) > kMaxPetNameChars)
            return "21";
        if (a.roles.size() >= kMaxRoles)
            return "1";
        Role role{RoleFields(nextRoleId_++, petType, f[2], 0), {}, {}};
        for (size_t i = 0; i < 8; ++i)
            role.fields[kColourField + i] = Colour(f[3 + i]);
        a.roles.push_back(std::move(role));
        return "0";
    }
    // Colours of the selected pet: token;eight colours; the answer carries them back.
    if (f.size() < 9)
        return "8";
    Role* selected = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!selected)
        return "26";
    std::string reply = "0";
    for (size_t i = 0; i < 8; ++i) {
        selected->fields[kColourField + i] = Colour(f[1 + i]);
        reply += ";" + selected->fields[kColourField + i];
    }
    return reply;
}

}  // namespace gameserver
