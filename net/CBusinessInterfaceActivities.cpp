// Timed activities (work, mini-games, school, fight training), learning skills, buffs and quests.
#include "net/CBusinessInterface.h"

#include "net/ReplyFields.h"
#include "net/ResultCodes.h"

#include <algorithm>

namespace {

// Compared with field 4 of a quest reply; OnQuest adds rewards only when the two are equal.
constexpr int32_t kFinishedQuest = 34;

}  // namespace

bool CBusinessInterface::LearnSkill(int32_t skillId)
{
    // The builder holds skillId by reference, so it is valid only while this call runs.
    return SendWithToken(kReqLearnSkill,
                         [&](const std::string& token) { return token + ";" + std::to_string(skillId); });
}

bool CBusinessInterface::GetBuff()
{
    return SendWithToken(kReqGetBuff, [](const std::string& token) { return token; });
}

bool CBusinessInterface::StartActivity(int32_t type, uint32_t id)
{
    return SendWithToken(kReqStartActivity, [&](const std::string& token) {
        return token + ";" + std::to_string(type) + ";" + std::to_string(id);
    });
}

// The type is not sent. The score goes before the id, so score 120 for id 7 gives "token;120;7".
bool CBusinessInterface::EndActivity(int32_t, uint32_t id, int32_t score)
{
    return SendWithToken(kReqEndActivity, [&](const std::string& token) {
        return token + ";" + std::to_string(score) + ";" + std::to_string(id);
    });
}

bool CBusinessInterface::Quest(const std::string& questName, int32_t number)
{
    inputError_.clear();
    if (!RefuseSeparators(questName, ";"))
        return false;
    return SendMap(kReqQuest, questName + ";" + std::to_string(number) + ";" + uid);
}

// Asks the server nothing: it hands out the value left by the last start or end reply.
bool CBusinessInterface::GetActivityState(int32_t& state) const
{
    state = activityState;
    return true;
}

bool CBusinessInterface::GetActivityTimeLeft(int32_t& timeLeft) const
{
    timeLeft = activityTimeLeft;
    return true;
}

// Hands out a pointer to the member, not a copy. The next OnEndActivity empties and refills the
// list, so a caller that needs the numbers longer must copy them.
bool CBusinessInterface::GetGainedItems(const std::vector<int32_t>*& gained) const
{
    gained = &gains;
    return true;
}

// Reads fifteen numbers from position on: experience, gold, badges, copper, then the pet's values
// 0 to 10. They are new totals, not additions. The caller clears gains and checks the field count
// first.
void CBusinessInterface::ApplyNewNumbers(const ReplyFieldList& fields, size_t position)
{
    // Without a selected pet its numbers land in a scratch record: the gains still show them.
    RoleRecord scratch;
    RoleRecord& pet = selectedRole ? *selectedRole : scratch;
    int32_t* targets[15] = {&pet.experience, &profile.gold, &profile.badges, &profile.copper};
    for (size_t i = 0; i < 11; ++i)
        targets[4 + i] = &pet.values[i];
    for (int32_t* target : targets) {
        int32_t value = ReadDecimal(fields.At(position++));
        // The difference has to be taken before the overwrite. With 500 gold and a reply of 620,
        // gains gets 120 and gold becomes 620.
        gains.push_back(SubWrapped(value, *target));
        *target = value;
    }
}

void CBusinessInterface::OnLearnSkill(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    int result = ReplyResult(fields);
    bool complete = true;
    if (result == kResultOk) {
        SkillRecord skill;
        size_t position = 1;
        complete = ParseSkillRecord(position, skill, fields);
        // Nothing is added from a record that did not parse, or when no pet is selected; the
        // result is still told in both cases.
        if (complete && selectedRole)
            selectedRole->skills.push_back(skill);
    }
    Tell(kRepLearnSkill, CheckedResult(result, complete));
}

void CBusinessInterface::OnGetBuff(uint16_t, const std::string&)
{
    // The reply is never read.
    Tell(kRepGetBuff, kResultEmpty);
}

void CBusinessInterface::OnStartActivity(uint16_t, const std::string& body)
{
    ReplyFieldList fields = SplitReply(body);
    // Stands for an empty reply and for one of more than three fields. A shorter valid reply
    // leaves the state or time it lacks as it was.
    int result = kResultEmpty;
    if (!fields.empty() && fields.size() <= 3) {
        result = ReadDecimal(fields[0]);
        if (fields.size() >= 2)
            activityState = ReadDecimal(fields[1]);
        if (fields.size() == 3)
            activityTimeLeft = ReadDecimal(fields[2]);
    }
    Tell(kRepStartActivity, result);
}

void CBusinessInterface::OnEndActivity(uint16_t, const std::string& body)
{
    // Emptied before anything can fail, so a refused or broken reply never shows the gains of the
    // previous activity.
    gains.clear();
    gains.reserve(kGainsRoom);
    ReplyFieldList fields = SplitReply(body);
    if (fields.empty()) {
        Tell(kRepEndActivity, kResultEmpty);
        return;
    }
    int result = ReadDecimal(fields[0]);
    activityState = fields.size() >= 2 ? ReadDecimal(fields[1]) : 0;
    if (result != kResultOk) {
        Tell(kRepEndActivity, result);
        return;
    }
    // Check the whole layout first: the fifteen numbers, then what the activity produced.
    FieldReader reader(fields, 2);
    // Fields 0 and 1 are result and state, 2 to 16 the fifteen numbers, so the product starts at
    // field 17.
    bool complete = reader.Has(15);
    reader.Skip(15);
    std::vector<PackageItem> produced;
    SkillRecord trained;
    size_t position = reader.Position();
    // The state decides what follows the numbers: a package list for 1, ten values for 3, one
    // skill record for 4. In other states nothing more is required.
    switch (activityState) {
    case 1: complete = complete && ParsePackageList(position, produced, fields); break;
    case 3: complete = complete && reader.Has(10); break;
    case 4: complete = complete && ParseSkillRecord(position, trained, fields); break;
    default: break;
    }
    if (!complete) {
        Tell(kRepEndActivity, kResultFailed);
        return;
    }

    // Runs only after the whole layout has passed, so an incomplete reply changes no balance and
    // no pet.
    ApplyNewNumbers(fields, 2);
    if (selectedRole) {
        if (activityState == 1) {
            selectedRole->package.insert(selectedRole->package.end(), produced.begin(), produced.end());
        } else if (activityState == 3) {
            // Fields 17 to 26 replace the pet's values 45 to 54.
            for (size_t i = 0; i < 10; ++i)
                selectedRole->values[45 + i] = ReadDecimal(fields.At(17 + i));
        } else if (activityState == 4) {
            auto& skills = selectedRole->skills;
            // A trained skill replaces the entry with the same id; if the pet does not have that
            // skill, nothing is added.
            auto it = std::find_if(skills.begin(), skills.end(),
                                   [&](const SkillRecord& s) { return s.skillId == trained.skillId; });
            if (it != skills.end())
                *it = trained;
        }
    }
    Tell(kRepEndActivity, kResultOk);
}

void CBusinessInterface::OnQuest(uint16_t, const std::string& body)
{
    // Reset first, so a short reply does not leave parts of the previous quest.
    questValue = 0;
    questState = 0;
    questText.clear();
    ReplyFieldList fields = SplitReply(body);
    size_t n = fields.size();
    int result = n == 0 ? kResultEmpty : ReadDecimal(fields[0]);
    if (n >= 2)
        questValue = ReadDecimal(fields[1]);
    if (n >= 3)
        questState = ReadDecimal(fields[2]);
    // The quest text may itself hold ';', so everything from field 3 on is joined again: fields
    // "a", "b", "c" give "a;b;c".
    if (n > 3) {
        for (size_t i = 3; i < n; ++i) {
            if (i > 3)
                questText += ';';
            questText += fields[i];
        }
        // Field 4 is part of the text and also the finish mark. Each reward has its own length
        // check: a reply of eight fields adds experience and gold and leaves badges and copper
        // alone.
        if (n > 4 && ReadDecimal(fields[4]) == kFinishedQuest) {
            // The rewards are added to what the user has.
            if (n > 6 && selectedRole)
                selectedRole->experience = AddWrapped(selectedRole->experience, ReadDecimal(fields[6]));
            if (n > 7)
                profile.gold = AddWrapped(profile.gold, ReadDecimal(fields[7]));
            if (n > 8)
                profile.badges = AddWrapped(profile.badges, ReadDecimal(fields[8]));
            if (n > 9)
                profile.copper = AddWrapped(profile.copper, ReadDecimal(fields[9]));
        }
    }
    Tell(kRepQuest, result);
}
