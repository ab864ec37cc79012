// The game rules computed from a pet's record that the windows, the sessions and the desktop pets
// share: the id hash, fighting power, level and experience span, age group. The level rules read
// the installed PetLevelTable (the world installs its game tables); without one every pet is
// level 0.
#pragma once

#include <string_view>

#include "petrec/NpcIds.h"

struct PetInfo;

// Where the level rules find the level thresholds. UI thread only.
class PetLevelTable {
public:
    virtual int LevelOfExp(int exp) const = 0;
    virtual void GetLevelExpSpan(int exp, int& stillNeeded, int& span) const = 0;

    // Installs the table (null removes it); the caller keeps it alive while installed.
    static void Install(const PetLevelTable* table);

protected:
    ~PetLevelTable() = default;
};

// The standard CRC-32 of the text's bytes as a signed int: the id of a user, of the own pet and of
// a buddy's pet.
int HashString(std::string_view text);
// The user id of an IM address: HashString of its part before the first '@'.
int UserIdOfJid(std::string_view jid);

// Fighting power: 0.3 x attribute 0 + 0.2 x attribute 1 + 0.5 x attribute 2, rounded to single
// precision and truncated; held at the int limits.
int CalcPetPower(const PetInfo& record);
// The number of level thresholds at or below the experience.
int LevelOfExp(int exp);
// Experience still needed for the next level and the width of the current one; the top level
// gives (0, last real threshold), level 0 counts from 0.
void GetLevelExpSpan(int exp, int& stillNeeded, int& span);
// 7 for an NPC id (100 to 999), else 0 to 6 by tens of levels.
int AgeGroupOf(int exp, int idOrType);
// Whether the id is an NPC's (100 to 999).
bool IsNpcId(int id);
