/*
 * Fills the facts of the status panel from three separate sources: the selected role, the own
 * avatar's level with its experience span, and the own pet's record. A source without data leaves
 * its fields as the caller set them, so the caller's starting values count.
 */
#include "app/PetStatusProgram.h"

#include "app/Neighbours.h"
#include "petrec/PetInfo.h"
#include "net/GameClientFace.h"
#include "net/RoleRecord.h"
#include "petrec/PetRules.h"
#include "world/WorldFace.h"

namespace {

// The care values of a role's numeric block (satiety, cleanliness, health, stamina) and, four
// places on, their limits.
constexpr int kSatiety = 0;
constexpr int kCleanliness = 1;
constexpr int kHealth = 2;
constexpr int kStamina = 3;
// A limit lies twelve places after its value: health is at 2, its limit at 14.
constexpr int kLimits = 12;

}  // namespace

void PetStatusProgram::GetPetStatus(PetStatusFacts& facts)
{
    if (const RoleRecord* role = Neighbours::GameClient().SelectedRole()) {
        facts.species = role->petType;
        facts.nickname = role->name;
        facts.experience = role->experience;
        facts.satiety = role->values[kSatiety];
        facts.cleanliness = role->values[kCleanliness];
        facts.health = role->values[kHealth];
        facts.stamina = role->values[kStamina];
        facts.satietyMax = role->values[kLimits + kSatiety];
        facts.cleanlinessMax = role->values[kLimits + kCleanliness];
        facts.healthMax = role->values[kLimits + kHealth];
        facts.staminaMax = role->values[kLimits + kStamina];
    }
    facts.level = Neighbours::World().OwnAvatarLevel();
    // Works from the experience copied above, so it must follow the role block; without a role it
    // uses the caller's number.
    Neighbours::World().Levels().GetLevelExpSpan(facts.experience, facts.expStillNeeded, facts.expSpan);
    PetInfo own;
    if (Neighbours::World().GetOwnPet(&own)) {
        facts.statusText = own.StatusText();
        facts.power = CalcPetPower(own);
    }
}
