/*
 * Offers the pet one job per work type and checks whether it may start the one clicked. Each time
 * the window is created, the job table is loaded if it is not yet there, the role's experience is
 * copied, and the page text is built from both; only after the base has made the page are its rows
 * and bars bound. byType_ holds pointers into jobs_, so entries of jobs_ must stay in place once
 * it is filled. A click runs through OnHtmlCommand to StartJob, which passes an allowed job on to
 * BeginSeries.
 */
#include "game/CHtmlJob.h"

#include <algorithm>
#include <cstdio>

#include "foundation/core/ProgramMessages.h"
#include "foundation/data/CTableCSV.h"
#include "game/CenterOnOwner.h"
#include "game/GameWindowSupport.h"
#include "game/RowTemplate.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/OpenWindowSet.h"

namespace {

// Work types in the order of the page's rows.
constexpr int kTypeOrder[] = {2, 1, 3, 4, 5};

}  // namespace

CHtmlJob::CHtmlJob(GameShell& shell, ActivityHost& host)
    : ActivityWindowT("CHtmlJob", shell, host, activity::kWork, true)
{
}

// One string can name several states, separated by spaces, as StartJob does with its two idle
// states.
bool CHtmlJob::InState(const char* names) const
{
    return PetInState(shell_, names);
}

// Loads once for the life of the object. A table that could not be read leaves jobs_ empty, so the
// next window tries again.
void CHtmlJob::LoadJobs()
{
    if (!jobs_.empty())
        return;
    CTableCSV table;
    if (!LoadGameTable(table, "job.txt"))
        return;
    const int unit = shell_.GameClient().TimeUnitMinutes();
    for (unsigned row = 1; row < table.GetRowCount(); ++row) {
        const int id = table.GetInt(row, "work_id", 0);
        JobInfo& job = jobs_[id];
        // A repeated id meets the entry of an earlier row here; the reset keeps nothing of it.
        job = JobInfo{};
        int numbers[7] = {};
        // The order of the column names fixes the indexes used below: numbers[5] is finish_time,
        // and so on.
        table.GetInts(row, numbers, "work_id work_type require_level power emotion finish_time level_up_exp");
        std::string texts[3];
        table.GetStrings(row, texts, "name intro work_icon");
        job.id = numbers[0];
        job.type = numbers[1];
        job.requiredLevel = numbers[2];
        job.power = numbers[3];
        job.emotion = numbers[4];
        // A finish_time of 3 with a time unit of 10 minutes gives 30.
        job.duration = numbers[5] * unit;
        job.levelUpExp = numbers[6];
        job.name = texts[0];
        job.intro = texts[1];
        job.icon = texts[2];
    }
    // A repeated id keeps its last row, once.
    for (auto& [id, job] : jobs_)
        byType_[job.type].push_back(&job);
    // BuildPage relies on the ascending order. Jobs with equal levelUpExp keep the order of their
    // ids, because the lists were filled from the map.
    for (auto& [type, list] : byType_)
        std::stable_sort(list.begin(), list.end(),
                         [](const JobInfo* a, const JobInfo* b) { return a->levelUpExp < b->levelUpExp; });
}

// Puts the page together as text, before there is a window, and fills rows_ with the jobs offered;
// OnCreate binds those rows to the real elements afterwards.
std::string CHtmlJob::BuildPage()
{
    if (pageText_.empty())
        pageText_ = ReadEntryText("ui.zip", GetPageName().c_str());
    RowTemplate row;
    row.FindPlaceholders(TagBlockInner(pageText_, "<item>", "</item>"),
                         "$id; $name; $level; $emo; $power; $icon; $lfLevel; $jia; $jian; $counter; $cmd;");
    rows_.clear();
    std::string rowsText;
    for (int type : kTypeOrder) {
        // Looked up with find, since the index operator would add an empty list for a type without
        // jobs. Such a type simply gets no row.
        auto it = byType_.find(type);
        if (it == byType_.end() || it->second.empty())
            continue;
        const std::vector<JobInfo*>& list = it->second;
        // The types 1 to 5 use the indexes 0 to 4: type 3 reads workExp_[2].
        const int exp = workExp_[type - 1];
        // The best job the experience has reached; a pet below every job gets the first.
        auto above = std::find_if(list.begin(), list.end(), [&](const JobInfo* j) { return j->levelUpExp > exp; });
        // With thresholds 0, 100 and 300 and an experience of 150, the search stops at 300 and the
        // job before it, 100, is taken. At 300 or more nothing lies above and the last job is
        // taken.
        const JobInfo& job = above == list.begin() ? *list.front() : **(above - 1);
        // The job id becomes part of the row's element names, "item_12" for job 12, so that a
        // click or a lookup can lead back to the job.
        const std::string n = std::to_string(job.id);
        rows_[job.id] = ListRow::ForId(job.id, true);
        rowsText +=
            row.Fill({"item_" + n, job.name, std::to_string(job.requiredLevel), std::to_string(job.emotion),
                      std::to_string(job.power), job.icon, "lfLevel" + n, "jia_" + n, "jian_" + n, "cnt_" + n, n});
    }
    // The replacement is done on a copy: pageText_ must keep its item block as the template for
    // the next window.
    std::string page = pageText_;
    ReplaceTagBlock(page, "<item>", "</item>", rowsText);
    return page;
}

LRESULT CHtmlJob::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    LoadJobs();
    // Without a selected role the values held so far stay in use.
    if (const RoleRecord* role = shell_.GameClient().SelectedRole())
        std::copy(role->values + 40, role->values + 45, workExp_);
    const std::string page = BuildPage();
    const LRESULT result = Base::OnCreate(&page);
    HELEMENT root = PageRoot(Page());
    for (auto& [id, row] : rows_) {
        row.Bind(root);
        if (HELEMENT bar = row.elements[ListRow::kProgress]) {
            // The bar runs up to the highest threshold of the job's type, not to the next job. The
            // ids in rows_ all come from jobs_, so the index operators add nothing here.
            const std::vector<JobInfo*>& list = byType_[jobs_[id].type];
            htmlayout::dom::element e(bar);
            // Large enough for a 32-bit number: at most 11 characters with the sign, and the
            // closing zero.
            char text[16];
            std::snprintf(text, sizeof text, "%i", list.back()->levelUpExp);
            std::u16string wide(text, text + std::char_traits<char>::length(text));
            e.set_attribute("maxvalue", reinterpret_cast<const wchar_t*>(wide.c_str()));
            std::snprintf(text, sizeof text, "%i", workExp_[jobs_[id].type - 1]);
            wide.assign(text, text + std::char_traits<char>::length(text));
            e.set_attribute("value", reinterpret_cast<const wchar_t*>(wide.c_str()));
            e.update();
        }
    }
    HELEMENT info = FindById(root, "jobInfo");
    HELEMENT progress = FindById(root, "jobProgress");
    // A window opened while the pet works shows the running job, with its rows locked; otherwise
    // it shows the description of a job that can be picked.
    if (InState("st_working")) {
        ShowElement(info, false);
        ShowElement(progress, true);
        for (const auto& [id, row] : rows_)
            row.Enable(false);
        RefreshProgress();
    } else {
        ShowElement(info, true);
        ShowElement(progress, false);
        if (!rows_.empty()) {
            // The map is ordered by id, so this is the lowest job id on offer and not necessarily
            // the top row of the page.
            const int first = rows_.begin()->first;
            if (HELEMENT item = FindById(root, "item_" + std::to_string(first)))
                htmlayout::dom::element(item).set_state(STATE_CURRENT | STATE_EXPANDED);
            ShowJobInfo(first);
        }
        for (const auto& [id, row] : rows_)
            row.Enable(true);
    }
    if (root)
        htmlayout::dom::element(root).update(true);
    CenterOnOwner(m_hWnd);
    return result;
}

void CHtmlJob::ShowJobInfo(int jobId)
{
    auto it = jobs_.find(jobId);
    if (it == jobs_.end())
        return;
    HELEMENT root = PageRoot(Page());
    SetElementText(FindById(root, "jobIntro1"), it->second.intro);
    SetElementText(FindById(root, "jobTime"), std::to_string(it->second.duration));
    if (HELEMENT info = FindById(root, "jobInfo"))
        htmlayout::dom::element(info).update();
}

// Also runs without a page, where it does nothing. With no current job the description is emptied.
void CHtmlJob::RefreshProgress()
{
    HELEMENT root = PageRoot(Page());
    if (!root)
        return;
    SetElementText(FindById(root, "jobIntro2"), current_ ? current_->intro : std::string());
    SetElementText(FindById(root, "jobTimeRemained"), TimeLeftText());
    if (HELEMENT progress = FindById(root, "jobProgress"))
        htmlayout::dom::element(progress).update();
}

// The counter buttons are tried before StartJob, because their ids carry the job's number as well
// and would otherwise start the job.
void CHtmlJob::OnHtmlCommand(const std::string& id)
{
    if (lstrcmpiA(id.c_str(), "stop") == 0) {
        StopSeries(host_.TipText("IDS_TIP_STOPWORK"));
        return;
    }
    if (StepRepetitionCounter(rows_, id))
        return;
    StartJob(ElementNumber(id));
}

// An id without a job is dropped silently, which also covers clicks on other elements. The pet's
// state is checked before its figures, so the first obstacle found is the only one told. Figures
// equal to the need are enough: level 5 may take a job that requires 5.
void CHtmlJob::StartJob(int jobId)
{
    auto it = jobs_.find(jobId);
    if (it == jobs_.end())
        return;
    if (InState(kind_.busyStates)) {
        Box("宠物已经在工作了哦！");
        return;
    }
    if (!InState("st_idle st_idle2")) {
        Box("宠物正在做其他事，先忙完再来工作吧！");
        return;
    }
    const JobInfo& job = it->second;
    const int repetitions = ReadRepetitions(rows_, jobId);
    const PetFigures pet = ReadPetFigures(host_.OwnPet());
    if (pet.level < job.requiredLevel) {
        Box("你的宠物等级太低了……");
        return;
    }
    if (pet.stamina < job.power) {
        Box("你的宠物已经很累了，去给TA吃点补品吧。");
        return;
    }
    if (pet.mood < job.emotion) {
        Box("你的宠物看上去似乎很不开心，请好好照顾TA再试试看。");
        return;
    }
    BeginSeries(job, repetitions);
}

// The needs for a further repetition: stamina and mood are compared again, the level only at the
// start.
bool CHtmlJob::MayRepeat(const JobInfo& job, const PetFigures& pet)
{
    return pet.stamina >= job.power && pet.mood >= job.emotion;
}

void CHtmlJob::OnActivityTick()
{
    RefreshProgress();
    if (HELEMENT root = PageRoot(Page()))
        htmlayout::dom::element(root).update();
}
