// The framework's small services for the other parts of the program: levels, non-player pets on
// the desktop, the IM hub's online watch and messages, and the own pet record that the IM layer
// publishes to buddies.
#pragma once

#include <string>

struct PetInfo;
struct RoleRecord;
struct UserProfile;

// The level reached with that much experience.
int GetLevelOfExp(int experience);
// Adds the non-player pet with that id to the desktop pets.
void LoadNpcAvatar(int id);
// Takes every non-player pet off the desktop.
void RemoveNpcAvatars();
// Puts the user id on (or takes it off) the IM hub's online watch list.
void NotifyBuddyOnline(int userId);
void NotifyBuddyOffline(int userId);
// Hands a chat text for the user id to the IM hub, which gives it to an open dialog or queues it.
void PostIMText(int userId, const std::u16string& text);
// Fills the pet record from the game-server client's selected role and user profile and returns
// the level; without a selected role the record stays as it is.
int CopyOwnPetInfo(PetInfo& record);
// The same from a given role and profile.
int CopyPetInfo(PetInfo& record, const RoleRecord& role, const UserProfile& profile);
