/*
 * Answers the fight windows from the world as it stands at the moment of the call. Session, pets,
 * role and skill table are fetched through Neighbours each time and nothing is kept here. Where a
 * link is absent, the answer is neutral: level 0, an empty list or false.
 */
#include "app/FightHostProgram.h"

#include <windows.h>

#include "app/Neighbours.h"
#include "foundation/core/Log.h"
#include "im/multicat_t.h"
#include "world/Avatar.h"
#include "world/AvatarHost.h"
#include "world/MBehControl.h"
#include "world/WorldFace.h"
#include "world/WorldMgr.h"

namespace {

multicat_t* Session()
{
    return Neighbours::World().GetTwoPetSession();
}

}  // namespace

void FightHostProgram::Respond(bool accept)
{
    Neighbours::World().RespondToChallenge(accept);
}

void FightHostProgram::ChooseSpell(int value)
{
    if (multicat_t* session = Session())
        session->ChooseSpell(value);
    else
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault, "choice %i dropped : no two-pet session\n", value);
}

SpellList FightHostProgram::SpellEntries()
{
    multicat_t* session = Session();
    return session ? session->GetSpellList() : SpellList();
}

int FightHostProgram::OwnPetLevel()
{
    MBehControl* pets = Neighbours::World().GetPetHost();
    const Avatar* own = pets ? pets->GetOwnAvatar() : nullptr;
    return own ? own->CalcLevel() : 0;
}

std::vector<SkillRecord> FightHostProgram::OwnSkills()
{
    MBehControl* pets = Neighbours::World().GetPetHost();
    AvatarHost* sources = pets ? pets->GetAvatarHost() : nullptr;
    const RoleRecord* role = sources ? sources->OwnRole() : nullptr;
    return role ? role->skills : std::vector<SkillRecord>();
}

// For an unknown skill the texts in out stay as they were, so the caller must look at the result
// first.
bool FightHostProgram::FindSkill(int skillId, int value, FightSkillTexts& out)
{
    const SpellInfo* spell = Neighbours::World().FindSpell(skillId);
    if (!spell)
        return false;
    out.name = spell->name;
    out.description = spell->description;
    out.picture = WorldMgr::GetSpellTextByValue(*spell, value);
    return true;
}

uint32_t FightHostProgram::Now()
{
    // Milliseconds that wrap to 0 after about 49.7 days, so spans should be taken by unsigned
    // subtraction.
    return timeGetTime();
}
