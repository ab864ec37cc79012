/*
 * Runs a window with two tabs, one listing skills to learn and one listing learned skills to
 * train, both drawn into a single child window. The skill table is loaded before the page is made,
 * and each list is built by filling a row template cut from the tab's page text. Drawing a tab
 * rebuilds learned_ from the selected role with that tab's own filter, and the click handlers test
 * against this copy. A learning click ends in one request whose reply redraws the list, while a
 * training click hands over to the series of the base class.
 */
#include "game/activity/CHtmlPkSchool.h"

#include "foundation/data/CTableCSV.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/RowTemplate.h"
#include "net/ProtocolIds.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/PageElementNotify.h"

namespace {

// Ids of the default fight action and giving up, and of a block kept for the server.
bool NeverTrained(int id)
{
    return id >= 999001 && id <= 999999;
}
bool NeverLearned(int id)
{
    return NeverTrained(id) || (id >= 994001 && id <= 994999);
}

// The training tab's list; its panels are its own.
const ActivityListPage kTrainPage{"skill", "st_training", "练功时最忌讳开小差，您确定要离开吗？", false};

}  // namespace

const std::string& SkillInfo::IconFor(int proficiency) const
{
    // Neither end is checked: a negative value takes the first icon and one above 100 the third.
    return proficiency <= 50 ? icons[0] : (proficiency < 100 ? icons[1] : icons[2]);
}

CHtmlPkSchool::CHtmlPkSchool(GameShell& shell, ActivityHost& host)
    : ActivityWindowT("CHtmlPkSchool", shell, host, activity::kTraining, false, kTrainPage)
{
}

CHtmlPkSchool::~CHtmlPkSchool()
{
    // After OnFinalMessage child_ is already null, so this serves an object deleted without it.
    // IsWindow is needed because a child window is destroyed along with its parent, which leaves a
    // stale handle here.
    if (child_ && child_->m_hWnd && ::IsWindow(child_->m_hWnd))
        ::DestroyWindow(child_->m_hWnd);
}

void CHtmlPkSchool::OnFinalMessage(HWND window)
{
    Base::OnFinalMessage(window);
    // The rows hold elements of the child page, so they are dropped before that window goes. The
    // skill table and the tabs' page texts stay for the next opening.
    rows_.clear();
    if (child_ && child_->m_hWnd && ::IsWindow(child_->m_hWnd))
        ::DestroyWindow(child_->m_hWnd);
    child_.reset();
}

void CHtmlPkSchool::LoadSkills()
{
    // A filled table is never read or extended again, so pointers from FindSkill stay valid as
    // long as the object. An empty one is tried again at the next opening.
    if (!skills_.empty())
        return;
    ForEachTableRow<9, 5>(
        "spell.txt",
        "skill_id require_level copper req_skillid req_level training_time training_copper decrease_hp emotion",
        "name skill_icon1 skill_icon2 skill_icon3 description", [&](const int* n, const std::string* text) {
            // The values fill SkillInfo in member order, so the column names above, these indexes
            // and the struct have to change together.
            skills_.push_back(SkillInfo{
                n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], text[0], {text[1], text[2], text[3]}, text[4]});
        });
}

const SkillInfo* CHtmlPkSchool::FindSkill(int id) const
{
    // Of two rows with the same id the first one wins.
    for (const SkillInfo& skill : skills_) {
        if (skill.id == id)
            return &skill;
    }
    return nullptr;
}

void CHtmlPkSchool::RebuildLearned(bool all)
{
    // Without a selected role the map stays empty, and of two records with the same skill id the
    // later one wins.
    learned_.clear();
    const RoleRecord* role = shell_.GameClient().SelectedRole();
    if (!role)
        return;
    for (const SkillRecord& record : role->skills) {
        if (all || !NeverLearned(record.skillValue))
            learned_[record.skillId] = record;
    }
}

void CHtmlPkSchool::EditPage(std::string&)
{
    // With -1 a learning reply, a tick or a list click finds no tab to act on, until OnPageMade
    // selects one.
    tab_ = -1;
    LoadSkills();
}

void CHtmlPkSchool::OnPageMade()
{
    HWND page = Page();
    if (page) {
        child_ = std::make_unique<ChildPage>(this);
        RECT none{0, 0, 0, 0};
        // The child starts empty and hidden, and PlaceChild sizes and shows it later. After a
        // failed creation Child() gives null, which the list methods test before they touch
        // child_.
        if (!child_->Create(page, none, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0))
            child_.reset();
    }
    HELEMENT tab = FindById(PageRoot(page), "p0");
    if (tab && child_) {
        // SelectTab fills the list but does not touch the tab elements, so the first tab is marked
        // as current here.
        htmlayout::dom::element(tab).set_state(STATE_CURRENT | STATE_EXPANDED);
        SelectTab(0);
    }
    CenterOnOwner(m_hWnd);
}

void CHtmlPkSchool::PlaceChild()
{
    if (!Child())
        return;
    // The place comes from the child's own skin, which is why SelectTab calls this after the list
    // is loaded. If the background is incomplete the child keeps its rectangle and is still shown.
    const SkinPart& area = child_->Skin().background;
    if (area.IsComplete())
        ::SetWindowPos(child_->m_hWnd, nullptr, area.x, area.y, area.width, area.height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(child_->m_hWnd, SW_SHOWNOACTIVATE);
}

void CHtmlPkSchool::SelectTab(int tab)
{
    // Every value but 0 draws the training list, yet clicks and ticks on that list are handled for
    // 1 alone, so callers must pass 0 or 1.
    tab_ = tab;
    if (tab == 0)
        ShowLearnList();
    else
        ShowTrainList();
    PlaceChild();
}

void CHtmlPkSchool::ShowLearnList()
{
    RebuildLearned(false);
    if (tabPages_[0].empty())
        tabPages_[0] = ReadEntryText("ui.zip", "pkschool01.htm");
    // A copy is filled, because replacing the item block would destroy the row template in the
    // cached text.
    std::string page = tabPages_[0];
    if (page.empty() || !Child())
        return;
    RowTemplate row;
    // Fill takes its values in the order of these names, so both lists have to be changed
    // together.
    row.FindPlaceholders(TagBlockInner(page, "<item>", "</item>"),
                         "$name; $PreSkillLevel; $level; $intro; $cost; $icon; $cmd; $PreSkill;");
    std::string rowsText;
    for (const SkillInfo& skill : skills_) {
        if (learned_.count(skill.id) || NeverLearned(skill.id))
            continue;
        // The text "0" stands for no prerequisite, and also for one whose id is not in the table.
        const SkillInfo* before = skill.requiredSkill > 0 ? FindSkill(skill.requiredSkill) : nullptr;
        const std::string prerequisite = before ? before->name : std::string("0");
        std::string text = row.Fill(
            {skill.name, std::to_string(skill.requiredProficiency), std::to_string(skill.requiredLevel),
             skill.description, std::to_string(skill.copper), skill.icons[0], std::to_string(skill.id), prerequisite});
        // The page may name the prerequisite more than once (its text and a marker for the style).
        ReplaceEvery(text, "$PreSkill;", prerequisite);
        rowsText += text;
    }
    ReplaceTagBlock(page, "<item>", "</item>", rowsText);
    // This list has no rows of its own, and those of the training tab point into the page that is
    // replaced next.
    rows_.clear();
    child_->LoadHtml(page);
    if (HELEMENT root = PageRoot(Child()))
        htmlayout::dom::element(root).update(true);
}

void CHtmlPkSchool::ShowTrainList()
{
    // The records come unfiltered and the loop below leaves out only the ids of NeverTrained: a
    // learned 994001 that the table knows is listed, a learned 999001 is not.
    RebuildLearned(true);
    if (tabPages_[1].empty())
        tabPages_[1] = ReadEntryText("ui.zip", "pkschool02.htm");
    std::string page = tabPages_[1];
    if (page.empty() || !Child())
        return;
    RowTemplate row;
    row.FindPlaceholders(TagBlockInner(page, "<item>", "</item>"),
                         "$name; $intro; $power; $cost; $dur; $emo; $cmd; $counter; $jia; $jian; $icon;");
    const int unit = shell_.GameClient().TimeUnitMinutes();
    std::string rowsText;
    rows_.clear();
    for (const auto& [id, record] : learned_) {
        const SkillInfo* skill = FindSkill(id);
        if (!skill || NeverTrained(id))
            continue;
        const std::string n = std::to_string(id);
        rows_[id] = ListRow::ForId(id, false);
        // The element ids end in the skill id, such as cnt_12, jia_12 and jian_12 for skill 12,
        // which keeps them distinct within the page. The duration is turned into minutes: 3 units
        // of 5 minutes show as 15.
        rowsText += row.Fill({skill->name, skill->description, std::to_string(skill->staminaNeed),
                              std::to_string(skill->trainingCopper), std::to_string(skill->trainingTime * unit),
                              std::to_string(skill->moodNeed), n, "cnt_" + n, "jia_" + n, "jian_" + n,
                              skill->IconFor(record.skillStrength)});
    }
    ReplaceTagBlock(page, "<item>", "</item>", rowsText);
    if (!child_->LoadHtml(page))
        return;
    HELEMENT root = PageRoot(Child());
    // Binding has to wait for the load, since the elements exist only in the page just made.
    for (auto& [id, row] : rows_)
        row.Bind(root);
    // The pet may already be training when the tab is drawn, so the board and the rows follow its
    // state: the board is shown and every row disabled while it trains.
    const bool training = PetInState(shell_, "st_training");
    ShowElement(FindById(root, "msgBoard"), training);
    for (const auto& [id, row] : rows_)
        row.Enable(!training);
    if (training)
        RefreshProgress();
    if (root)
        htmlayout::dom::element(root).update(true);
}

void CHtmlPkSchool::RefreshProgress()
{
    HELEMENT root = PageRoot(Child());
    if (!root)
        return;
    // Without a current skill the name is blanked, so no earlier one stays on the board.
    SetElementText(FindById(root, "skillName"), current_ ? current_->name : std::string());
    SetElementText(FindById(root, "skillDur"), TimeLeftText());
    SetElementText(FindById(root, "skillCount"), std::to_string(repetitions_));
    if (HELEMENT board = FindById(root, "msgBoard"))
        htmlayout::dom::element(board).update();
}

LRESULT CHtmlPkSchool::OnPageElement(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (!notify)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    // Notifications of both pages arrive here, and the host window tells them apart. An element
    // named p0 inside the child page therefore does not switch tabs.
    const bool fromChild = Child() && notify->host == Child();
    if (wParam == 1 && !fromChild) {
        if (lstrcmpiA(id.c_str(), "p0") == 0)
            SelectTab(0);
        else if (lstrcmpiA(id.c_str(), "p1") == 0)
            SelectTab(1);
    } else if (wParam == kElementClick && fromChild) {
        OnListCommand(id);
    }
    return 0;
}

void CHtmlPkSchool::OnListCommand(const std::string& id)
{
    if (tab_ == 0) {
        // The learning page's $cmd; was filled with the bare skill id, so the number in the
        // element id is the skill. On the other tab the base class reads the id, and TrainClick is
        // reached through StartRow.
        LearnClick(ElementNumber(id));
        return;
    }
    if (tab_ == 1)
        OnListPageCommand(id);
}

void CHtmlPkSchool::LearnClick(int skillId)
{
    if (skillId <= 0)
        return;
    if (learned_.count(skillId)) {
        Box("这个技能宠物已经学习过了哦！");
        return;
    }
    const SkillInfo* skill = FindSkill(skillId);
    if (!skill)
        return;
    // Level, copper and prerequisite are tested in this order, and only the first failure is
    // reported.
    const PetFigures pet = ReadPetFigures(host_.OwnPet());
    if (pet.level < skill->requiredLevel) {
        Box("你的宠物等级太低了……");
        return;
    }
    if (!Affords(skill->copper)) {
        Box("……你看上去似乎穷了点。");
        return;
    }
    if (skill->requiredSkill > 0) {
        auto before = learned_.find(skill->requiredSkill);
        if (before == learned_.end()) {
            Box("必须先学习前置技能才能学习这个技能哦！。");
            return;
        }
        // The requirement is a minimum: where 50 is asked for, 49 is refused and 50 passes.
        if (before->second.skillStrength < skill->requiredProficiency) {
            Box("前一个技能练的还不够熟练，宠物多练练再来吧！。");
            return;
        }
    }
    // Nothing is marked as learned here. The list changes when OnProtocol gets a successful reply
    // and rebuilds it from the role's records.
    shell_.GameClient().LearnSkill(skillId);
}

void CHtmlPkSchool::TrainClick(int skillId)
{
    if (skillId <= 0)
        return;
    if (!FreeToStart("st_training", "宠物已经在练习了哦！", "st_idle st_idle2", "请空闲的时候再来练习吧！"))
        return;
    if (!learned_.count(skillId)) {
        Box("请先学会这个技能再来练习吧！。");
        return;
    }
    const SkillInfo* skill = FindSkill(skillId);
    if (!skill)
        return;
    const int repetitions = ReadRepetitions(rows_, skillId);
    const PetFigures pet = ReadPetFigures(host_.OwnPet());
    // The three needs are minimums, so a pet with exactly the needed stamina may train. MayRepeat
    // applies the same limits and has to be kept in step.
    if (pet.stamina < skill->staminaNeed) {
        Box("你的宠物已经很累了，去给TA吃点补品吧。");
        return;
    }
    if (!Affords(skill->trainingCopper)) {
        Box("……你看上去似乎穷了点。");
        return;
    }
    if (pet.mood < skill->moodNeed) {
        Box("你的宠物看上去似乎很不开心，请好好照顾TA再试试看。");
        return;
    }
    BeginSeries(*skill, repetitions);
}

bool CHtmlPkSchool::OnProtocol(int replyId, int result)
{
    if (replyId == kRepLearnSkill) {
        if (result != 0)
            shell_.ShowResultCode(OpenWindow(), result);
        else if (IsOpen() && tab_ == 0)
            ShowLearnList();
        return true;
    }
    return OnActivityReply(replyId, result);
}

bool CHtmlPkSchool::MayRepeat(const SkillInfo& skill, const PetFigures& pet)
{
    return pet.stamina >= skill.staminaNeed && pet.mood >= skill.moodNeed && Affords(skill.trainingCopper);
}

std::vector<int> CHtmlPkSchool::StartValues(const SkillInfo& skill)
{
    auto learned = learned_.find(skill.id);
    // The proficiency is the one learned_ held when a tab was last drawn, or 0 for a skill missing
    // there.
    return {skill.id, learned == learned_.end() ? 0 : learned->second.skillStrength};
}

void CHtmlPkSchool::OnActivityTick()
{
    if (tab_ == 1)
        RefreshProgress();
}
