/*
 * Keeps two separate times, one for pushes and one for trims, and moves each only when it answers
 * true.
 */
#include "app/DashboardSchedule.h"

bool DashboardSchedule::TakePush(const SysDateTime& now, bool force, bool ownPet, bool imLoggedIn)
{
    if (!ownPet || !imLoggedIn)
        return false;
    // Exactly 15 seconds after the last push is still too soon.
    if (!force && (now - lastPush_).GetTotalSeconds() <= 15)
        return false;
    lastPush_ = now;
    return true;
}

bool DashboardSchedule::TakeTrim(const SysDateTime& now)
{
    if ((now - lastTrim_).GetTotalMinutes() < 2)
        return false;
    lastTrim_ = now;
    return true;
}
