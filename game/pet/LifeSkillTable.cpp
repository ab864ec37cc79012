/*
 * Turns the text of "job.txt" into rows grouped by work type, then answers lookups by walking one
 * group. Load fetches the text and passes it to LoadText, which sorts the groups; Find relies on
 * that order. The two name functions use fixed bounds and never touch the table.
 */
#include "game/pet/LifeSkillTable.h"

#include <algorithm>

#include "foundation/data/CTableCSV.h"
#include "foundation/data/CTextRes.h"

void LifeSkillTable::Load()
{
    if (loaded_)
        return;
    std::string text;
    try {
        CTextRes entry("config.zip", "job.txt");
        text = entry.GetText();
        entry.Release();
    } catch (const char*) {
        text.clear();
    }
    LoadText(text);
}

void LifeSkillTable::LoadText(const std::string& text)
{
    // Set before parsing, so an empty or unreadable text also counts as loaded and Load does not
    // try again.
    loaded_ = true;
    groups_.clear();
    CTableCSV table;
    if (text.empty() || !table.LoadText("job.txt", text))
        return;
    for (unsigned row = 1; row < table.GetRowCount(); ++row) {
        LifeSkillRow skill;
        int numbers[4] = {0, 0, 0, 0};
        table.GetInts(row, numbers, "work_id work_type level_up_exp max_value");
        std::string texts[2];
        table.GetStrings(row, texts, "name work_icon");
        skill.workId = numbers[0];
        skill.workType = numbers[1];
        skill.levelUpExp = numbers[2];
        skill.maxValue = numbers[3];
        skill.name = texts[0];
        skill.icon = texts[1];
        groups_[skill.workType].push_back(skill);
    }
    for (auto& [type, rows] : groups_) {
        // Stable, so rows with equal level-up experience keep their file order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const LifeSkillRow& a, const LifeSkillRow& b) { return a.levelUpExp < b.levelUpExp; });
    }
}

const LifeSkillRow* LifeSkillTable::Find(int workType, int experience) const
{
    auto group = groups_.find(workType);
    if (group == groups_.end() || group->second.empty())
        return nullptr;
    const std::vector<LifeSkillRow>& rows = group->second;
    // The bound is strict: with rows at 100 and 200, experience 99 gives the first and 100 the
    // second; from 200 on the loop finds none and the last row serves.
    for (const LifeSkillRow& row : rows) {
        if (row.levelUpExp > experience)
            return &row;
    }
    return &rows.back();
}

const char* LifeSkillLevelName(int experience)
{
    if (experience >= 150 && experience < 300)
        return "中级";
    return experience == 300 ? "高级" : "初级";
}

const char* FightSkillLevelName(int experience)
{
    if (experience >= 50 && experience < 100)
        return "进阶";
    return experience == 100 ? "大师" : "初级";
}
