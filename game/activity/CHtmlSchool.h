// The school window on "school.htm": the courses the server left the pet classes of (the selected
// role's five course entries), each with its price, needs and repetition counter, and the
// activity cycle of school: a class costs copper, and a series stops when the copper runs short.
// The object outlives its window; whoever opens it keeps it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "game/activity/ActivityWindowT.h"
#include "game/kit/ActivityKinds.h"
#include "game/kit/GameShell.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// One row of "school.txt"; the duration is in minutes (server time units times the time unit).
struct CourseInfo {
    int id = 0;
    int requiredLevel = 0;
    int moodNeed = 0;
    int staminaNeed = 0;
    int price = 0;
    int duration = 0;
    int requiredCourse = 0;
    int courseTime = 0;
    std::string name;
    std::string intro;
    std::string tip;
    std::string icon;
};

class CHtmlSchool : public ActivityWindowT<CHtmlSchool, CourseInfo> {
public:
    using Base = CWinHtmlT<CHtmlSchool>;

    CHtmlSchool(GameShell& shell, ActivityHost& host);

    void OnFinalMessage(HWND window) override;

    void OnHtmlCommand(const std::string& id);
    void ShowCourseInfo(int courseId);

    const std::map<int, CourseInfo>& Courses() const { return courses_; }
    const CourseInfo* CurrentCourse() const { return current_; }

private:
    void EditPage(std::string& text) override;
    void OnPageMade() override;
    void ShowRowInfo(int id) override { ShowCourseInfo(id); }
    void OnActivityTick() override;
    bool MayRepeat(const CourseInfo& course, const PetFigures& pet) override;
    void StartRow(int courseId) override;
    void LoadCourses();

    std::map<int, CourseInfo> courses_;
    std::pair<int, int> entries_[5] = {};  // course id, classes left
};
