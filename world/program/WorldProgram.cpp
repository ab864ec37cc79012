/*
 * Routes the shell's calls three ways: table lookups to world_, pet questions to host_ and
 * challenge answers to session_. The host works on the same world_ and gets its records through
 * sources_, so tables and pets share one state. Pet methods look the avatar up again on each call
 * and treat a missing one as false, 0, null or nothing to do. InitWorld has to run before the
 * lookups can find table rows.
 */
#include "world/program/WorldProgram.h"

#include <cstdio>

#include "petrec/PetInfo.h"
#include "foundation/core/Log.h"
#include "world/GfxConfig.h"
#include "im/multicat_t.h"

// Declaration order matters here: world_ is constructed before sources_, and host_, which refers
// to both, comes after them. Destruction runs in reverse, so the host goes while its tables and
// sources still exist.
WorldProgram::WorldProgram(IMFace& im, CBusinessInterface& client) : sources_(world_, im, client) {}

WorldProgram::~WorldProgram() = default;

bool WorldProgram::InitWorld(DataMgrServer* data)
{
    return world_.Init(data);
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
    if (std::string(name) == "ui.txt")
        return world_.uiText;
    std::string text;
    // A failed read is turned into an empty string, whatever it left in text.
    if (!GfxConfig::ReadArchiveText("config.zip", name, text))
        text.clear();
    return text;
}

bool WorldProgram::FindEventDef(const std::string& name, EventDef* row)
{
    const ::EventDef found = world_.GetEventTable().Find(name);
    // Find returns a row by value, so an empty name is the sign that nothing matched.
    if (found.name.empty())
        return false;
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
    // On a miss both strings keep their old contents; on success either pointer may be null if the
    // caller wants just the other text.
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
    // The hash is stored first, so whatever the host asks of sources_ during this call already
    // sees the new user.
    host_.SetOwnPet(static_cast<int>(id));
}

void WorldProgram::MakeDefaultPet()
{
    // The spare avatar is looked up under pet id 0; without one the call does nothing.
    if (Avatar* spare = host_.FindAvatar(0))
        spare->MakeDefaultPet();
}

bool WorldProgram::OwnPetCanPK()
{
    const Avatar* own = host_.GetOwnAvatar();
    return own != nullptr && own->CanPK();
}

// Hands out the avatar's own pointer where GetOwnPet makes a copy. Null means either no such
// avatar or an avatar without a record.
PetInfo* WorldProgram::AvatarRecord(int petId)
{
    Avatar* avatar = host_.FindAvatar(petId);
    return avatar != nullptr ? avatar->GetPetInfo() : nullptr;
}

void WorldProgram::RebuildOwnItems()
{
    if (Avatar* own = host_.GetOwnAvatar())
        own->RebuildItemMap();
}

bool WorldProgram::GetOwnPet(PetInfo* record)
{
    const Avatar* own = host_.GetOwnAvatar();
    // An avatar without a record counts as no pet, and the caller's record is left alone.
    if (own == nullptr || own->GetPetInfo() == nullptr)
        return false;
    if (record != nullptr)
        *record = *own->GetPetInfo();
    return true;
}

int WorldProgram::OwnAvatarLevel()
{
    const Avatar* own = host_.GetOwnAvatar();
    // A result of 0 does not prove that a pet exists; HasOwnAvatar tells the cases apart.
    return own != nullptr ? own->GetLevel() : 0;
}

void WorldProgram::SetOwnAvatarLevel(int level)
{
    if (Avatar* own = host_.GetOwnAvatar())
        own->SetLevel(level);
}

int WorldProgram::OwnAvatarAgeGroup()
{
    const Avatar* own = host_.GetOwnAvatar();
    // Age group 0 is also a real group, the first of 0 to 6.
    return own != nullptr ? own->GetAgeGroup() : 0;
}

bool WorldProgram::GetBuddyPet(PetInfo* record, int* ageGroup)
{
    // The buddy is found by actor number 2, not by pet id as in PetCanPK.
    const Avatar* buddy = host_.GetAvatars().FindActor(2);
    if (buddy == nullptr || buddy->GetPetInfo() == nullptr)
        return false;
    if (record != nullptr)
        *record = *buddy->GetPetInfo();
    if (ageGroup != nullptr)
        *ageGroup = buddy->GetAgeGroup();
    return true;
}

bool WorldProgram::PetCanPK(int petId)
{
    const Avatar* avatar = host_.FindAvatar(petId);
    return avatar != nullptr && avatar->CanPK();
}

bool WorldProgram::GetItemInfo(int itemId, ItemInfo* out)
{
    // The null test must come first, because *out is formed only when it passes.
    return out != nullptr && world_.GetItemInfo(itemId, *out);
}

bool WorldProgram::PetOwnsItem(int subType)
{
    Avatar* own = host_.GetOwnAvatar();
    return own != nullptr && !own->GetPackage().GetItems(0, subType).empty();
}

void WorldProgram::RespondToChallenge(bool accept)
{
    // The session pointer is null outside an IM login, so an answer can arrive with nobody to take
    // it.
    if (session_ == nullptr) {
        Log(LogLevel::kWarning, LogTag::kPk, ConsoleColor::kDefault,
            "challenge answer dropped : no two-pet session (no IM login)\n");
        return;
    }
    session_->Respond(accept);
}
