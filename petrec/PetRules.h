// The game rules computed from a pet's record that the windows, the sessions and the desktop pets
// share: the id hash, fighting power and the NPC ids. The level rules (level, experience span, age
// group) belong to a PetLevelTable, which each user is handed by whoever makes it.
#pragma once

#include <string_view>

#include "petrec/NpcIds.h"
#include "petrec/PetLevelTable.h"

struct PetInfo;

// The standard CRC-32 of the text's bytes as a signed int: the id of a user, of the own pet and of
// a buddy's pet.
int HashString(std::string_view text);
// The user id of an IM address: HashString of its part before the first '@'.
int UserIdOfJid(std::string_view jid);

// Fighting power: 0.3 x attribute 0 + 0.2 x attribute 1 + 0.5 x attribute 2, rounded to single
// precision and truncated; held at the int limits.
int CalcPetPower(const PetInfo& record);
// Whether the id is an NPC's (100 to 999).
bool IsNpcId(int id);
