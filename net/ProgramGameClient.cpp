/*
 * Passes each call on to the single CBusinessInterface and copies profile data out for callers.
 * The two getters return false until the client has everything they ask for, and write to the
 * caller's variables only after that check.
 */
#include "net/ProgramGameClient.h"

#include "net/CBusinessInterface.h"
#include "net/FixedField.h"
#include "net/UserProfile.h"

bool ProgramGameClient::Poll()
{
    return CBusinessInterface::Instance()->Poll();
}

void ProgramGameClient::ConnectAccountServer(const std::string& address, int port, CBusCallback* listener)
{
    CBusinessInterface* client = CBusinessInterface::Instance();
    // The reset comes first, so that it cannot undo the connection started on the next line.
    client->Reset(0);
    client->Connect(address, port, "/accountDispatcher", listener);
}

bool ProgramGameClient::Logout()
{
    return CBusinessInterface::Instance()->Logout();
}

void ProgramGameClient::Destroy()
{
    CBusinessInterface::DestroyInstance();
}

int ProgramGameClient::MinTravelLevel()
{
    return CBusinessInterface::Instance()->MinTravelLevel();
}

int ProgramGameClient::MinPkLevel()
{
    return CBusinessInterface::Instance()->MinPkLevel();
}

bool ProgramGameClient::GetProfileTexts(std::string* birth, std::string* area, std::string* job)
{
    UserProfile* profile = nullptr;
    // A null profile counts as no data even when the call succeeds; the three texts then keep
    // their old values.
    if (!CBusinessInterface::Instance()->GetProfileData(profile) || profile == nullptr)
        return false;
    *birth = FieldText(profile->birth);
    *area = FieldText(profile->area);
    *job = FieldText(profile->job);
    return true;
}

bool ProgramGameClient::GetFacts(Facts* facts)
{
    CBusinessInterface* client = CBusinessInterface::Instance();
    UserProfile* profile = nullptr;
    RoleList* roles = nullptr;
    ServerFlags flags;
    // All three sources are fetched before the first write, so a false return never leaves facts
    // half filled.
    if (client == nullptr || !client->GetProfileData(profile) || profile == nullptr || !client->GetRoleList(roles) ||
        roles == nullptr || !client->GetServerFlags(flags))
        return false;
    facts->roleCount = static_cast<int>(roles->size());
    // The e-mail comes from the profile's extra field.
    facts->email = FieldText(profile->extra);
    facts->gold = profile->gold;
    facts->badges = profile->badges;
    facts->copper = profile->copper;
    facts->adult = flags.adult;
    facts->playTimeMs = flags.playTimeMs;
    return true;
}
