/*
 * Passes small requests on to the world and the IM hub through Neighbours, and builds pet records
 * from a game role and a user profile. CopyOwnPetInfo fetches the selected role and a copy of the
 * profile, then leaves the filling to CopyPetInfo. The level is worked out from the experience
 * through GetLevelOfExp.
 */
#include "app/FrameworkFunctions.h"

#include <cstring>

#include "app/Neighbours.h"
#include "net/CBusinessInterface.h"
#include "world/WorldFace.h"
#include "net/FixedField.h"
#include "im/IMMsg.h"
#include "im/IMFace.h"
#include "petrec/PetInfo.h"

namespace {

// The target array's size decides how many values are taken: N of them, from first to first + N -
// 1, which role.values must reach.
template <size_t N>
void CopyValues(int32_t (&target)[N], const RoleRecord& role, size_t first)
{
    for (size_t i = 0; i < N; ++i)
        target[i] = role.values[first + i];
}

}  // namespace

int GetLevelOfExp(int experience)
{
    return Neighbours::World().LevelOfExp(experience);
}

void LoadNpcAvatar(int id)
{
    Neighbours::World().LoadNpc(id);
}

void RemoveNpcAvatars()
{
    Neighbours::World().RemoveAllNpcs();
}

void NotifyBuddyOnline(int userId)
{
    Neighbours::IM().WatchBuddy(userId, 0);
}

void NotifyBuddyOffline(int userId)
{
    Neighbours::IM().WatchBuddy(userId, 1);
}

void PostIMText(int userId, const std::u16string& text)
{
    Neighbours::IM().PushMessage(new IMMsg(userId, text, 0, 1));
}

int CopyOwnPetInfo(PetInfo& record)
{
    GameClientFace& client = Neighbours::GameClient();
    const RoleRecord* role = client.SelectedRole();
    UserProfile profile;
    // With either source absent the record is untouched and the level it already holds is
    // returned.
    if (role == nullptr || !client.CopyProfile(&profile))
        return record.level;
    return CopyPetInfo(record, *role, profile);
}

int CopyPetInfo(PetInfo& record, const RoleRecord& role, const UserProfile& profile)
{
    // Only the low byte is kept: 0x102 becomes 2.
    record.petType = static_cast<uint8_t>(role.petType & 0xff);
    record.petId = role.roleId;
    record.experience = role.experience;
    record.cardTexts[0] = role.name;

    record.cardTexts[1] = FieldText(profile.nick);
    record.ownerCode = static_cast<uint8_t>(profile.sex);
    // The position is the meaning: area goes to ownerTexts[0], birth to [1], and so on to extra in
    // [7].
    const std::string owner[8] = {FieldText(profile.area),  FieldText(profile.birth),  FieldText(profile.job),
                                  FieldText(profile.phone), FieldText(profile.mobile), FieldText(profile.qq),
                                  FieldText(profile.msn),   FieldText(profile.extra)};
    for (size_t i = 0; i < 8; ++i)
        record.ownerTexts[i] = owner[i];

    CopyValues(record.colours, role, 32);
    CopyValues(record.equippedItems, role, 16);
    CopyValues(record.attributes, role, 0);
    // The three limits, then index 15 and the five values from 40 on.
    CopyValues(record.extraValues, role, 12);
    CopyValues(record.secondExtraValues, role, 40);

    const int level = GetLevelOfExp(role.experience);
    // The record holds the level in one byte, while the caller gets the full number.
    record.level = static_cast<uint8_t>(level);
    return level;
}
