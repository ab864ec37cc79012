/*
 * Passes table questions on to the WorldMgr held in the object and copies the answers into the
 * caller's strings and rows, while the pet and session methods here log and return an empty
 * result. The lookups find table rows only after InitWorld has loaded them; after ClearWorld the
 * models are gone, so GetModelTexts fails, but levels, event definitions and skill events remain.
 */
#include "world/WorldProgram.h"

#include "foundation/core/NotBuiltYet.h"
#include "world/GfxConfig.h"

WorldProgram::WorldProgram()
{
    // Members are constructed before this body runs, so the registered pointer already leads to a
    // complete object.
    AvatarSources::Install(&sources_);
}

WorldProgram::~WorldProgram()
{
    // Withdraws the registration only if it is still this object's; sources installed later by
    // someone else stay. This happens before the members are destroyed, so no pointer to a dead
    // sources_ is left behind.
    if (AvatarSources::Current() == &sources_)
        AvatarSources::Install(nullptr);
}

bool WorldProgram::InitWorld()
{
    return world_.Init();
}

void WorldProgram::ClearWorld()
{
    world_.Clear();
}

int WorldProgram::LevelOfExp(int experience)
{
    return world_.LevelOfExp(experience);
}

std::string WorldProgram::ReadWorldText(const char* name)
{
    if (name == nullptr)
        return std::string();
    // This one text comes from memory, as loaded with the tables; other names are read from the
    // archive on each call.
    if (std::string(name) == "ui.txt")
        return world_.uiText;
    std::string text;
    // Clearing discards whatever a failed read left behind, so the caller gets an empty string and
    // cannot tell a failure from an empty file.
    if (!GfxConfig::ReadArchiveText("config.zip", name, text))
        text.clear();
    return text;
}

bool WorldProgram::FindEventDef(const std::string& name, EventDef* row)
{
    // The leading :: selects the table's row type; inside this class the plain name means the
    // shell's own struct, whose fields are named differently, hence the copying field by field.
    const ::EventDef found = world_.GetEventTable().Find(name);
    if (found.name.empty())
        return false;
    // A null row asks only whether the event exists.
    if (row != nullptr) {
        row->name = found.name;
        row->priority = found.evtprio;
        row->addType = found.evtaddtype;
    }
    return true;
}

bool WorldProgram::GetModelTexts(int type, int ageGroup, std::string* typeName, std::string* sexText)
{
    const ModelBasicInfo* model = world_.GetModelBasicInfo(type, ageGroup);
    if (model == nullptr)
        return false;
    if (typeName != nullptr)
        *typeName = model->speciesName;
    if (sexText != nullptr)
        *sexText = model->sexValueText;
    return true;
}

std::map<std::string, std::string> WorldProgram::SkillEvents()
{
    return world_.skillEvents;
}

void WorldProgram::SetOwnPet(unsigned id)
{
    // The shell passes the user's hash: it tells the own pet from a buddy's.
    sources_.SetUserHash(static_cast<int>(id));
    LogNotBuiltYet("MBehControl::SetOwnPet (pets)");
}

bool WorldProgram::GetOwnPet(PetInfo*)
{
    LogNotBuiltYet("MBehControl::GetOwnAvatar (pets)");
    return false;
}

int WorldProgram::OwnAvatarLevel()
{
    LogNotBuiltYet("Avatar::GetLevel (pets)");
    return 0;
}

void WorldProgram::SetOwnAvatarLevel(int)
{
    LogNotBuiltYet("Avatar::SetLevel (pets)");
}

int WorldProgram::OwnAvatarAgeGroup()
{
    LogNotBuiltYet("Avatar::GetAgeGroup (pets)");
    return 0;
}

bool WorldProgram::GetBuddyPet(PetInfo*, int*)
{
    LogNotBuiltYet("MBehControl::GetBuddyAvatar (pets)");
    return false;
}

int WorldProgram::CountPlayerPets()
{
    LogNotBuiltYet("MBehControl::CountPlayerPets (pets)");
    return 0;
}

int WorldProgram::PetIdInRow(int)
{
    LogNotBuiltYet("MBehControl::GetIdInRow (pets)");
    return 0;
}

int WorldProgram::RowOfKind(int)
{
    LogNotBuiltYet("MBehControl::GetRowOfKind (pets)");
    return 0;
}

bool WorldProgram::PetCanPK(int)
{
    LogNotBuiltYet("Avatar::CanPK (pets)");
    return false;
}

bool WorldProgram::PetOwnsItem(int)
{
    LogNotBuiltYet("CPackage::GetItems (pets)");
    return false;
}

void WorldProgram::LoadNpc(int)
{
    LogNotBuiltYet("MBehControl::LoadNpc (pets)");
}

void WorldProgram::RespondToChallenge(bool)
{
    LogNotBuiltYet("multicat_t::Respond (two-pet session)");
}
