// The world's timed activities and fight skills: work, school and fight training start and end
// with the selected pet's figures checked and changed, and a fight skill is learned when the pet's
// level, the copper and the prerequisite allow it. The tables mirror the sample data's "job.txt",
// "school.txt" and "spell.txt"; a pet's level is that of "level.txt".
//
// The world's clock is the heartbeat, which a session sends once per time unit. An activity keeps
// the pet busy for its time units; once they have run out a new start takes its place, and its end
// is still paid. An end with more than its last unit left (the user stopped early) pays and costs
// nothing, as the work window's question warns; in the last unit it counts as on time, since the
// client's heartbeats drift later than its activity timer and a full run may be counted a unit
// short. A logout, or a new login of the account, ends it unpaid: no
// reply at login tells the client of a running activity, so the client could never end it.
// Between heartbeats the pets at home rest and win back stamina up to its limit.
#include "testing/gameserver/GameWorld.h"

#include "net/ProtocolIds.h"

#include <algorithm>
#include <cstdlib>

namespace gameserver {

namespace {

struct Job {
    int32_t id, type, level, power, emotion, time;
};
struct Course {
    int32_t id, level, mood, stamina, copper, time;
};
struct Skill {
    int32_t id, level, copper, required, requiredLevel, time, trainCopper, stamina, emotion;
};

const Job kJobs[] = {
    {101, 1, 1, 10, 30, 6},   {102, 1, 10, 20, 40, 12}, {201, 3, 1, 10, 20, 6},
    {202, 3, 15, 30, 50, 12}, {401, 4, 8, 20, 40, 12},  {501, 5, 20, 40, 60, 24},
};
const Course kCourses[] = {{1, 1, 20, 10, 100, 6}, {2, 5, 30, 20, 300, 12}, {3, 10, 40, 30, 800, 24}};
const Skill kSkills[] = {
    {101, 1, 0, 0, 0, 12, 20, 5, 2},
    {102, 2, 100, 0, 0, 60, 50, 2, 1},
    {201, 5, 500, 101, 3, 300, 200, 10, 2},
    {202, 8, 800, 102, 5, 600, 400, 8, 4},
    // The fight skills of the three families.
    {991001, 1, 300, 0, 0, 60, 50, 2, 1},
    {992001, 1, 300, 0, 0, 60, 50, 4, 2},
    {993001, 3, 500, 0, 0, 120, 80, 3, 2},
};

// Result codes of refusals: a field missing, the pet busy (an activity in progress), nothing to
// end, not fit for it, short of copper.
constexpr const char* kBadRequest = "8";
constexpr const char* kBusy = "33";
constexpr const char* kNothingRunning = "36";
constexpr const char* kUnfit = "31";
constexpr const char* kPoor = "32";

// The stamina (value 3) a pet at home wins back per time unit, up to its limit (value 15).
constexpr int kStamina = 3, kStaminaLimit = 15;
constexpr int32_t kRestPerUnit = 5;

template <class Row, size_t N>
const Row* Find(const Row (&table)[N], int32_t id)
{
    for (const Row& row : table) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The role's numbers: value i is field 10 + i.
int32_t Value(const GameWorld::Role& role, int i)
{
    return std::atoi(role.fields[10 + i].c_str());
}
void SetValue(GameWorld::Role& role, int i, int32_t v)
{
    role.fields[10 + i] = std::to_string(v);
}
int32_t Level(const GameWorld::Role& role)
{
    return GameWorld::LevelOfExperience(std::atoi(role.fields[6].c_str()));
}
int32_t Mood(const GameWorld::Role& role)
{
    return static_cast<int32_t>(0.3f * Value(role, 0) + 0.2f * Value(role, 1) + 0.5 * Value(role, 2));
}

// Index of the course's (id, classes left) pair among values 45 to 54; -1 when the pet has none.
int CourseSlot(const GameWorld::Role& role, int32_t course)
{
    for (int i = 0; i < 5; ++i) {
        if (Value(role, 45 + 2 * i) == course && Value(role, 46 + 2 * i) > 0)
            return 45 + 2 * i;
    }
    return -1;
}

std::string* LearnedSkill(std::vector<std::string>& skills, int32_t id)
{
    for (std::string& skill : skills) {
        const size_t semi = skill.find(';');
        if (semi != std::string::npos && std::atoi(skill.c_str() + semi + 1) == id)
            return &skill;
    }
    return nullptr;
}

int32_t Proficiency(const std::string& skill)
{
    return std::atoi(skill.c_str() + skill.rfind(';') + 1);
}

}  // namespace

void GameWorld::AddActivityAccounts()
{
    // "worker": a level-12 pet with 80 in every attribute, two courses with classes left and a
    // third without, and the first fight skill learned at proficiency 50.
    Account& worker = AddAccount("worker", "worker123", {u8"阿工", "0", "1991-3-3", "1", "", "1-101", "", "", "", ""});
    Role role{RoleFields(711, 0, u8"小工", 3840), {}, {}};
    const int32_t courses[10] = {1, 5, 2, 3, 3, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        SetValue(role, 45 + i, courses[i]);
    worker.roles.push_back(std::move(role));
    worker.skills[711] = {"0;101;0;0;50"};
}

std::string GameWorld::ActivityRequest(Account& a, uint16_t type, const std::vector<std::string>& f)
{
    Role* role = a.selected ? FindRole(a, a.selected) : nullptr;
    if (!role)
        return "26";
    if (type == kReqLearnSkill) {  // learn: token;skill id
        const Skill* skill = f.size() >= 2 ? Find(kSkills, std::atoi(f[1].c_str())) : nullptr;
        if (!skill)
            return kBadRequest;
        std::vector<std::string>& learned = a.skills[a.selected];
        if (LearnedSkill(learned, skill->id) || Level(*role) < skill->level)
            return kUnfit;
        if (skill->required > 0) {
            const std::string* before = LearnedSkill(learned, skill->required);
            if (!before || Proficiency(*before) < skill->requiredLevel)
                return kUnfit;
        }
        if (a.copper < skill->copper)
            return kPoor;
        a.copper -= skill->copper;
        learned.push_back("0;" + std::to_string(skill->id) + ";0;0;0");
        return "0;" + learned.back();
    }
    if (type == kReqStartActivity) {  // start: token;type;id
        if (f.size() < 3)
            return kBadRequest;
        const int32_t kind = std::atoi(f[1].c_str()), id = std::atoi(f[2].c_str());
        if (a.activityType != 0 && a.activityTimeLeft > 0)
            return std::string(kBusy) + ";" + std::to_string(kind);
        int32_t time = 0;
        bool fit = false, rich = true;
        if (kind == 1) {
            if (const Job* job = Find(kJobs, id)) {
                fit = Level(*role) >= job->level && Value(*role, 3) >= job->power && Mood(*role) >= job->emotion;
                time = job->time;
            }
        } else if (kind == 3) {
            if (const Course* course = Find(kCourses, id)) {
                fit = CourseSlot(*role, id) >= 0 && Level(*role) >= course->level &&
                      Value(*role, 3) >= course->stamina && Mood(*role) >= course->mood;
                rich = a.copper >= course->copper;
                time = course->time;
            }
        } else if (kind == 4) {
            const Skill* skill = Find(kSkills, id);
            if (skill && LearnedSkill(a.skills[a.selected], id)) {
                fit = Value(*role, 3) >= skill->stamina && Mood(*role) >= skill->emotion;
                rich = a.copper >= skill->trainCopper;
                time = skill->time;
            }
        }
        if (!fit)
            return std::string(kUnfit) + ";" + std::to_string(kind);
        if (!rich)
            return std::string(kPoor) + ";" + std::to_string(kind);
        a.activityType = kind;
        a.activityId = id;
        a.activityTimeLeft = time;
        return "0;" + std::to_string(kind) + ";" + std::to_string(time);
    }
    // End: token;score;id. The numbers change by the activity's rules, then the fifteen new
    // values and what the activity produced go back.
    const int32_t kind = a.activityType, id = a.activityId;
    if (kind == 0)
        return std::string(kNothingRunning) + ";0";
    const bool stoppedEarly = a.activityTimeLeft > 1;
    LeaveActivity(a);
    int32_t experience = std::atoi(role->fields[6].c_str());
    std::string extra;
    if (stoppedEarly) {
        // The figures as they were, and what the activity's end carries unchanged.
        if (kind == 1) {
            extra = ";0";
        } else if (kind == 3) {
            for (int i = 0; i < 10; ++i)
                extra += ";" + std::to_string(Value(*role, 45 + i));
        } else if (kind == 4) {
            const std::string* learned = LearnedSkill(a.skills[a.selected], id);
            extra = learned ? ";" + *learned : ";0;" + std::to_string(id) + ";0;0;0";
        }
    } else if (kind == 1) {
        const Job* job = Find(kJobs, id);
        experience += 20;
        a.copper += 40;
        SetValue(*role, 3, std::max(0, Value(*role, 3) - (job ? job->power / 2 : 0)));
        if (job)
            SetValue(*role, 40 + job->type - 1, Value(*role, 40 + job->type - 1) + 10);
        extra = ";0";  // nothing produced
    } else if (kind == 3) {
        const Course* course = Find(kCourses, id);
        const int slot = CourseSlot(*role, id);
        experience += 15;
        a.copper -= course ? course->copper : 0;
        SetValue(*role, 8, Value(*role, 8) + 2);
        SetValue(*role, 3, std::max(0, Value(*role, 3) - (course ? course->stamina / 2 : 0)));
        if (slot >= 0)
            SetValue(*role, slot + 1, Value(*role, slot + 1) - 1);
        for (int i = 0; i < 10; ++i)
            extra += ";" + std::to_string(Value(*role, 45 + i));
    } else if (kind == 4) {
        const Skill* skill = Find(kSkills, id);
        experience += 10;
        a.copper -= skill ? skill->trainCopper : 0;
        SetValue(*role, 6, Value(*role, 6) + 1);
        SetValue(*role, 3, std::max(0, Value(*role, 3) - (skill ? skill->stamina : 0)));
        std::string* learned = LearnedSkill(a.skills[a.selected], id);
        if (learned) {
            const int32_t proficiency = std::min(100, Proficiency(*learned) + 10);
            *learned = "0;" + std::to_string(id) + ";0;0;" + std::to_string(proficiency);
            extra = ";" + *learned;
        } else {
            extra = ";0;" + std::to_string(id) + ";0;0;0";
        }
    }
    role->fields[6] = std::to_string(experience);
    std::string reply = "0;" + std::to_string(kind) + ";" + std::to_string(experience) + ";" + std::to_string(a.gold) +
                        ";" + std::to_string(a.badges) + ";" + std::to_string(a.copper);
    for (int i = 0; i < 11; ++i)
        reply += ";" + std::to_string(Value(*role, i));
    return reply + extra;
}

void GameWorld::PassTimeUnit(Account& a)
{
    if (a.activityType != 0 && a.activityTimeLeft > 0)
        --a.activityTimeLeft;
    for (Role& role : a.roles) {
        if (a.activityType != 0 && std::atoi(role.fields[0].c_str()) == a.selected)
            continue;  // away
        const int32_t stamina = Value(role, kStamina), limit = Value(role, kStaminaLimit);
        if (stamina < limit)
            SetValue(role, kStamina, std::min(limit, stamina + kRestPerUnit));
    }
}

void GameWorld::LeaveActivity(Account& a)
{
    a.activityType = a.activityId = a.activityTimeLeft = 0;
}

}  // namespace gameserver
