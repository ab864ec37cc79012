// The client as the shell's face sees it.
#include "net/CBusinessInterface.h"

#include "net/FixedField.h"

void CBusinessInterface::ConnectAccountServer(const std::string& address, int port, CBusCallback* listener)
{
    Reset(0);
    Connect(address, port, "/accountDispatcher", listener);
}

// The texts are written only once the profile is found, so on false the caller's strings keep what
// they held. Each text ends at its first zero byte, or at the full field width when it has none.
bool CBusinessInterface::GetProfileTexts(std::string* birth, std::string* area, std::string* job)
{
    UserProfile* profile = nullptr;
    if (!GetProfileData(profile) || profile == nullptr)
        return false;
    *birth = FieldText(profile->birth);
    *area = FieldText(profile->area);
    *job = FieldText(profile->job);
    return true;
}

// Copies the whole record by value; on false the caller's record is unchanged.
bool CBusinessInterface::CopyProfile(UserProfile* profile)
{
    UserProfile* cached = nullptr;
    if (!GetProfileData(cached) || cached == nullptr)
        return false;
    *profile = *cached;
    return true;
}

bool CBusinessInterface::GetFacts(Facts* facts)
{
    UserProfile* profile = nullptr;
    RoleList* roles = nullptr;
    ServerFlags flags;
    // The chain stops at the first cache without data, and facts is written only after all three
    // have answered, so the caller never gets a half-filled record.
    if (!GetProfileData(profile) || profile == nullptr || !GetRoleList(roles) || roles == nullptr ||
        !GetServerFlags(flags))
        return false;
    facts->roleCount = static_cast<int>(roles->size());
    facts->email = FieldText(profile->extra);
    facts->gold = profile->gold;
    facts->badges = profile->badges;
    facts->copper = profile->copper;
    facts->adult = flags.adult;
    facts->playTimeMs = flags.playTimeMs;
    return true;
}
