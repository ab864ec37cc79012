// The named values the pets' behaviour reads from the dashboard record: facts about the own pet,
// its owner, a visiting buddy's pet, the clock, the balances, the desktop and the skill events.
// The framework gathers the facts; this writes them with their types, in a fixed order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "foundation/sys/SysDateTime.h"
#include "petrec/PetInfo.h"
#include "net/GameClientFace.h"

class ProfileCache;
class ScriptVal;

namespace DashboardValues {

// One pet on the desktop as the dashboard shows it.
struct Pet {
    PetInfo record;
    // The level of the record's experience.
    int level = 0;
    // The avatar's age group (0-6 by level, 7 for a non-player pet).
    int ageGroup = 0;
    // The type name and sex text of the model row for (the pet's type, age group 0); empty when
    // the tables lack the row.
    std::string typeName;
    std::string sexText;
};

// What the game-server client's caches tell the dashboard.
using ClientFacts = GameClientFace::Facts;

struct Inputs {
    Pet own;
    // The sex text of the model row for (the owner's sex digit, age group 0).
    std::string ownerSexText;
    ClientFacts client;
    const ProfileCache* profile = nullptr;
    // The IM presence of the own record; 0 while the IM controller is logged out.
    int presence = 0;
    // The time of this push.
    SysDateTime pushTime;
    int leftword = 0;
    // Player pets on the desktop; the buddy's values need two.
    int playerPets = 0;
    // The visiting buddy's pet, when there is one.
    const Pet* buddy = nullptr;
    // The desktop watcher's recycle-bin value.
    uint32_t garbage = 0;
};

// The eleven attribute names; each value is named after one with "level" appended.
extern const char* const kAttributeNames[11];

// "character": the pet's type from level 20 on, before that 50 or 51 by the type's lowest bit.
int Character(int petType, int level);
// The owner's account: the IM address before its first '@'.
std::string Account(const std::string& jid);
// The day of the week counted from Monday (1) to Sunday (7); 0 for an invalid date.
int WeekDay(const SysDateTime& date);
// The owner's sex digit as a number (0 for anything but a digit).
int SexNumber(uint8_t ownerCode);

// Writes every value, in table order; the buddy's values are removed when fewer than two player
// pets are on the desktop.
void Write(ScriptVal& record, const Inputs& inputs);

// Sets the value of each skill event, in name order, to 1 when its condition evaluates above 0
// (and then calls fired), else to 0. A condition that fails to evaluate counts as false.
using Evaluate = std::function<bool(const std::string& condition, int* result)>;
void WriteSkillEvents(ScriptVal& record, const std::map<std::string, std::string>& events, const Evaluate& evaluate,
                      const std::function<void()>& fired);

// Lists the record on standard output under a bright white header with the number of values.
void Dump(const ScriptVal& record);

}  // namespace DashboardValues
