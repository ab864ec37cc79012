// The framework's push of the dashboard values, when due (see DashboardSchedule): the desktop
// watcher's check, the own pet's level check ("levelup"), the values, the skill events ("skevent")
// and their listing; the working set is trimmed every two minutes, pushed or not. The facts come
// from the neighbours' faces.
#pragma once

#include "app/DashboardSchedule.h"
#include "app/DashboardValues.h"
#include "userdata/ProfileCache.h"

class DashboardPush {
public:
    void Update(bool force);
    // Takes the changed profile texts into the profile cache (after the profile reply).
    void SyncProfile();
    const ProfileCache& GetProfileCache() const { return profileCache_; }

private:
    // The push itself, with its time.
    void Push(const SysDateTime& pushTime);
    // A pet with its level and age group, and its type's model texts.
    DashboardValues::Pet DashboardPet(const PetInfo& record, int level, int ageGroup);

    DashboardSchedule schedule_;
    ProfileCache profileCache_;
};
