/*
 * Stands in for the shell's neighbours by writing calls as text lines into one ShellLog and
 * answering queries from fields a test fills in. The factories log "new X" and return a real
 * server type wrapped in Recorded, whose later Init, Tick, Shutdown and deletion land in the same
 * log, so one list shows a server's whole life among its neighbours' calls. Servers and panels
 * hold the log by reference, so it must outlive them. Windows are invented handles that ShellLog
 * hands out and FakeDesktop shows or destroys.
 */
#include "app/tests/ShellFakes.h"

#include "net/UserProfile.h"

#include <cstdio>

#include "ui/PetStatusPanel.h"
#include "app/ProgramDesktop.h"
#include "foundation/core/SystemServer.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"
#include "gfx/server/GfxServer.h"
#include "im/IMMsg.h"
#include "im/IMServer.h"
#include "im/multicat_t.h"
#include "net/ProtocolDispatcher.h"
#include "net/ProtocolIds.h"

// A line shorter than the prefix compares unequal and is skipped; an empty prefix returns the
// whole log.
std::vector<std::string> ShellLog::Starting(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// Adds before use, so the first handle is 0x1010 and the next 0x1020. Handles are therefore
// distinct and non-null, which IsWindow relies on.
HWND ShellLog::NewWindow()
{
    lastWindow_ += 0x10;
    HWND window = reinterpret_cast<HWND>(lastWindow_);
    windows[window] = -1;
    return window;
}

// Counts exact matches of the whole line, unlike Starting: "PetInfo 7" does not count "PetInfo
// 70".
size_t ShellLog::Count(const std::string& line) const
{
    size_t n = 0;
    for (const std::string& entry : lines)
        n += entry == line;
    return n;
}

// Fields other than these three stay as PetInfo's own construction leaves them.
PetInfo MakeRecord(const std::string& jid, uint8_t presence, const std::string& displayName)
{
    PetInfo record;
    record.jid = jid;
    record.presence = presence;
    record.displayName = displayName;
    return record;
}

namespace {

// A server that writes its Init, Tick, Shutdown and deletion into the log; Init fails when the
// log names its step.
template <typename Base>
class Recorded : public Base {
public:
    // The log and the name stay here; the remaining arguments go on to Base's constructor
    // unchanged.
    template <typename... Args>
    Recorded(ShellLog& log, const char* name, Args&&... args)
        : Base(std::forward<Args>(args)...), log_(log), name_(name)
    {
    }
    // This body runs before Base's destructor, so the line precedes anything that Base's teardown
    // logs.
    ~Recorded() override { log_.Record("delete " + name_); }
    // Base::Init is not called, so the real server's start-up work is skipped. The line is written
    // even when the step fails: failAt "IMServer" logs "IMServer.Init" and then returns false.
    // Note that failAt takes the bare name, without ".Init".
    bool Init() override
    {
        log_.Record(name_ + ".Init");
        return !log_.Fails(name_);
    }
    // Unlike Init and Shutdown, this goes on to the real Base::Tick after logging.
    void Tick() override
    {
        log_.Record(name_ + ".Tick");
        Base::Tick();
    }
    bool Shutdown() override
    {
        log_.Record(name_ + ".Shutdown");
        return true;
    }

protected:
    ShellLog& log_;
    std::string name_;
};

#ifdef _WIN32
// The graphics server exists only under Wine, as does the framework server that makes it.
class RecordedGfx : public Recorded<GfxServer> {
public:
    RecordedGfx(ShellLog& log, HWND window, int rows, DataMgrServer* data, ScriptServer* script)
        : Recorded<GfxServer>(log, "GfxServer", window, rows, data, script)
    {
        // Done in the constructor so that it takes effect before a caller can reach Init.
        DeferWindows();
    }
    void Update() override { log_.Record("GfxServer.Update"); }
    // Logs two decimals, so 0.256 gives "GfxServer.Ratio 0.26" and tests must compare the rounded
    // text. The base setter is not called.
    void SetPrerenderSleepRatio(float ratio) override
    {
        char text[32];
        std::snprintf(text, sizeof(text), "GfxServer.Ratio %.2f", ratio);
        log_.Record(text);
    }
};
#endif

// Writes its calls and its deletion into the log.
class RecordingPetStatus : public PetStatusPanel {
public:
    // The list belongs to the FakeUI that made the panel, which must still exist when Create runs.
    RecordingPetStatus(ShellLog& log, std::vector<HWND>& windows) : log_(log), windows_(windows) {}
    ~RecordingPetStatus() override { log_.Record("delete PetStatus"); }
    HWND Create(HWND) override
    {
        log_.Record("PetStatus.Create");
        windows_.push_back(log_.NewWindow());
        return windows_.back();
    }
    void ShowTip(int show) override { log_.Record("PetStatus.ShowTip " + std::to_string(show)); }
    void ArmHideTimer() override { log_.Record("PetStatus.ArmHideTimer"); }

private:
    ShellLog& log_;
    std::vector<HWND>& windows_;
};

// On a miss it returns false and leaves *value untouched, so a caller's default survives. Using
// find rather than operator[] keeps the test's map from gaining entries.
template <typename Map, typename Key, typename Value>
bool Lookup(const Map& map, const Key& key, Value* value)
{
    auto found = map.find(key);
    if (found == map.end())
        return false;
    *value = found->second;
    return true;
}

}  // namespace

// The server is allocated here and not kept, so whoever receives it must delete it; that deletion
// is what produces the "delete" line.
SystemServer* FakeServers::NewSystemServer()
{
    log_.Record("new SystemServer");
    return new Recorded<SystemServer>(log_, "SystemServer");
}

ScriptServer* FakeServers::NewScriptServer()
{
    log_.Record("new ScriptServer");
    return new Recorded<ScriptServer>(log_, "ScriptServer", nullptr);
}

DataMgrServer* FakeServers::NewDataMgrServer(ScriptValInt* values)
{
    log_.Record("new DataMgrServer");
    return new Recorded<DataMgrServer>(log_, "DataMgrServer", values);
}

// Follows the naming of the recorded servers: the line ends in ".Init", while failAt is the bare
// "WorldMgr".
bool FakeWorld::InitWorld(DataMgrServer*)
{
    log_.Record("WorldMgr.Init");
    return !log_.Fails("WorldMgr");
}

bool FakeWorld::FindEventDef(const std::string& name, EventDef* row)
{
    return Lookup(events, name, row);
}

bool FakeWorld::GetModelTexts(int type, int ageGroupIn, std::string* typeName, std::string* sexText)
{
    auto found = models.find({type, ageGroupIn});
    if (found == models.end())
        return false;
    *typeName = found->second.first;
    *sexText = found->second.second;
    return true;
}

bool FakeWorld::GetOwnPet(PetInfo* record)
{
    if (!ownAvatar)
        return false;
    *record = ownPet;
    return true;
}

// Stores the level as well as logging it, so a later OwnAvatarLevel returns the new value; the
// ownPet record is left alone.
void FakeWorld::SetOwnAvatarLevel(int level)
{
    log_.Record("SetOwnAvatarLevel " + std::to_string(level));
    avatarLevel = level;
}

bool FakeWorld::GetBuddyPet(PetInfo* record, int* ageGroupOut)
{
    if (!hasBuddy)
        return false;
    *record = buddyPet;
    *ageGroupOut = buddyAgeGroup;
    return true;
}

ServerBase* FakeBehavior::NewServer(BehControl*, ClipBuilderHost*, const BehaviorSurroundings&)
{
    log_.Record("new BehaviorServer");
    return new Recorded<ServerBase>(log_, "BehaviorServer");
}

bool FakeBehavior::RunScriptFile(const char* file, const char* entry)
{
    log_.Record(std::string("RunScriptFile ") + file + " " + entry);
    return false;
}

// Once accepted, the event is owned by posted. When refused it is neither kept nor deleted, so it
// stays with the caller.
bool FakeBehavior::AddDashboardEvent(ScriptVal* event)
{
    if (dashboardRefuses)
        return false;
    posted.emplace_back(event);
    return true;
}

bool FakeBehavior::ReadContextInt(const char* name, int* value)
{
    return Lookup(context, std::string(name), value);
}

bool FakeBehavior::EvaluateCondition(const std::string& condition, int* result)
{
    return Lookup(conditions, condition, result);
}

bool FakeBehavior::ShowPetMessage(const char* text)
{
    log_.Record(std::string("PetMessage ") + text);
    return true;
}

// Natively the log still gets its "new GfxServer" line but the result is null, so callers must
// cope with having no graphics server.
ServerBase* FakeGfx::NewServer(HWND mainWindow, int petRows, DataMgrServer* data, ScriptServer* script)
{
    log_.Record("new GfxServer " + std::to_string(petRows));
#ifdef _WIN32
    return new RecordedGfx(log_, mainWindow, petRows, data, script);
#else
    (void)mainWindow;
    (void)data;
    (void)script;
    return nullptr;
#endif
}

#ifdef _WIN32
void FakeGfx::MakeDeferredWindows()
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->MakeDeferredWindows();
}

void FakeGfx::Update(float prerenderSleepRatio)
{
    // There may be no live server yet, in which case the call does nothing. With a RecordedGfx as
    // the instance, the ratio line comes before the Update line.
    if (GfxServer* gfx = GfxServer::Instance()) {
        gfx->SetPrerenderSleepRatio(prerenderSleepRatio);
        gfx->Update();
    }
}

void FakeGfx::SetCmdInspector(GfxCmdInspector* inspector)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->SetCmdInspector(inspector);
}

void FakeGfx::HideRowExtras(int row)
{
    if (GfxServer* gfx = GfxServer::Instance())
        gfx->HideRowExtras(row);
}
#else
void FakeGfx::MakeDeferredWindows() {}
void FakeGfx::Update(float) {}
void FakeGfx::SetCmdInspector(GfxCmdInspector*) {}
void FakeGfx::HideRowExtras(int) {}
#endif

bool FakeIM::AddDialogCreator(IMDialogCreator* creator)
{
    // Goes to the real IMServer and writes no log line.
    return IMServer::AddToLiveHub(creator);
}

ServerBase* FakeIM::NewServer(HWND mainWindow)
{
    log_.Record("new IMServer");
    return new Recorded<IMServer>(log_, "IMServer", mainWindow);
}

void FakeIM::SetTwoPetSession(multicat_t* session)
{
    log_.Record("IM.SetTwoPetSession");
    // Takes ownership: the session is gone on return, and a null one is harmless.
    delete session;
}

bool FakeIM::IsInVisitState(const char* names)
{
    const std::string list = names;
    // Looks for the current state as a substring of the list, so "st_idle" is found in any text
    // containing it. The empty check is needed because find of an empty string succeeds at
    // position 0.
    return !visitState.empty() && list.find(visitState) != std::string::npos;
}

bool FakeIM::PartnerRecord(PetInfo* record)
{
    if (partnerAddress.empty())
        return false;
    *record = MakeRecord(partnerAddress, partnerPresence, partnerName);
    return true;
}

bool FakeIM::FindBuddyRecord(int userId, PetInfo* record)
{
    return Lookup(roster, userId, record);
}

// Logs whether there is text but not the text itself, for example "OpenDialog 7 kind 2 unread 1
// with text".
void FakeIM::OpenDialog(IMMsg& message)
{
    log_.Record("OpenDialog " + std::to_string(message.GetPeerId()) + " kind " + std::to_string(message.GetKind()) +
                " unread " + std::to_string(message.IsUnread() ? 1 : 0) +
                (message.GetText().empty() ? "" : " with text"));
}

void FakeIM::WatchBuddy(int userId, int operation)
{
    log_.Record("WatchBuddy " + std::to_string(userId) + " " + std::to_string(operation));
}

void FakeIM::PushMessage(IMMsg* message)
{
    log_.Record("PushMessage " + std::to_string(message->GetPeerId()));
    // The fake owns the message, so the peer id has to be read before this.
    delete message;
}

// Writes nothing to the log; a test reads the count and the last box's texts instead. The strings
// must not be null, since they are assigned to std::string.
INT_PTR FakeUI::ShowHtmlBox(const char* page, const char* title, const char* text, HWND)
{
    ++boxesShown;
    boxPage = page;
    boxTitle = title;
    boxText = text;
    return boxAnswer;
}

PetStatusPanel* FakeUI::NewPetStatusPanel()
{
    log_.Record("new PetStatus");
    return new RecordingPetStatus(log_, petStatusWindows);
}

void FakeGameWindows::OpenWindow(const char* windowClass, HWND, int show)
{
    // A negative show leaves out the " shown" part, while 0 is logged as " shown 0".
    log_.Record(std::string("OpenWindow ") + windowClass +
                (show >= 0 ? " shown " + std::to_string(show) : std::string()));
}

// A word missing from petCentrePages is refused without a log line; the set starts empty, so a
// test must add the pages it expects to open.
bool FakeGameWindows::OpenPetCentrePage(const char* word)
{
    if (petCentrePages.count(word) == 0)
        return false;
    log_.Record(std::string("PetCentre ") + word);
    return true;
}

HWND FakeGameWindows::CreatePetInfoWindow(HWND, int userId)
{
    log_.Record("PetInfo " + std::to_string(userId));
    petInfoWindows.push_back(log_.NewWindow());
    return petInfoWindows.back();
}

HWND FakeGameWindows::CreateKeptWindow(const char* windowClass, const char* mode, HWND)
{
    // An empty mode adds no trailing space; mode is dereferenced, so it must not be null.
    log_.Record(std::string("Kept ") + windowClass + (*mode != '\0' ? std::string(" ") + mode : std::string()));
    keptWindows.push_back(log_.NewWindow());
    return keptWindows.back();
}

HWND FakeGameWindows::CreateLitePanel(int shopType, HWND)
{
    log_.Record("LitePanel " + std::to_string(shopType));
    litePanelShopType = shopType;
    return log_.NewWindow();
}

bool FakeGameClient::Poll()
{
    log_.Record("PollGameServer");
    // With 2, the first poll counts down to 1 and returns false; the second reaches 0, delivers
    // the logout reply and returns true. Later polls find 0 and do nothing. The counter is already
    // 0 when OnProtocol runs, so a nested Poll cannot send the reply twice. A dispatcher must be
    // current by then.
    if (pollsUntilLogoutReply > 0 && --pollsUntilLogoutReply == 0) {
        ProtocolDispatcher::Current()->OnProtocol(kRepLogout, 0);
        return true;
    }
    return false;
}

void FakeGameClient::ConnectAccountServer(const std::string& address, int port, CBusCallback*)
{
    log_.Record("Connect " + address + " " + std::to_string(port) + " /accountDispatcher");
}

// The profile is only borrowed, so the test must keep it alive; without one, *out is left
// unchanged.
bool FakeGameClient::CopyProfile(UserProfile* out)
{
    if (profile == nullptr)
        return false;
    *out = *profile;
    return true;
}

bool FakeGameClient::GetProfileTexts(std::string* birth, std::string* area, std::string* job)
{
    *birth = profileBirth;
    *area = profileArea;
    *job = profileJob;
    return true;
}

void FakeDesktop::ShowWindow(HWND window, int show)
{
    // Without this check, operator[] would add an unknown handle to the map and IsWindow would
    // then accept it.
    if (log_.IsWindow(window))
        log_.windows[window] = show;
}

bool FakeDesktop::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Nothing is delivered. The handle is written in decimal, so window 0x1010 appears as 4112.
    log_.Record("Post " + std::to_string(reinterpret_cast<uintptr_t>(window)) + " " + std::to_string(message) + " " +
                std::to_string(wParam) + " " + std::to_string(lParam));
    return true;
}

void FakeDesktop::SleepBlocking(DWORD milliseconds)
{
    // Counted whether or not the wait is real, so a test can check for waits without spending the
    // time.
    ++waits;
    if (realWait)
        program_.SleepBlocking(milliseconds);
}
