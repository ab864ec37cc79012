/*
 * Offers one job for each work type and starts the chosen one as a series of repetitions. LoadJobs
 * fills jobs_ and indexes it by type in byType_; EditPage then picks a job for each type from the
 * pet's experience and passes the rows to the base class. OnRowsBound sets the progress bars from
 * the same experience values, so it relies on EditPage having run. Clicks come back through the
 * base class to StartRow, and the base class asks MayRepeat about further repetitions.
 */
#include "game/activity/CHtmlJob.h"

#include <algorithm>
#include <cstdio>

#include "foundation/core/ProgramMessages.h"
#include "foundation/data/CTableCSV.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/OpenWindowSet.h"

namespace {

// Work types in the order of the page's rows.
constexpr int kTypeOrder[] = {2, 1, 3, 4, 5};

const ActivityListPage kJobPage{"job", "st_working", "IDS_TIP_STOPWORK", true};

}  // namespace

CHtmlJob::CHtmlJob(GameShell& shell, ActivityHost& host)
    : ActivityWindowT("CHtmlJob", shell, host, activity::kWork, true, kJobPage)
{
}

void CHtmlJob::LoadJobs()
{
    // The table is read once; as long as it has given no rows, the next page tries again.
    if (!jobs_.empty())
        return;
    const int unit = shell_.GameClient().TimeUnitMinutes();
    ForEachTableRow<7, 3>("job.txt", "work_id work_type require_level power emotion finish_time level_up_exp",
                          "name intro work_icon", [&](const int* n, const std::string* text) {
                              // The numbers and texts arrive in the order of the column names
                              // above. The duration is converted to minutes here: 3 units of 10
                              // minutes become 30.
                              jobs_[n[0]] =
                                  JobInfo{n[0], n[1], n[2], n[3], n[4], n[5] * unit, n[6], text[0], text[1], text[2]};
                          });
    // A repeated id keeps its last row, once.
    for (auto& [id, job] : jobs_)
        byType_[job.type].push_back(&job);
    // byType_ points into jobs_, which works because a std::map does not move its elements;
    // erasing a job would leave a dangling pointer. Rows were added in id order, and the stable
    // sort keeps that order for jobs with equal experience.
    for (auto& [type, list] : byType_)
        std::stable_sort(list.begin(), list.end(),
                         [](const JobInfo* a, const JobInfo* b) { return a->levelUpExp < b->levelUpExp; });
}

void CHtmlJob::EditPage(std::string& text)
{
    LoadJobs();
    // The five values go to workExp_[0] to workExp_[4], so work type t is found at index t - 1.
    // Without a selected role the previous values stay, which are zeros at first.
    if (const RoleRecord* role = shell_.GameClient().SelectedRole())
        std::copy(role->values + 40, role->values + 45, workExp_);
    ListValues values;
    for (int type : kTypeOrder) {
        auto it = byType_.find(type);
        if (it == byType_.end() || it->second.empty())
            continue;
        const std::vector<JobInfo*>& list = it->second;
        const int exp = workExp_[type - 1];
        // The best job the experience has reached; a pet below every job gets the first.
        auto above = std::find_if(list.begin(), list.end(), [&](const JobInfo* j) { return j->levelUpExp > exp; });
        // The list is sorted by rising experience, so the job before the first one that asks for
        // more is the best reached. With thresholds 0, 100 and 300, an experience of 150 gives the
        // job at 100, and exactly 300 gives the last one.
        const JobInfo& job = above == list.begin() ? *list.front() : **(above - 1);
        const std::string n = std::to_string(job.id);
        values.push_back(
            {job.id,
             {"item_" + n, job.name, std::to_string(job.requiredLevel), std::to_string(job.emotion),
              std::to_string(job.power), job.icon, "lfLevel" + n, "jia_" + n, "jian_" + n, "cnt_" + n, n}});
    }
    FillListPage(text, "$id; $name; $level; $emo; $power; $icon; $lfLevel; $jia; $jian; $counter; $cmd;", values, true);
}

void CHtmlJob::OnPageMade()
{
    // The panel opens on the first row's job, or on none when the page has no rows.
    ShowListPage(rows_.empty() ? nullptr : &jobs_[rows_.begin()->first]);
}

void CHtmlJob::OnRowsBound()
{
    // Each row's bar: the experience of its work type against the most the type asks for.
    for (auto& [id, row] : rows_) {
        // A row whose template has no progress element is skipped.
        HELEMENT bar = row.elements[ListRow::kProgress];
        if (!bar)
            continue;
        const std::vector<JobInfo*>& list = byType_[jobs_[id].type];
        htmlayout::dom::element e(bar);
        char text[16];
        // The list is sorted, so its last job holds the highest threshold of the type.
        std::snprintf(text, sizeof text, "%i", list.back()->levelUpExp);
        std::u16string wide(text, text + std::char_traits<char>::length(text));
        // The cast works because wchar_t is 16 bits wide on Windows, like char16_t.
        e.set_attribute("maxvalue", reinterpret_cast<const wchar_t*>(wide.c_str()));
        std::snprintf(text, sizeof text, "%i", workExp_[jobs_[id].type - 1]);
        wide.assign(text, text + std::char_traits<char>::length(text));
        e.set_attribute("value", reinterpret_cast<const wchar_t*>(wide.c_str()));
        e.update();
    }
}

void CHtmlJob::ShowJobInfo(int jobId)
{
    auto it = jobs_.find(jobId);
    if (it != jobs_.end())
        ShowListInfo(it->second);
}

void CHtmlJob::OnHtmlCommand(const std::string& id)
{
    OnListPageCommand(id);
}

void CHtmlJob::StartRow(int jobId)
{
    auto it = jobs_.find(jobId);
    if (it == jobs_.end())
        return;
    // The pet's state is checked before its figures, so a busy pet is turned away without looking
    // at the job's needs.
    if (!FreeToStart(kind_.busyStates, "宠物已经在工作了哦！", "st_idle st_idle2",
                     "宠物正在做其他事，先忙完再来工作吧！"))
        return;
    const JobInfo& job = it->second;
    const int repetitions = ReadRepetitions(rows_, jobId);
    if (MeetsNeeds(ReadPetFigures(host_.OwnPet()), job.requiredLevel, job.power, job.emotion))
        BeginSeries(job, repetitions);
}

bool CHtmlJob::MayRepeat(const JobInfo& job, const PetFigures& pet)
{
    // The required level is not compared here, unlike in StartRow. Equal values are enough: a
    // stamina of 20 allows a job that asks for 20.
    return pet.stamina >= job.power && pet.mood >= job.emotion;
}

void CHtmlJob::OnActivityTick()
{
    RefreshListProgress();
    // Work goes on while the window is closed, so there may be no page to redraw.
    if (HELEMENT root = PageRoot(Page()))
        htmlayout::dom::element(root).update();
}
