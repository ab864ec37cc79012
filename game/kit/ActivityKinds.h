// The four timed activities the pet can be sent on (work, mini-game, school, fight training) and
// what their windows share: each kind's names and numbers, the list rows with their repetition
// counters, the pet figures the start checks read, the gains text, and the activity timer.
// The windows of every kind include this header; the cycle itself (start, countdown, end, gains,
// repetition) runs in game/activity/ActivityWindowT.h against these pieces.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/kit/GameWindowSupport.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "ui/CSimpleTimer.h"

class GameShell;
struct PetInfo;

// The values of one activity kind.
struct ActivityKind {
    int type;                 // sent with the start and end requests, and carried by their replies
    const char* startEvent;   // visit event fired when the pet sets off
    const char* endEvent;     // and when it is back
    const char* busyStates;   // visit states while the pet is away (blank-separated)
    const char* tipArgument;  // argument of the pet event "msgtip" at the start
    int presence;             // board value "presence" while away
    const char* valueKeys;    // board values naming what the pet does (blank-separated)
    int gainsWidget;          // widget the pet reports the gains with
    // Work tells of the start ("msgtip") before the pet sets off, and of the gains before its
    // record is republished; the other kinds the other way round.
    bool tellsFirst;
};

namespace activity {
constexpr int kWork = 1;
constexpr int kGame = 2;
constexpr int kSchool = 3;
constexpr int kTraining = 4;
}  // namespace activity

// The row of that type (1 to 4); null for another.
const ActivityKind* FindActivityKind(int type);

// What the activity windows ask beyond the game shell: the own pet, the pet's events and widgets,
// and the clock of the countdown. The program answers through the behaviour server and the pets
// on the desktop; tests give their own.
class ActivityHost {
public:
    virtual ~ActivityHost() = default;
    // Whether the program answers now; an activity window is made only then.
    virtual bool IsReady() { return true; }
    // The own pet's live record; null without an own pet.
    virtual PetInfo* OwnPet() = 0;
    // A pet event with its argument text ("msgtip" "workbeg").
    virtual void FireEventArgs(const char* name, const char* argument) = 0;
    // Sets the board's "actresult" to the text and plays the widget: the pet reports the gains.
    virtual void ShowGains(int widget, const std::string& text) = 0;
    // Milliseconds of the countdown's clock.
    virtual uint32_t Now() = 0;
    // A text of the program's tip table ("IDS_TIP_STOPWORK"); empty when it has none.
    virtual std::string TipText(const char* key) = 0;
};

// The pet figures the start checks compare: level, stamina ("体力", the fourth attribute) and
// mood (0.3 fed + 0.2 cleanliness + 0.5 health, truncated).
struct PetFigures {
    int level = 0;
    int stamina = 0;
    int mood = 0;
};
PetFigures ReadPetFigures(const PetInfo* pet);

// The gains text of the last end reply: "label：+n\n" for each of the fifteen differences of 1 or
// more (experience, gold, rainbow badges, copper, then the eleven attributes), in that order.
std::string ActivityGainsText(const std::vector<int32_t>& gains);

// One row of an activity list: the element ids of its plus and minus buttons, start button,
// repetition counter and (work list only) progress bar, and the elements bound to them once the
// page is loaded.
struct ListRow {
    enum Slot { kPlus, kMinus, kStart, kCounter, kProgress, kSlots };
    std::string ids[kSlots];
    HELEMENT elements[kSlots] = {};

    // Ids from the row's number: "jia_n", "jian_n", "n", "cnt_n" and, with progress, "lfLevel" n.
    static ListRow ForId(int id, bool progress);
    // Finds each id below the root (a missing one stays null) and sets the counter to "1".
    void Bind(HELEMENT root);
    // Enables or disables every bound element.
    void Enable(bool on) const;
};

// The number the row's counter shows, clamped to 1..10; 1 without a counter.
int ReadRepetitions(const std::map<int, ListRow>& rows, int id);
// A click on "jia_n" or "jian_n": true when the id has one of those forms (the click is then
// consumed), and the counter of row n moves by one within 1..10.
bool StepRepetitionCounter(const std::map<int, ListRow>& rows, const std::string& clickedId);
// The leading decimal number of an element id; 0 when it does not start with one.
int ElementNumber(const std::string& id);

// The countdown of an activity: the activity timer (aux::CSimpleTimer) with its tick of 900 ms,
// 128 once the whole duration has passed and 129 every tick, on the host's clock, which also
// counts the time left.
class ActivityTimer {
public:
    using Owner = aux::CSimpleTimer::Owner;
    static constexpr int kDone = aux::CSimpleTimer::kDone;
    static constexpr int kTick = aux::CSimpleTimer::kTick;

    ActivityTimer(Owner& owner, ActivityHost& host, uint32_t durationMs);
    // The same countdown on another clock (milliseconds).
    ActivityTimer(Owner& owner, std::function<uint32_t()> clock, uint32_t durationMs);
    ~ActivityTimer();
    ActivityTimer(const ActivityTimer&) = delete;
    ActivityTimer& operator=(const ActivityTimer&) = delete;

    // Stops both timers; the object stays (the time left keeps counting to "00:00").
    void Stop();
    // "%02i:%02i" minutes and seconds left.
    std::string TimeLeftText() const;
    uint32_t Duration() const { return timer_.Duration(); }

private:
    aux::CSimpleTimer timer_;
};

class CTableCSV;
// A game table of "config.zip"; false (table untouched) when it cannot be read.
bool LoadGameTable(CTableCSV& table, const char* entry);
// Shows (style "display" cleared) or hides ("none") the element.
void ShowElement(HELEMENT element, bool show);
void SetElementText(HELEMENT element, const std::string& ansiText);

// The steps of the activity cycle every kind shares.
// Whether the pet's visit state is one of the names; false without an IM session.
bool PetInState(GameShell& shell, const char* names);
// The countdown of the last start reply: server time units x the time unit x 60000 ms (at least 1).
uint32_t ActivityDurationMs(GameShell& shell);
// The pet sets off: the activity's name for the presence text and the start visit event, the tip
// event (before them for work, after them for the others), "presence" and the kind's values on
// the board.
void AnnounceActivityStart(GameShell& shell, ActivityHost& host, const ActivityKind& kind, const std::string& name,
                           const std::vector<int>& values);
// The gains of the last end reply (empty when the result is not 0), reported by the kind's widget.
void ShowActivityGains(GameShell& shell, ActivityHost& host, const ActivityKind& kind, int result);
// The pet is back, when it is still in a busy state of the kind: the end visit event, and the
// kind's values leave the board ("presence" keeps its value).
void AnnounceActivityEnd(GameShell& shell, const ActivityKind& kind);
// The own pet's record republished to buddies.
void RepublishOwnPet(GameShell& shell);
// The other open windows told the data changed.
void PostDataChanged(HWND except);
// The start and end requests of a kind, and the kind the last reply carried.
void SendActivityStart(GameShell& shell, int type, int id);
void SendActivityEnd(GameShell& shell, int type);
int LastActivityState(GameShell& shell);
// Whether the profile's copper covers the price; false without a profile.
bool HasCopper(GameShell& shell, int price);
