// Where the desktop pets find what they do not own: the game tables, the pet records kept by the
// IM session controller, the logged-in user's hash, role record and package list, and the server's
// minimum fight level. Whoever makes the pets hands them one: the program its AvatarProgram,
// tests their own. UI thread only.
#pragma once

#include <cstdint>
#include <vector>

class WorldMgr;
struct PetInfo;
struct PackageItem;
struct RoleRecord;

class AvatarHost {
public:
    virtual ~AvatarHost() = default;

    // The game tables; null when there are none.
    virtual const WorldMgr* World() = 0;
    // HashString of the logged-in user's name; 0 before login.
    virtual int UserHash() = 0;
    // The own pet's record, the visit partner's (null without a partner), the cached record of an
    // NPC id (null outside 100 to 999) and the spare record, cleared on every call.
    virtual PetInfo* OwnRecord() = 0;
    virtual PetInfo* PartnerRecord() = 0;
    virtual PetInfo* NpcRecord(int id) = 0;
    virtual PetInfo* SpareRecord() = 0;
    // The selected role of the logged-in user; null before a role is selected or after logout.
    // Its package list is the user's package.
    virtual RoleRecord* OwnRole() = 0;
    virtual int32_t MinPkLevel() = 0;
};
