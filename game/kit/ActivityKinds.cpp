/*
 * Carries out the steps that the activity windows share, driven by one table row per kind that
 * supplies event names, board keys and the gains widget. The functions turn such a row into calls
 * on the shell, its IM session and the host. AnnounceActivityStart writes the board keys that
 * AnnounceActivityEnd later removes, both by splitting the same blank-separated list. Repetition
 * counts are kept nowhere but in the text of the page's counter elements, so a row whose elements
 * are not bound reads as one repetition.
 */
#include "game/kit/ActivityKinds.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/core/ProgramMessages.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CTableCSV.h"
#include "foundation/data/ResourceMgr.h"
#include "outside/htmlayout/DomElement.h"
#include "game/kit/GameShell.h"
#include "net/UserProfile.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageTexts.h"

namespace {

// The names in the seventh field pair by position with the values given to AnnounceActivityStart,
// so training has to pass the skill id first and the level second.
const ActivityKind kKinds[] = {
    {activity::kWork, "work", "work.end", "st_working st_working2", "workbeg", 2, "jobid", 4, true},
    {activity::kGame, "game", "game.end", "st_gaming st_gaming2", "gamebeg", 3, "gameid", 3, false},
    {activity::kSchool, "learn", "learn.end", "st_learning", "learnbeg", 8, "courseid", 11, false},
    {activity::kTraining, "train", "train.end", "st_training", "trainbeg", 7, "skillid skilllevel", 12, false},
};

constexpr int kMaxRepetitions = 10;
constexpr UINT kTickMs = 900;

std::u16string Wide(const std::string& ansi)
{
    std::u16string out;
    AnsiToWide(ansi.c_str(), out);
    return out;
}

// Text that does not begin with a number gives 0, which both callers then clamp up to 1.
int CounterValue(HELEMENT counter)
{
    std::string text;
    const std::u16string wide = htmlayout::dom::element(counter).text();
    WideToAnsi(wide.c_str(), text);
    return std::atoi(text.c_str());
}

}  // namespace

const ActivityKind* FindActivityKind(int type)
{
    for (const ActivityKind& kind : kKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

PetFigures ReadPetFigures(const PetInfo* pet)
{
    PetFigures figures;
    if (!pet)
        return figures;
    figures.level = pet->level;
    figures.stamina = pet->attributes[3];
    figures.mood = CalcPetPower(*pet);
    return figures;
}

std::string ActivityGainsText(const std::vector<int32_t>& gains)
{
    // The labels are matched to the gains by index alone, so their order has to stay that of the
    // reply; entries past the fifteenth are ignored.
    static const char* const kLabels[15] = {"经验", "金",   "彩虹徽章", "铜",   "温饱", "清洁", "健康", "体力",
                                            "护甲", "情绪", "力量",     "敏捷", "智力", "体格", "魅力"};
    std::string text;
    for (size_t i = 0; i < gains.size() && i < 15; ++i) {
        if (gains[i] < 1)
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "%s：+%i\n", kLabels[i], static_cast<int>(gains[i]));
        text += line;
    }
    return text;
}

ListRow ListRow::ForId(int id, bool progress)
{
    const std::string n = std::to_string(id);
    ListRow row;
    row.ids[kPlus] = "jia_" + n;
    row.ids[kMinus] = "jian_" + n;
    row.ids[kStart] = n;
    row.ids[kCounter] = "cnt_" + n;
    if (progress)
        row.ids[kProgress] = "lfLevel" + n;
    return row;
}

void ListRow::Bind(HELEMENT root)
{
    // An id left empty, as the progress bar's is without progress, is not looked up and its
    // element becomes null.
    for (int slot = 0; slot < kSlots; ++slot)
        elements[slot] = ids[slot].empty() ? nullptr : FindById(root, ids[slot]);
    SetElementText(elements[kCounter], "1");
}

void ListRow::Enable(bool on) const
{
    for (HELEMENT element : elements) {
        // The first argument holds the state bits to set and the second those to clear, so
        // enabling means clearing STATE_DISABLED.
        if (element)
            htmlayout::dom::element(element).set_state(on ? 0u : UINT(STATE_DISABLED), on ? UINT(STATE_DISABLED) : 0u);
    }
}

int ReadRepetitions(const std::map<int, ListRow>& rows, int id)
{
    auto it = rows.find(id);
    if (it == rows.end() || !it->second.elements[ListRow::kCounter])
        return 1;
    const int n = CounterValue(it->second.elements[ListRow::kCounter]);
    return n < 1 ? 1 : (n > kMaxRepetitions ? kMaxRepetitions : n);
}

int ElementNumber(const std::string& id)
{
    // The digit test keeps out the signs and leading blanks that atoi would accept: "12" gives 12,
    // while "-3" and "jia_3" give 0.
    if (id.empty() || id[0] < '0' || id[0] > '9')
        return 0;
    return std::atoi(id.c_str());
}

bool StepRepetitionCounter(const std::map<int, ListRow>& rows, const std::string& clickedId)
{
    int step = 0;
    std::string rest;
    // The two prefixes cannot be confused, as they differ in their fourth character: "jian_7"
    // steps row 7 down and "jia_7" steps it up.
    if (clickedId.compare(0, 5, "jian_") == 0) {
        step = -1;
        rest = clickedId.substr(5);
    } else if (clickedId.compare(0, 4, "jia_") == 0) {
        step = 1;
        rest = clickedId.substr(4);
    } else {
        return false;
    }
    const int id = ElementNumber(rest);
    auto it = rows.find(id);
    // The click still counts as consumed when the row or its counter does not exist, so the caller
    // does not take it for some other button.
    if (id <= 0 || it == rows.end() || !it->second.elements[ListRow::kCounter])
        return true;
    HELEMENT counter = it->second.elements[ListRow::kCounter];
    int n = CounterValue(counter) + step;
    // At the limits the counter stays put: 10 plus 1 gives 11 and is written back as 10, 1 minus 1
    // gives 0 and is written back as 1.
    n = n < 1 ? 1 : (n > kMaxRepetitions ? kMaxRepetitions : n);
    SetElementText(counter, std::to_string(n));
    htmlayout::dom::element(counter).update();
    return true;
}

// The clock keeps a reference to the host, which therefore has to outlive the timer.
ActivityTimer::ActivityTimer(Owner& owner, ActivityHost& host, uint32_t durationMs)
    : ActivityTimer(
          owner, [&host] { return host.Now(); }, durationMs)
{
}

ActivityTimer::ActivityTimer(Owner& owner, std::function<uint32_t()> clock, uint32_t durationMs)
    : timer_(owner, durationMs, kTickMs, std::move(clock))
{
}

ActivityTimer::~ActivityTimer() = default;

void ActivityTimer::Stop()
{
    timer_.Stop();
}

std::string ActivityTimer::TimeLeftText() const
{
    return FormatTimeLeftAt(timer_.Now(), timer_.StartTime(), timer_.Duration());
}

void ShowElement(HELEMENT element, bool show)
{
    if (!element)
        return;
    htmlayout::dom::element e(element);
    // A null value drops the inline style, so the element returns to the display its style sheet
    // gives it instead of a fixed one.
    e.set_style_attribute("display", show ? nullptr : L"none");
    e.update();
}

void SetElementText(HELEMENT element, const std::string& ansiText)
{
    if (!element)
        return;
    const std::u16string wide = Wide(ansiText);
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    htmlayout::dom::element(element).set_text(reinterpret_cast<const wchar_t*>(wide.c_str()), wide.size());
}

bool LoadGameTable(CTableCSV& table, const char* entry)
{
    try {
        // A failed read throws from the constructor before the assignment, which is what leaves
        // the caller's table untouched. Only exceptions of type const char* are turned into false.
        table = CTableCSV("config.zip", entry);
    } catch (const char*) {
        return false;
    }
    return true;
}

bool PetInState(GameShell& shell, const char* names)
{
    GameImHost* im = shell.ImSession();
    return im && im->IsInState(names);
}

uint32_t ActivityDurationMs(GameShell& shell)
{
    int32_t timeLeft = 0;
    shell.GameClient().GetActivityTimeLeft(timeLeft);
    // Multiplied in 64 bits because the product can pass the 32-bit range. With a unit of 1
    // minute, 90 units give 5,400,000 ms, while 35,792 units give 2,147,520,000, above the limit,
    // and so end as 1 ms, like zero or a negative time.
    const int64_t ms = int64_t(timeLeft) * shell.GameClient().TimeUnitMinutes() * 60000;
    return ms > 0 && ms <= 0x7FFFFFFF ? static_cast<uint32_t>(ms) : 1u;
}

void AnnounceActivityStart(GameShell& shell, ActivityHost& host, const ActivityKind& kind, const std::string& name,
                           const std::vector<int>& values)
{
    // The tip event fires on one side of the visit event or the other, never on both; without an
    // IM session the tip and the board values still go out.
    if (kind.tellsFirst)
        host.FireEventArgs("msgtip", kind.tipArgument);
    if (GameImHost* im = shell.ImSession()) {
        im->SetActivityName(name);
        im->FireVisitEvent(kind.startEvent);
    }
    if (!kind.tellsFirst)
        host.FireEventArgs("msgtip", kind.tipArgument);
    shell.SetBoardInt("presence", kind.presence);
    const std::string keys = kind.valueKeys;
    size_t start = 0;
    // Walks keys and values together: for "skillid skilllevel" with 5 and 2, the first blank at 7
    // gives "skillid" = 5, then the search from 8 finds no blank and the rest, "skilllevel", gets
    // 2. Values beyond the last key are dropped, and keys without a value are not set.
    for (int value : values) {
        const size_t end = keys.find(' ', start);
        shell.SetBoardInt(keys.substr(start, end - start).c_str(), value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void ShowActivityGains(GameShell& shell, ActivityHost& host, const ActivityKind& kind, int result)
{
    const std::vector<int32_t>* gains = nullptr;
    shell.GameClient().GetGainedItems(gains);
    // The widget plays even without gains, with an empty text.
    host.ShowGains(kind.gainsWidget, result == 0 && gains ? ActivityGainsText(*gains) : std::string());
}

void AnnounceActivityEnd(GameShell& shell, const ActivityKind& kind)
{
    // PetInState is false without an IM session, so this test also covers the unchecked use of the
    // session below. A second call after the pet has left the busy states does nothing.
    if (!PetInState(shell, kind.busyStates))
        return;
    shell.ImSession()->FireVisitEvent(kind.endEvent);
    const std::string keys = kind.valueKeys;
    size_t start = 0;
    while (start <= keys.size()) {
        const size_t end = keys.find(' ', start);
        shell.RemoveBoardValue(keys.substr(start, end - start).c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void RepublishOwnPet(GameShell& shell)
{
    if (GameImHost* im = shell.ImSession())
        im->PublishMyInfo();
}

void PostDataChanged(HWND except)
{
    // Posted rather than sent, so the windows refresh from the message loop after the current
    // handler has returned.
    PostToOpenWindows(except, kHtmlRefreshMessage, 0, 0);
}

void SendActivityStart(GameShell& shell, int type, int id)
{
    shell.GameClient().StartActivity(type, static_cast<uint32_t>(id));
}

void SendActivityEnd(GameShell& shell, int type)
{
    shell.GameClient().EndActivity(type, 0, 0);
}

int LastActivityState(GameShell& shell)
{
    int32_t state = 0;
    shell.GameClient().GetActivityState(state);
    return state;
}

bool HasCopper(GameShell& shell, int price)
{
    // Stays null when the client has no profile to give, and the price then counts as not covered.
    UserProfile* profile = nullptr;
    shell.GameClient().GetProfileData(profile);
    return profile && profile->copper >= price;
}
