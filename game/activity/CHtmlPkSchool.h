// The fight school on "pkschool.htm", two tabs over a child page: "pkschool01.htm" lists the fight
// skills the pet can still learn (learning is one request, after the level, copper and
// prerequisite checks), "pkschool02.htm" the skills it learned, to be trained in the activity
// cycle of fight training. Skill ids 999001 to 999999 and 994001 to 994999 are reserved: never
// offered for learning, the first range never for training. The object outlives its window.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/activity/ActivityWindowT.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/GameShell.h"
#include "net/RoleRecord.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// One row of the skill table "spell.txt"; the training duration in server time units.
struct SkillInfo {
    int id = 0;
    int requiredLevel = 0;
    int copper = 0;
    int requiredSkill = 0;
    int requiredProficiency = 0;
    int trainingTime = 0;
    int trainingCopper = 0;
    int staminaNeed = 0;
    int moodNeed = 0;
    std::string name;
    std::string icons[3];
    std::string description;

    // The icon for a learned proficiency: the first up to 50, the second up to 99, the third at 100.
    const std::string& IconFor(int proficiency) const;
};

class CHtmlPkSchool : public ActivityWindowT<CHtmlPkSchool, SkillInfo> {
public:
    using Base = CWinHtmlT<CHtmlPkSchool>;
    using ChildPage = CHtmlCtrl<CHtmlPkSchool>;

    CHtmlPkSchool(GameShell& shell, ActivityHost& host);
    ~CHtmlPkSchool() override;

    bool OnProtocol(int replyId, int result) override;
    void OnFinalMessage(HWND window) override;

    // Tab 0 (learn) or 1 (train), as a click on "p0" or "p1" selects it.
    void SelectTab(int tab);
    // A click in the child page on the element of that id.
    void OnListCommand(const std::string& id) override;

    int Tab() const { return tab_; }
    HWND Child() const { return child_ && child_->m_hWnd ? child_->m_hWnd : nullptr; }
    const SkillInfo* CurrentSkill() const { return current_; }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    LRESULT OnPageElement(WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    void OnActivityTick() override;
    bool MayRepeat(const SkillInfo& skill, const PetFigures& pet) override;
    std::vector<int> StartValues(const SkillInfo& skill) override;
    void LoadSkills();
    const SkillInfo* FindSkill(int id) const;
    void RebuildLearned(bool all);
    void ShowLearnList();
    void ShowTrainList();
    void PlaceChild();
    void RefreshProgress();
    void LearnClick(int skillId);
    void TrainClick(int skillId);
    void StartRow(int skillId) override { TrainClick(skillId); }

    std::vector<SkillInfo> skills_;
    std::map<int, SkillRecord> learned_;
    std::unique_ptr<ChildPage> child_;
    int tab_ = -1;
    // The two tabs' pages, read once.
    std::string tabPages_[2];
};
