/*
 * Answers questions about the game tables, the pets and the two-pet session with none of them
 * behind it: each method logs the name of the call it stands for and, where it returns a value,
 * gives false, 0 or an empty string or map. Nothing is stored and no method calls another, so the
 * order of calls does not matter. Out parameters are left unwritten, so a caller has to test the
 * bool before reading them.
 */
#include "world/WorldNotBuilt.h"

#include "foundation/core/NotBuiltYet.h"

bool WorldNotBuilt::InitWorld()
{
    LogNotBuiltYet("WorldMgr::Init (game tables)");
    return false;
}

int WorldNotBuilt::LevelOfExp(int)
{
    LogNotBuiltYet("LevelOfExp (game world)");
    return 0;
}

std::string WorldNotBuilt::ReadWorldText(const char* name)
{
    // The joined string is a temporary that lives until the log call returns, which keeps c_str()
    // valid. The name must not be null, since it is appended to a std::string.
    LogNotBuiltYet((std::string("world text ") + name).c_str());
    return std::string();
}

bool WorldNotBuilt::FindEventDef(const std::string&, EventDef*)
{
    LogNotBuiltYet("Evt2Emotion::Find (game tables)");
    return false;
}

bool WorldNotBuilt::GetModelTexts(int, int, std::string*, std::string*)
{
    LogNotBuiltYet("WorldMgr::GetModelBasicInfo (game tables)");
    return false;
}

std::map<std::string, std::string> WorldNotBuilt::SkillEvents()
{
    LogNotBuiltYet("skill-event table (game tables)");
    return {};
}

// The id is dropped, so GetOwnPet still answers false afterwards.
void WorldNotBuilt::SetOwnPet(unsigned)
{
    LogNotBuiltYet("MBehControl::SetOwnPet (pets)");
}

bool WorldNotBuilt::GetOwnPet(PetInfo*)
{
    LogNotBuiltYet("MBehControl::GetOwnAvatar (pets)");
    return false;
}

int WorldNotBuilt::OwnAvatarLevel()
{
    LogNotBuiltYet("Avatar::GetLevel (pets)");
    return 0;
}

void WorldNotBuilt::SetOwnAvatarLevel(int)
{
    LogNotBuiltYet("Avatar::SetLevel (pets)");
}

int WorldNotBuilt::OwnAvatarAgeGroup()
{
    LogNotBuiltYet("Avatar::GetAgeGroup (pets)");
    return 0;
}

bool WorldNotBuilt::GetBuddyPet(PetInfo*, int*)
{
    LogNotBuiltYet("MBehControl::GetBuddyAvatar (pets)");
    return false;
}

int WorldNotBuilt::CountPlayerPets()
{
    LogNotBuiltYet("MBehControl::CountPlayerPets (pets)");
    return 0;
}

int WorldNotBuilt::PetIdInRow(int)
{
    LogNotBuiltYet("MBehControl::GetIdInRow (pets)");
    return 0;
}

int WorldNotBuilt::RowOfKind(int)
{
    LogNotBuiltYet("MBehControl::GetRowOfKind (pets)");
    return 0;
}

bool WorldNotBuilt::PetCanPK(int)
{
    LogNotBuiltYet("Avatar::CanPK (pets)");
    return false;
}

bool WorldNotBuilt::PetOwnsItem(int)
{
    LogNotBuiltYet("CPackage::GetItems (pets)");
    return false;
}

void WorldNotBuilt::LoadNpc(int)
{
    LogNotBuiltYet("MBehControl::LoadNpc (pets)");
}

void WorldNotBuilt::RespondToChallenge(bool)
{
    LogNotBuiltYet("multicat_t::Respond (two-pet session)");
}
