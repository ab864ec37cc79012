/*
 * Shows one pet's record in a window with four tabs: state, equipment, skills and owner profile.
 * Creation registers a callback with the IM session and requests the record; its arrival posts a
 * refresh that loads the current tab again. ShowTab is the common path: it prepares the page text,
 * loads it into the tab control and then fills in values from infoRequest_->record. For the own
 * pet, the state tab also takes clicks on the attribute panel, and the server's reply to a save
 * brings the record and panel up to date.
 */
#include "game/pet/CHtmlAttrib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "foundation/core/TextConv.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/IniSection.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/PaperDollHost.h"
#include "game/kit/RowTemplate.h"
#include "game/kit/TableText.h"
#include "game/pet/PetInfoHost.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "petrec/PetRules.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageHelpers.h"
#include "ui/PetPreview.h"
#include "ui/PetStatusTexts.h"
#include "ui/TravelOptions.h"
#include "ui/WindowClassTable.h"
#include "userdata/ProfileCache.h"

namespace dom = htmlayout::dom;

namespace {

constexpr int kTabActivated = 1;
constexpr int kEquipmentSlots = 16;
// Indexed by tab number; the same number follows "p" in the id of the tab's button.
const char* const kTabPages[] = {"PetInfo01.htm", "PetInfo02.htm", "PetInfo03.htm", "PetInfo04.htm"};
// The life skills listed on the skills tab, in order (type 2 is not shown).
const int kListedLifeSkills[] = {1, 3, 4, 5};

std::string Num(int value)
{
    return std::to_string(value);
}

}  // namespace

// Needs three parts separated by "-", in the order year, month, day; anything else gives 0. For
// "1990-5-20" the age is 33 on 2024-5-19 and 34 a day later.
int OwnerAge(const std::string& birth, int year, int month, int day)
{
    if (birth.empty())
        return 0;
    std::vector<std::string> parts;
    if (SplitByDelimiters(parts, birth, "-") != 3)
        return 0;
    const int birthYear = std::atoi(parts[0].c_str());
    // Month times 256 plus day orders dates within a year, as a day never reaches 256: May 20 is
    // 1300 and May 19 is 1299.
    const int birthKey = std::atoi(parts[1].c_str()) * 256 + std::atoi(parts[2].c_str());
    // The birthday itself completes the year.
    return year - birthYear - (birthKey > month * 256 + day ? 1 : 0);
}

// The pairs stay in a list because position matters: ShowTab takes the entry at index 6 of
// "[attr]" as the name of attribute 6.
std::vector<std::pair<std::string, std::string>> LoadUiSection(const std::string& text, const char* section)
{
    std::vector<std::pair<std::string, std::string>> list;
    if (!text.empty())
        ReadIniSectionList(text, section, list, 0, ';');
    return list;
}

std::string MoodText(const std::string& uiText, int figure)
{
    const std::map<int, std::string> moods = ReadMoodTable(uiText);
    // An empty result with a filled table is replaced by the entry with the highest key; with an
    // empty table the text stays empty.
    const std::string text = MoodForPower(moods, figure);
    // Above every threshold the pet is as happy as the table can say.
    return text.empty() && !moods.empty() ? moods.rbegin()->second : text;
}

// Only posts a message, so the tab is rebuilt later from the window's queue and not inside the
// session's callback.
void CHtmlAttrib::MyCallback::OnPetInfo()
{
    if (window_.m_hWnd)
        ::PostMessageA(window_.m_hWnd, kHtmlRefreshMessage, 0, 0);
}

CHtmlAttrib::CHtmlAttrib(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, int userId)
    : Base(FindWindowClass("CHtmlAttrib")->page), shell_(shell), tables_(tables), dolls_(dolls), viewedUserId_(userId)
{
    infoRequest_ = std::make_unique<MyCallback>(*this);
    // The first tab is filled before an answer may have come, so it must find a cleared record.
    infoRequest_->record.Clear();
}

// The session is given a plain pointer to infoRequest_, so it has to be removed there before the
// member is freed.
CHtmlAttrib::~CHtmlAttrib()
{
    if (GameImHost* im = shell_.ImSession())
        im->RemoveInfoCallback(infoRequest_.get());
}

CHtmlAttrib* CHtmlAttrib::Open(GameShell& shell, PetInfoHost* tables, PaperDollHost* dolls, HWND parent, int userId)
{
    return CreateOpenWindow(new CHtmlAttrib(shell, tables, dolls, userId), parent);
}

// False without a session or while the session's own jid is empty. This decides whether the point
// buttons, fight skills and money are available.
bool CHtmlAttrib::IsOwnPet() const
{
    GameImHost* im = shell_.ImSession();
    return im && !im->GetMyInfo()->jid.empty() && UserIdOfJid(im->GetMyInfo()->jid) == viewedUserId_;
}

bool CHtmlAttrib::Fighting() const
{
    GameImHost* im = shell_.ImSession();
    return im && im->IsInState("st_pking");
}

LRESULT CHtmlAttrib::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // No tab is loaded yet; OnPetInfoArrived skips its refresh while this is negative.
    currentTab_ = -1;
    const LRESULT result = Base::OnCreate(nullptr);
    if (GameImHost* im = shell_.ImSession()) {
        // Registered before the request goes out, so that the answer finds its callback.
        im->AddInfoCallback(infoRequest_.get());
        im->RequestPetInfo(*infoRequest_, viewedUserId_);
    } else {
        infoRequest_->requestedId = viewedUserId_;
    }
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (page) {
        if (dolls_)
            doll_ = std::make_unique<CPaperDoll>(dolls_);
        tabControl_ = std::make_unique<TabControl>(this);
        // Created without a size and not visible; LoadTabPage places and shows it once the page's
        // skin is known.
        RECT none{0, 0, 0, 0};
        if (!tabControl_->Create(page, none, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0))
            tabControl_.reset();
    }
    if (HELEMENT first = PageElementById(page, "p0")) {
        dom::element(first).set_state(STATE_CURRENT | STATE_EXPANDED, 0, false);
        ShowTab(0);
    }
    CenterOnOwner(m_hWnd);
    return result;
}

LRESULT CHtmlAttrib::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Leaves the message to further handling; this method only makes the preview follow, since
    // that is a window of its own and belongs to tab 1 alone.
    handled = FALSE;
    ShowPreview(wParam != 0 && currentTab_ == 1);
    return 0;
}

// The close is posted, so the window is not torn down while this message is still being handled.
LRESULT CHtmlAttrib::OnFightStarts(UINT, WPARAM, LPARAM, BOOL&)
{
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
}

void CHtmlAttrib::CopyOwnRecord()
{
    GameImHost* im = shell_.ImSession();
    if (!im)
        return;
    // Publishing comes first, as it refreshes the record that the next line copies.
    im->PublishMyInfo();
    infoRequest_->record = *im->GetMyInfo();
}

LRESULT CHtmlAttrib::OnPetInfoArrived(UINT, WPARAM, LPARAM, BOOL&)
{
    // For the own pet the session's record replaces the one that arrived.
    if (IsOwnPet())
        CopyOwnRecord();
    // Loads the page again from its text, which also sets the panel back to the record's values
    // and drops points moved but not saved.
    if (currentTab_ >= 0)
        ShowTab(currentTab_);
    return 0;
}

// Returns true only for the reply to a point allocation. Filling the state tab again also ends the
// disabled state that OnPanelClick set; on another tab nothing is drawn, as ShowTab fills the
// state tab from the fresh record later.
bool CHtmlAttrib::OnProtocol(int replyId, int)
{
    if (replyId != kRepAllocSkillPoint)
        return false;
    // Saved or refused, the own record is what the server now holds.
    CopyOwnRecord();
    if (currentTab_ == 0)
        FillStateTab();
    return true;
}

LRESULT CHtmlAttrib::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (lParam == 0)
        return 0;
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    const std::string id = NotifiedElementId(lParam);
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    // Tab buttons count only when the event comes from the main page, so an element with the same
    // id on a tab's page cannot switch tabs.
    const bool ownPage = notify->host == page;
    if (wParam == kTabActivated && ownPage) {
        for (int tab = 0; tab < 4; ++tab) {
            if (lstrcmpiA(id.c_str(), ("p" + Num(tab)).c_str()) == 0)
                ShowTab(tab);
        }
    } else if (wParam == kElementClick && notify->code == kElementRightClick && ownPage &&
               lstrcmpiA(id.c_str(), "p1") == 0) {
        ShowPreview(false);
    } else if (wParam == kElementClick && currentTab_ == 0 && IsOwnPet()) {
        // Panel clicks come from the tab's page and therefore need no ownPage test; ids the panel
        // does not know have no effect there.
        OnPanelClick(id);
    }
    return 0;
}

BOOL CHtmlAttrib::OnBehaviorEvent(HELEMENT source, HELEMENT, UINT cmd, UINT)
{
    // The slot asks for its tip (the element "info" its attribute "titleid" names).
    if (cmd == POPUP_REQUEST && currentTab_ == 1 && source)
        ShowItemTip(ElementIdOf(source));
    return FALSE;
}

BOOL CHtmlAttrib::PreTranslateMessage(MSG* msg)
{
    // While the tab's page has the focus, the Tab key goes straight to it, and TRUE keeps the base
    // class from handling the key as well.
    HWND tab = TabWindow();
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_TAB && tab &&
        ::GetFocus() == tab) {
        ::SendMessageA(tab, msg->message, VK_TAB, msg->lParam);
        return TRUE;
    }
    return Base::PreTranslateMessage(msg);
}

// Leaves the session first, so that no callback reaches a window being taken down. The tab and
// preview windows are destroyed before the objects behind them; the preview may already be gone,
// hence the IsWindow test.
void CHtmlAttrib::OnFinalMessage(HWND window)
{
    if (GameImHost* im = shell_.ImSession())
        im->RemoveInfoCallback(infoRequest_.get());
    if (TabWindow())
        ::DestroyWindow(TabWindow());
    tabControl_.reset();
    if (preview_ && ::IsWindow(preview_))
        ::DestroyWindow(preview_);
    preview_ = nullptr;
    doll_.reset();
    DeleteOnFinalMessage(window);
}

const std::string& CHtmlAttrib::UiText()
{
    // A flag and not a test for empty text: an entry that cannot be read gives an empty string too
    // and would be read again on each call.
    if (!uiTextRead_) {
        uiText_ = ReadEntryText("config.zip", "ui.txt");
        uiTextRead_ = true;
    }
    return uiText_;
}

void CHtmlAttrib::ShowTab(int tab)
{
    if (tab < 0 || tab > 3 || !tabControl_)
        return;
    // The pages and the texts are read once per window, not on every refresh.
    if (tabTexts_[tab].empty())
        tabTexts_[tab] = ReadEntryText("ui.zip", kTabPages[tab]);
    // Works on a copy, because the stored text must keep its row templates for the next refresh.
    std::string text = tabTexts_[tab];
    if (tab == 0) {
        std::vector<std::string> names;
        for (const auto& entry : LoadUiSection(UiText(), "[attr]"))
            names.push_back(entry.second);
        // Has to come before LoadTabPage: it drops the panel's page, and the Bind in there sets
        // the new one.
        text = panel_.BuildPage(text, names);
    } else if (tab == 2) {
        text = BuildSkillPage(text);
    }
    LoadTabPage(text);
    // Set before the fill methods run and after the load, so event handlers see the number of the
    // page that is really there.
    currentTab_ = tab;
    // The tab's button shows which tab this is, whoever asked for it.
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    for (int n = 0; n < 4; ++n) {
        if (HELEMENT button = PageElementById(page, ("p" + Num(n)).c_str()))
            dom::element(button).set_state(n == tab ? UINT(STATE_CURRENT) : 0u, n == tab ? 0u : UINT(STATE_CURRENT));
    }
    if (tab != 1)
        ShowPreview(false);
    // Values are written by element id, so filling has to wait until the page is loaded.
    switch (tab) {
    case 0: FillStateTab(); break;
    case 1: FillEquipmentTab(); break;
    case 2: FillSkillValues(); break;
    default: FillProfileTab(); break;
    }
    UpdateRootElement(TabWindow());
}

void CHtmlAttrib::LoadTabPage(const std::string& text)
{
    tabControl_->LoadHtml(text);
    panel_.Bind(TabWindow());
    const SkinPart& area = tabControl_->Skin().background;
    // A page whose skin has no complete background keeps the last rectangle. A background at 10,
    // 60 of 300 by 200 gives the rectangle 10, 60, 310, 260.
    RECT wanted = tabRect_;
    if (area.IsComplete())
        wanted = RECT{area.x, area.y, area.x + area.width, area.y + area.height};
    // A refresh of the same tab usually leaves the place as it is; the window is touched only when
    // the rectangle changes or it is still hidden.
    if (!EqualRect(&wanted, &tabRect_) || !::IsWindowVisible(TabWindow())) {
        tabRect_ = wanted;
        ::SetWindowPos(TabWindow(), nullptr, wanted.left, wanted.top, wanted.right - wanted.left,
                       wanted.bottom - wanted.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// Runs for each tab because the name and title elements belong to the tab's own page, which has
// just been loaded. A level 12 pet gets "LV12", then its species and sex texts.
void CHtmlAttrib::FillTitle(HWND page)
{
    const PetInfo& r = infoRequest_->record;
    SetTextById(page, "petnick", r.PetName().c_str());
    std::string typeName, sexText;
    shell_.ModelTexts(r.petType, 0, &typeName, &sexText);
    const std::string title = "LV" + Num(r.level) + " " + typeName + " " + sexText;
    SetTextById(page, "chenghao", title.c_str());
}

void CHtmlAttrib::FillStateTab()
{
    HWND page = TabWindow();
    if (!page)
        return;
    const PetInfo& r = infoRequest_->record;
    FillTitle(page);
    const std::string& status = r.StatusText();
    SetTextById(page, "status", PetStatusLine(status).c_str());
    int needed = 0, span = 0;
    if (tables_)
        tables_->Levels().GetLevelExpSpan(r.experience, needed, span);
    // The share of the level done, out of 100: hundreds of points would match the bar's maximum
    // only for a level 10000 points wide, and overrun it for a wider one.
    SetProgressById(page, "jingyan", ExpPercent(needed, span), 100);
    // Shows what is done, not what is missing: 30 needed of a span of 100 gives "70/100". Without
    // tables both stay 0.
    SetTextById(page, "exparea", (Num(span - needed) + "/" + Num(span)).c_str());
    struct Bar {
        const char* bar;
        const char* text;
        int index;
    };
    // One index serves both arrays: the current value in attributes and its maximum in
    // extraValues.
    static const Bar kBars[] = {{"tili", "texttili", 3},
                                {"wenbao", "textwenbao", 0},
                                {"qingjie", "textqingjie", 1},
                                {"jiankang", "textjiankang", 2}};
    for (const Bar& b : kBars) {
        const int value = r.attributes[b.index], maximum = r.extraValues[b.index];
        SetProgressById(page, b.bar, value, maximum);
        SetTextById(page, b.text, (Num(value) + "/" + Num(maximum)).c_str());
    }
    const bool own = IsOwnPet();
    const RoleRecord* role = own ? shell_.GameClient().SelectedRole() : nullptr;
    // Another user's pet gets 0 points and is not editable, so its panel only shows values. The
    // own pet's buttons open outside a fight, and only with points left.
    panel_.Fill(r.attributes, role ? role->skillPoints : 0, own && !Fighting());
    SetTextById(page, "qingxu", MoodText(UiText(), CalcPetPower(r)).c_str());
}

void CHtmlAttrib::FillEquipmentTab()
{
    HWND page = TabWindow();
    if (!page)
        return;
    FillTitle(page);
    const PetInfo& r = infoRequest_->record;
    PetInfoHost* tables = tables_;
    for (int s = 1; s <= kEquipmentSlots; ++s) {
        // Slot elements are numbered from 1, the record's array from 0: slot 16 reads entry 15. A
        // page without one of the slots is skipped over.
        dom::element slot(PageElementById(page, Num(s).c_str()));
        if (!slot.is_valid())
            continue;
        PetItemTexts item;
        const int itemId = r.equippedItems[s - 1];
        if (itemId != 0 && tables && tables->FindItem(itemId, item)) {
            const std::string markup =
                "<img src=\"" + TablePageText(item.icon) + "\" width=30 height=30 id=\"_icon" + Num(s) + "\"/>";
            SetElementHtmlAnsi(slot, markup.c_str());
            slot.set_attribute("titleid", L"info");
        } else {
            SetElementHtmlAnsi(slot, "");
            // An empty slot, or an item the tables do not know, must lose its tip reference along
            // with its picture.
            slot.remove_attribute("titleid");
        }
    }
    // The turning pet over the page's avatar area, made on the first visit.
    HWND mainPage = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (doll_ && !preview_ && mainPage) {
        preview_ = doll_->CreateOverSkin(*this, mainPage);
    }
    if (doll_ && preview_ && GetPageWindow()) {
        // The model stands where the skin's avatar part places it, as in the other windows.
        const PageSkin& skin = GetPageWindow()->Skin();
        // Set on each fill and not only at creation, so that a refreshed record reaches a preview
        // that already exists.
        doll_->SetPet(r, skin.avatar.x, skin.avatar.y, true);
        // The tab may be filled while the window is hidden; OnShowWindow then shows the preview.
        ShowPreview(IsWindowVisible());
    }
}

void CHtmlAttrib::ShowItemTip(const std::string& id)
{
    char* end = nullptr;
    const long slot = std::strtol(id.c_str(), &end, 10);
    // The whole id must be a number from 1 to 16, which keeps the array index below within 0 to
    // 15.
    if (id.empty() || *end != '\0' || slot < 1 || slot > kEquipmentSlots)
        return;
    const int itemId = infoRequest_->record.equippedItems[slot - 1];
    PetInfoHost* tables = tables_;
    PetItemTexts item;
    if (itemId == 0 || !tables || !tables->FindItem(itemId, item))
        return;
    const std::string markup = "<p>名称:" + TablePageText(item.name) + "</p><p>效果:" + TablePageText(item.effect) +
                               "</p><p>需要等级:" + Num(item.requiredLevel) + "</p>";
    if (HELEMENT info = PageElementById(TabWindow(), "info"))
        SetElementHtmlAnsi(info, markup.c_str());
}

void CHtmlAttrib::ShowPreview(bool show)
{
    ShowPetPreview(preview_, show);
}

// Turns the two row templates into finished rows before the page is loaded. The ids given here,
// "ls_", "lsname_" and "sk_" with a number, are the ones FillSkillValues uses afterwards.
std::string CHtmlAttrib::BuildSkillPage(const std::string& page)
{
    lifeSkills_.Load();
    const PetInfo& r = infoRequest_->record;
    std::string text = page;

    const std::string lifeRow = TagBlockInner(text, "<lifeskill>", "</lifeskill>");
    std::string lifeRows;
    for (int t : kListedLifeSkills) {
        // The row for value 0 is enough here, as only its icon is used; FillSkillValues looks up
        // the row that fits the real value.
        const LifeSkillRow* row = lifeSkills_.Find(t, 0);
        if (!row || lifeRow.empty())
            continue;
        // Types count from 1 and the array from 0, so type 3 reads entry 2.
        const int v = r.secondExtraValues[t - 1];
        std::string one = lifeRow;
        ReplaceFirst(one, "$type;", "ls_" + Num(t));
        // In this template "$name;" becomes an element id; the skill's name is written into that
        // element later. In the fight rows below it is the name itself.
        ReplaceFirst(one, "$name;", "lsname_" + Num(t));
        ReplaceFirst(one, "$icon;", TablePageText(row->icon));
        ReplaceEvery(one, "$lifeskilllevel", LifeSkillLevelName(v));
        ReplaceFirst(one, "$lifeskillexp", Num(v));
        ReplaceFirst(one, "$value", Num(v));
        lifeRows += one;
    }
    // Done even with no rows, so the raw template does not show on the page.
    ReplaceTagBlock(text, "<lifeskill>", "</lifeskill>", lifeRows);

    const std::string fightRow = TagBlockInner(text, "<skill>", "</skill>");
    std::string fightRows;
    // Fight skills come from the selected role and not from the pet record, so another user's pet
    // gets none.
    const RoleRecord* role = IsOwnPet() ? shell_.GameClient().SelectedRole() : nullptr;
    PetInfoHost* tables = tables_;
    if (role && tables && !fightRow.empty()) {
        for (const SkillRecord& skill : role->skills) {
            const int v = skill.skillStrength;
            std::string name, icon;
            if (!tables->FindSkill(skill.skillId, v, name, icon))
                continue;
            std::string one = fightRow;
            ReplaceFirst(one, "$id;", "sk_" + Num(skill.skillId));
            ReplaceEvery(one, "$name;", TablePageText(name));
            ReplaceEvery(one, "$icon;", TablePageText(icon));
            ReplaceEvery(one, "$pkskilllevel", FightSkillLevelName(v));
            // The same maximum of 100 that FillSkillValues gives the bar: a strength of 45 shows
            // as "45/100".
            ReplaceFirst(one, "$pkskillexp", Num(v) + "/100");
            ReplaceFirst(one, "$value", Num(v));
            fightRows += one;
        }
    }
    ReplaceTagBlock(text, "<skill>", "</skill>", fightRows);
    return text;
}

// Relies on BuildSkillPage having loaded the life skill table and given out the ids.
void CHtmlAttrib::FillSkillValues()
{
    HWND page = TabWindow();
    if (!page)
        return;
    FillTitle(page);
    const PetInfo& r = infoRequest_->record;
    for (int t = 1; t <= 5; ++t) {
        const int v = r.secondExtraValues[t - 1];
        // The row is chosen by the current value, so both the name and the bar's maximum are those
        // of the level reached.
        const LifeSkillRow* row = lifeSkills_.Find(t, v);
        if (!row)
            continue;
        SetTextById(page, ("lsname_" + Num(row->workType)).c_str(), row->name.c_str());
        SetProgressById(page, ("ls_" + Num(t)).c_str(), v, row->maxValue);
    }
    const RoleRecord* role = IsOwnPet() ? shell_.GameClient().SelectedRole() : nullptr;
    if (role) {
        for (const SkillRecord& skill : role->skills)
            SetProgressById(page, ("sk_" + Num(skill.skillId)).c_str(), skill.skillStrength, 100);
    }
}

void CHtmlAttrib::FillProfileTab()
{
    HWND page = TabWindow();
    if (!page)
        return;
    FillTitle(page);
    const PetInfo& r = infoRequest_->record;
    // Without an "@" find gives npos, and the whole jid is shown.
    SetTextById(page, "account", r.jid.substr(0, r.jid.find('@')).c_str());
    SetTextById(page, "nick", r.OwnerNick().c_str());
    SetTextById(page, "signature", r.Signature().c_str());
    // The owner's texts: area, birth, job, phone, mobile, qq, msn, e-mail.
    const char* const kOwnerIds[] = {"place", "birth", nullptr, "phone", "mobile", "qq", "msn", "email"};
    // Starts at 1, as entry 0 holds ids and is turned into a place name below; the job at entry 2
    // has no element.
    for (int i = 1; i < 8; ++i) {
        if (kOwnerIds[i])
            SetTextById(page, kOwnerIds[i], r.ownerTexts[i].c_str());
    }
    // The profile form keeps the place as the ids of its province and city lists.
    if (!travelTextRead_) {
        travelText_ = ReadEntryText("ui.zip", "travel.htm");
        travelTextRead_ = true;
    }
    SetTextById(page, "place", PlaceName(travelText_, r.ownerTexts[0]).c_str());
    // The code is a character, not a number: '0' selects "GG", any other value "MM".
    SetTextById(page, "sex", r.ownerCode == '0' ? "GG" : "MM");
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    SetTextById(page, "age", Num(OwnerAge(r.ownerTexts[1], today.wYear, today.wMonth, today.wDay)).c_str());
    // The star sign of this owner's birthday, not the own user's.
    ProfileCache owner;
    owner.Sync(r.ownerTexts[1], r.ownerTexts[0], r.ownerTexts[2], ProfileCache::ReadStarList(UiText()));
    SetTextById(page, "star", owner.starName.c_str());
    UserProfile* profile = nullptr;
    // The profile data is the own user's, so the three amounts stay blank for another owner.
    const bool own = IsOwnPet() && shell_.GameClient().GetProfileData(profile) && profile;
    // The string made by Num lives until the end of the statement, so its pointer is valid during
    // the call.
    SetTextById(page, "gold", own ? Num(profile->gold).c_str() : "");
    SetTextById(page, "copper", own ? Num(profile->copper).c_str() : "");
    SetTextById(page, "badge", own ? Num(profile->badges).c_str() : "");
}

void CHtmlAttrib::OnPanelClick(const std::string& id)
{
    if (Fighting())
        return;
    const RoleRecord* role = shell_.GameClient().SelectedRole();
    const int32_t* server = role ? role->values : nullptr;
    const int serverPoints = role ? role->skillPoints : 0;
    // The panel handles plus and minus by itself; only a save with real differences goes on from
    // here.
    if (panel_.OnClick(id, server, serverPoints) != AttributePanel::Click::kSave)
        return;
    // Without a confirmation nothing is sent, and the working values stay in the panel for further
    // changes.
    if (shell_.ShowMessage(m_hWnd, "你确认当前所做的修改么？", "提示", 4) != IDOK)
        return;
    // Blocks a second save while this one is under way; OnProtocol fills the panel again when the
    // reply comes.
    panel_.Disable();
    int32_t add[AttributePanel::kRows] = {};
    panel_.Increments(server, add);
    // The five amounts are increases for attributes 6 to 10: raising only attribute 7 by two sends
    // 0, 2, 0, 0, 0.
    shell_.GameClient().AllocSkillPoint(add[0], add[1], add[2], add[3], add[4]);
}
