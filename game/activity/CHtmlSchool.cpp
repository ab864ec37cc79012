/*
 * Lists the courses the pet has classes left of and starts them. EditPage joins the role's five
 * entries to the course table and fills the page text, after which OnPageMade shows the first
 * entry's course. A start passes through StartRow, which tests the entry, the pet's state, its
 * needs and the copper before the series of the base class begins. The course table is kept
 * between openings, while the entries are read anew each time the page is filled.
 */
#include "game/activity/CHtmlSchool.h"

#include "foundation/data/CTableCSV.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "outside/htmlayout/DomElement.h"

namespace {

const ActivityListPage kSchoolPage{"class", "st_learning", "宠物正在上课，确定要停止吗？", false};

}  // namespace

CHtmlSchool::CHtmlSchool(GameShell& shell, ActivityHost& host)
    : ActivityWindowT("CHtmlSchool", shell, host, activity::kSchool, false, kSchoolPage)
{
}

void CHtmlSchool::OnFinalMessage(HWND window)
{
    Base::OnFinalMessage(window);
    // The rows hold elements of the page that has just gone.
    rows_.clear();
}

void CHtmlSchool::LoadCourses()
{
    if (!courses_.empty())
        return;
    const int unit = shell_.GameClient().TimeUnitMinutes();
    ForEachTableRow<8, 4>(
        "school.txt", "course_id require_level decrease_qx decrease_hp copper time require_course course_time",
        "name intro tip course_icon", [&](const int* n, const std::string* text) {
            // Mood comes before stamina here, the reverse of SkillInfo. The time is converted
            // once, on loading: 6 units of 5 minutes are stored as 30. A repeated course id
            // replaces the earlier row.
            courses_[n[0]] =
                CourseInfo{n[0], n[1], n[2], n[3], n[4], n[5] * unit, n[6], n[7], text[0], text[1], text[2], text[3]};
        });
}

void CHtmlSchool::EditPage(std::string& text)
{
    LoadCourses();
    if (const RoleRecord* role = shell_.GameClient().SelectedRole()) {
        // The entries lie in pairs of course id and classes left: the first at values 45 and 46,
        // the fifth at 53 and 54.
        for (int i = 0; i < 5; ++i)
            entries_[i] = {role->values[45 + 2 * i], role->values[46 + 2 * i]};
    }
    ListValues values;
    for (const auto& [id, left] : entries_) {
        auto it = courses_.find(id);
        // Used-up entries and ids unknown to the table get no row.
        if (left <= 0 || it == courses_.end())
            continue;
        const CourseInfo& course = it->second;
        const std::string n = std::to_string(id);
        values.push_back({id,
                          {"item_" + n, course.name, std::to_string(course.price), std::to_string(course.requiredLevel),
                           course.icon, std::to_string(course.moodNeed), std::to_string(course.staminaNeed),
                           std::to_string(left), n, "cnt_" + n, "jia_" + n, "jian_" + n}});
    }
    FillListPage(text, "$id; $name; $cost; $level; $icon; $emo; $power; $classRemained; $cmd; $counter; $jia; $jian;",
                 values, false);
}

void CHtmlSchool::OnPageMade()
{
    // The first of the pet's course entries, listed or not.
    auto first = courses_.find(entries_[0].first);
    ShowListPage(first == courses_.end() ? nullptr : &first->second);
}

void CHtmlSchool::ShowCourseInfo(int courseId)
{
    auto it = courses_.find(courseId);
    if (it != courses_.end())
        ShowListInfo(it->second);
}

void CHtmlSchool::OnActivityTick()
{
    RefreshListProgress();
    if (HELEMENT root = PageRoot(Page()))
        htmlayout::dom::element(root).update();
}

void CHtmlSchool::OnHtmlCommand(const std::string& id)
{
    OnListPageCommand(id);
}

void CHtmlSchool::StartRow(int courseId)
{
    bool listed = false;
    // The id is tested against the entries again, so only a course that had classes left when the
    // page was filled can start.
    for (const auto& [id, left] : entries_)
        listed = listed || (id == courseId && left > 0);
    auto it = courses_.find(courseId);
    if (!listed || it == courses_.end())
        return;
    // Only a pet at home and signed in may go to class.
    if (!FreeToStart("st_learning", "宠物已经在上课了哦！。", "st_idle", "在上课之前请把手头的其他事情做完先！"))
        return;
    const CourseInfo& course = it->second;
    const int repetitions = ReadRepetitions(rows_, courseId);
    if (!MeetsNeeds(ReadPetFigures(host_.OwnPet()), course.requiredLevel, course.staminaNeed, course.moodNeed))
        return;
    if (!Affords(course.price)) {
        Box("……你看上去似乎穷了点。");
        return;
    }
    auto row = rows_.find(courseId);
    // The start element is disabled before the series begins; a row without that element is passed
    // over.
    if (row != rows_.end() && row->second.elements[ListRow::kStart])
        htmlayout::dom::element(row->second.elements[ListRow::kStart]).set_state(STATE_DISABLED);
    BeginSeries(course, repetitions);
}

bool CHtmlSchool::MayRepeat(const CourseInfo& course, const PetFigures& pet)
{
    // The level was tested in StartRow. Stamina, mood and copper can change between classes, so
    // they are compared again.
    return pet.stamina >= course.staminaNeed && pet.mood >= course.moodNeed && Affords(course.price);
}
