/*
 * Keeps the scripts' dashboard record up to date. Update asks the schedule whether a push or a
 * memory trim is due; a push collects the facts on the pets, the client, the profile and the
 * presence, writes them into the behavior side's record and then runs the skill events on it.
 * SyncProfile refreshes the profile cache separately, and a push only hands on what the cache
 * holds at that moment.
 */
#include "app/DashboardPush.h"

#include "app/DesktopFace.h"
#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "behavior/BehaviorFace.h"
#include "foundation/script/ScriptVal.h"
#include "petrec/PetInfo.h"
#include "im/IMFace.h"
#include "net/GameClientFace.h"
#include "world/WorldFace.h"

void DashboardPush::Update(bool force)
{
    // One reading of the clock serves both questions, so push and trim are judged by the same
    // moment.
    const SysDateTime now = SysDateTime::Now();
    if (schedule_.TakePush(now, force, Neighbours::World().HasOwnAvatar(), Neighbours::IM().IsLoggedIn()))
        Push(schedule_.LastPush());
    if (schedule_.TakeTrim(now))
        Neighbours::Desktop().TrimWorkingSet();
}

DashboardValues::Pet DashboardPush::DashboardPet(const PetInfo& record, int level, int ageGroup)
{
    DashboardValues::Pet pet;
    pet.record = record;
    pet.level = level;
    pet.ageGroup = ageGroup;
    // The type's texts are those of its youngest model, whatever the pet's age.
    Neighbours::World().GetModelTexts(record.petType, 0, &pet.typeName, &pet.sexText);
    return pet;
}

void DashboardPush::Push(const SysDateTime& pushTime)
{
    // Runs ahead of the checks below, so the watcher is ticked even when there is no record or own
    // pet to write.
    Neighbours::Behavior().TickDesktopWatcher();
    ScriptVal* record = Neighbours::Behavior().DashboardRecord();
    PetInfo own;
    if (record == nullptr || !Neighbours::World().GetOwnPet(&own))
        return;

    const int level = Neighbours::World().LevelOfExp(own.experience);
    // An avatar at level 4 whose experience now gives 5 fires the event and is then set to 5, so
    // the next push stays quiet. A jump over several levels fires one event, and a lower computed
    // level changes nothing.
    if (Neighbours::World().OwnAvatarLevel() < level) {
        UIHelper::FireEvent("levelup");
        Neighbours::World().SetOwnAvatarLevel(level);
    }

    DashboardValues::Inputs inputs;
    inputs.own = DashboardPet(own, level, Neighbours::World().OwnAvatarAgeGroup());
    std::string ownerType;
    Neighbours::World().GetModelTexts(DashboardValues::SexNumber(own.ownerCode), 0, &ownerType, &inputs.ownerSexText);
    // A failed call may have filled the facts in part, so they are put back to their defaults.
    if (!Neighbours::GameClient().GetFacts(&inputs.client))
        inputs.client = DashboardValues::ClientFacts();
    inputs.profile = &profileCache_;
    inputs.presence = Neighbours::IM().Presence();
    inputs.pushTime = pushTime;
    // The graphics helper's refresh answers no value for the pets' "left word": it stays 0.
    inputs.leftword = 0;
    inputs.playerPets = Neighbours::World().CountPlayerPets();
    // Declared outside the branch because the inputs keep only a pointer to it, which must stay
    // valid until the values are written.
    DashboardValues::Pet buddy;
    PetInfo buddyRecord;
    int buddyAgeGroup = 0;
    if (inputs.playerPets >= 2 && Neighbours::World().GetBuddyPet(&buddyRecord, &buddyAgeGroup)) {
        buddy = DashboardPet(buddyRecord, Neighbours::World().LevelOfExp(buddyRecord.experience), buddyAgeGroup);
        inputs.buddy = &buddy;
    }
    inputs.garbage = Neighbours::Behavior().RecycleBinValue();
    DashboardValues::Write(*record, inputs);

    DashboardValues::WriteSkillEvents(
        *record, Neighbours::World().SkillEvents(),
        [](const std::string& condition, int* result) {
            return Neighbours::Behavior().EvaluateCondition(condition, result);
        },
        [] { UIHelper::FireEvent("skevent"); });
    DashboardValues::Dump(*record);
}

void DashboardPush::SyncProfile()
{
    std::string birth;
    std::string area;
    std::string job;
    // If the texts cannot be had, the cache keeps its earlier content.
    if (!Neighbours::GameClient().GetProfileTexts(&birth, &area, &job))
        return;
    ProfileCache::StarList stars;
    // The world text is read only when the birth text has changed; otherwise an empty star list
    // goes along.
    if (birth != profileCache_.birth)
        stars = ProfileCache::ReadStarList(Neighbours::World().ReadWorldText("ui.txt"));
    profileCache_.Sync(birth, area, job, stars);
}
