// The life skills of "job.txt" (config.zip): one row per level of a kind of work, grouped by the
// work type and ordered by the experience that reaches the next level. Read once per pet
// information window, on the first visit of its skills tab.
#pragma once

#include <map>
#include <string>
#include <vector>

struct LifeSkillRow {
    int workId = 0;
    int workType = 0;
    int levelUpExp = 0;
    int maxValue = 0;
    std::string name;
    std::string icon;
};

class LifeSkillTable {
public:
    // Reads the table from the data archive; a missing entry leaves it empty. Later calls do nothing.
    void Load();
    // Fills the table from the file's text (the first line names the columns).
    void LoadText(const std::string& text);
    bool IsLoaded() const { return loaded_; }

    // The row of that type for the experience: none without the type; a type of one row gives
    // that row; otherwise the first row whose level-up experience is above it, or the last row.
    const LifeSkillRow* Find(int workType, int experience) const;

private:
    bool loaded_ = false;
    std::map<int, std::vector<LifeSkillRow>> groups_;
};

// "初级", "中级" (150 to 299) or "高级" (300) for a life skill's experience.
const char* LifeSkillLevelName(int experience);
// "初级", "进阶" (50 to 99) or "大师" (100) for a fight skill's experience.
const char* FightSkillLevelName(int experience);
