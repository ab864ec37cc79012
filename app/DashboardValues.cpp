/*
 * Turns the facts gathered for one push into named, typed values in a script record. Write fills
 * in the pet, owner, clock and balance values, and either writes the buddy's values or removes
 * them, while WriteSkillEvents adds one 0 or 1 per event. The small conversions hold no state, and
 * the own pet and the buddy go through the same ones, so both follow the same rules.
 */
#include "app/DashboardValues.h"

#include <cstdio>

#include "userdata/ProfileCache.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/core/Log.h"

namespace DashboardValues {

// The order is tied to PetInfo: entry i names attributes[i], so moving a name here would publish
// another attribute's number under it.
const char* const kAttributeNames[11] = {"hungry",   "clean",   "health", "power",   "armor", "spirit",
                                         "strength", "agility", "wisdom", "fitness", "charm"};

namespace {

// The pet texts the buddy's values repeat under "buddy_"; the attribute values follow them.
const char* const kBuddyNames[] = {"buddy_petname", "buddy_mastername", "buddy_account",
                                   "buddy_exp",     "buddy_level",      "buddy_petage",
                                   "buddy_pettype", "buddy_petsex",     "buddy_character"};

// With the prefix "buddy_" and index 2 the name is "buddy_healthlevel".
std::string AttributeValueName(const char* prefix, int index)
{
    return std::string(prefix) + kAttributeNames[index] + "level";
}

void WriteAttributes(ScriptVal& record, const char* prefix, const PetInfo& pet)
{
    for (int i = 0; i < 11; ++i)
        record.SetInt(AttributeValueName(prefix, i).c_str(), pet.attributes[i]);
}

// Has to cover each name WriteBuddy sets, nine texts and numbers plus eleven attributes. A value
// added there but not to kBuddyNames would stay in the record after the buddy has left.
void RemoveBuddy(ScriptVal& record)
{
    for (const char* name : kBuddyNames)
        record.Remove(ic_string(name));
    for (int i = 0; i < 11; ++i)
        record.Remove(ic_string(AttributeValueName("buddy_", i).c_str()));
}

void WriteBuddy(ScriptVal& record, const Pet& buddy)
{
    const PetInfo& pet = buddy.record;
    record.SetString("buddy_petname", pet.PetName().c_str());
    record.SetString("buddy_mastername", pet.OwnerNick().c_str());
    record.SetString("buddy_account", Account(pet.jid).c_str());
    record.SetInt("buddy_level", buddy.level);
    record.SetInt("buddy_exp", pet.experience);
    record.SetInt("buddy_petage", buddy.ageGroup);
    record.SetString("buddy_pettype", buddy.typeName.c_str());
    record.SetString("buddy_petsex", buddy.sexText.c_str());
    record.SetInt("buddy_character", Character(pet.petType, buddy.level));
    WriteAttributes(record, "buddy_", pet);
}

}  // namespace

int Character(int petType, int level)
{
    // Type 7 gives 51 at level 19 and 7 at level 20; type 4 gives 50 at level 19.
    return level >= 20 ? petType : 50 + (petType & 1);
}

std::string Account(const std::string& jid)
{
    // Without an '@' find returns npos, and substr then takes the whole text as the account.
    return jid.substr(0, jid.find('@'));
}

int WeekDay(const SysDateTime& date)
{
    // The calendar counts from Sunday (1) to Saturday (7).
    const int fromSunday = date.GetDayOfWeek();
    if (fromSunday < 1)
        return 0;
    // Sunday moves from 1 to 7 and the other days step down by one: Monday 2 becomes 1, Saturday 7
    // becomes 6.
    return fromSunday == 1 ? 7 : fromSunday - 1;
}

int SexNumber(uint8_t ownerCode)
{
    // The code is a character, not a number: '1' (49) gives 1, while a byte of value 1 gives 0.
    return ownerCode >= '0' && ownerCode <= '9' ? ownerCode - '0' : 0;
}

void Write(ScriptVal& record, const Inputs& in)
{
    const PetInfo& pet = in.own.record;
    record.SetString("petname", pet.PetName().c_str());
    // Comes from the record's level byte, whereas "character" below is worked out from the level
    // held beside the record.
    record.SetUChar(ic_string("level"), pet.level);
    record.SetInt("exp", pet.experience);
    record.SetInt("petage", in.own.ageGroup);
    record.SetString("pettype", in.own.typeName.c_str());
    record.SetString("petsex", in.own.sexText.c_str());
    record.SetInt("character", Character(pet.petType, in.own.level));
    record.SetString("mastername", pet.OwnerNick().c_str());
    record.SetString("account", Account(pet.jid).c_str());
    record.SetString("mastersex", in.ownerSexText.c_str());
    record.SetInt("petnum", in.client.roleCount);

    // Stands in when no profile was given, so the owner's values are still written, with a fresh
    // cache's defaults.
    static const ProfileCache kNoProfile;
    const ProfileCache& profile = in.profile != nullptr ? *in.profile : kNoProfile;
    record.SetInt("masterbirthyear", profile.birthYear);
    record.SetInt("masterbirthmonth", profile.birthMonth);
    record.SetInt("masterbirthday", profile.birthDay);
    record.SetInt("mastercountry", profile.countryCode);
    record.SetInt("masterprovince", profile.provinceCode);
    record.SetInt("mastercity", profile.cityCode);
    record.SetInt("star", profile.star);
    record.SetString("starname", profile.starName.c_str());
    record.SetInt("masterwork", profile.work);
    record.SetString("masteremail", in.client.email.c_str());
    record.SetLong(ic_string("gold"), in.client.gold);
    record.SetLong(ic_string("silver"), in.client.badges);
    record.SetLong(ic_string("coin"), in.client.copper);
    WriteAttributes(record, "", pet);
    record.SetInt("presence", in.presence);

    // A buddy that left (or whose avatar is gone) leaves no stale values behind.
    if (in.playerPets >= 2 && in.buddy != nullptr)
        WriteBuddy(record, *in.buddy);
    else
        RemoveBuddy(record);

    const SysDateTime& now = in.pushTime;
    record.SetInt("second", now.GetSecond());
    record.SetInt("minute", now.GetMinute());
    record.SetInt("hour", now.GetHour());
    record.SetInt("day", now.GetDay());
    record.SetInt("month", now.GetMonth());
    record.SetInt("year", now.GetYear());
    record.SetInt("week", WeekDay(now));
    record.SetInt("leftword", in.leftword);
    record.SetInt("buddy", in.playerPets);
    record.SetULong(ic_string("garbage"), in.garbage);
    record.SetInt("adult", in.client.adult ? 1 : 0);
    // Milliseconds become whole minutes: 150000 gives 2.
    record.SetInt("gametime", in.client.playTimeMs / 60000);
}

void WriteSkillEvents(ScriptVal& record, const std::map<std::string, std::string>& events, const Evaluate& evaluate,
                      const std::function<void()>& fired)
{
    for (const auto& event : events) {
        // Starts at 0 for each event, so no number from an earlier condition carries over.
        int result = 0;
        if (evaluate(event.second, &result) && result > 0) {
            record.SetInt(event.first.c_str(), 1);
            fired();
        } else {
            // Written out rather than skipped, because the record may still hold the 1 from an
            // earlier push.
            record.SetInt(event.first.c_str(), 0);
        }
    }
}

void Dump(const ScriptVal& record)
{
    // Every push lists every value: a debug view, off unless asked for.
    if (!LogEnabled(LogLevel::kDebug))
        return;
    Log(LogLevel::kDebug, LogTag::kCpp, ConsoleColor::kBrightWhite, "DashBoard Vals %i :\n",
        static_cast<int>(record.size()));
    Log(LogLevel::kDebug, LogTag::kNone, ConsoleColor::kDefault, "%s\n", record.Dump("        ").c_str());
}

}  // namespace DashboardValues
