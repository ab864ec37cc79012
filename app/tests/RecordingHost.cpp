/*
 * Stands in for the framework's host in tests, so start, ticking, shutdown and UI commands can be
 * checked as lines of text in one ordered log. The host installs itself on construction, and its
 * factory methods hand out servers that write into the same log. Other methods answer from fields
 * and maps that a test fills beforehand, or hand back plain hidden-parent windows instead of real
 * panels. Servers and panels keep a reference to the host and log their own deletion, so the host
 * must outlive them.
 */
#include "net/ProtocolDispatcher.h"

#include "app/tests/RecordingHost.h"

#include <cstdio>

#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/core/SystemServer.h"
#include "gfx/GfxServer.h"
#include "app/PetStatusPanel.h"
#include "im/IMMsg.h"
#include "im/IMServer.h"

namespace {

// Each fake writes its Init, Tick, Shutdown and deletion into the host's log; Init fails when
// the host names its step.
template <typename Base>
class Recorded : public Base {
public:
    // The extra arguments go on to Base, which is built before host_ and name_ exist.
    template <typename... Args>
    Recorded(RecordingHost& host, const char* name, Args&&... args)
        : Base(std::forward<Args>(args)...), host_(host), name_(name)
    {
    }
    ~Recorded() override { host_.Record("delete " + name_); }
    bool Init() override
    {
        // Logged before the outcome is chosen, so a step made to fail still leaves its line.
        // Base::Init is not called.
        host_.Record(name_ + ".Init");
        return !host_.Fails(name_);
    }
    void Tick() override
    {
        host_.Record(name_ + ".Tick");
        // Unlike Init and Shutdown, the tick also runs the real Base code.
        Base::Tick();
    }
    bool Shutdown() override
    {
        host_.Record(name_ + ".Shutdown");
        return true;
    }

protected:
    RecordingHost& host_;
    std::string name_;
};

class FakeGfx : public Recorded<GfxServer> {
public:
    FakeGfx(RecordingHost& host, HWND window, int rows) : Recorded<GfxServer>(host, "GfxServer", window, rows) {}
    void Update() override { host_.Record("GfxServer.Update"); }
    void SetPrerenderSleepRatio(float ratio) override
    {
        char text[32];
        // A ratio of 0.5 gives "GfxServer.Ratio 0.50". The prefix takes 16 of the 32 bytes, and
        // snprintf cuts off anything too long.
        std::snprintf(text, sizeof(text), "GfxServer.Ratio %.2f", ratio);
        host_.Record(text);
    }
};

}  // namespace

RecordingHost::RecordingHost()
{
    FrameworkHost::Install(this);
}

RecordingHost::~RecordingHost()
{
    // A host installed earlier is not put back, so the lifetimes of two hosts should not overlap.
    FrameworkHost::Install(nullptr);
}

// Keeps log order. "GfxServer" finds "GfxServer.Init" but not "new GfxServer 3", and an empty
// prefix returns the whole log.
std::vector<std::string> RecordingHost::Starting(const std::string& prefix) const
{
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

size_t RecordingHost::Count(const std::string& line) const
{
    size_t n = 0;
    // The comparison adds 0 or 1; the whole line must match, not just its start.
    for (const std::string& entry : log)
        n += entry == line;
    return n;
}

SystemServer* RecordingHost::NewSystemServer()
{
    // Logged before the constructor runs, so this line precedes anything the new server writes.
    // The caller receives a raw pointer, and the "delete" line appears when that object is
    // deleted.
    Record("new SystemServer");
    return new Recorded<SystemServer>(*this, "SystemServer");
}

ScriptServer* RecordingHost::NewScriptServer()
{
    Record("new ScriptServer");
    return new Recorded<ScriptServer>(*this, "ScriptServer", nullptr);
}

DataMgrServer* RecordingHost::NewDataMgrServer(ScriptValInt* values)
{
    Record("new DataMgrServer");
    return new Recorded<DataMgrServer>(*this, "DataMgrServer", values);
}

GfxServer* RecordingHost::NewGfxServer(HWND window, int petRows)
{
    Record("new GfxServer " + std::to_string(petRows));
    return new FakeGfx(*this, window, petRows);
}

ServerBase* RecordingHost::NewBehaviorServer()
{
    Record("new BehaviorServer");
    // ServerBase itself is the base here, so a tick logs its line and then runs only
    // ServerBase::Tick.
    return new Recorded<ServerBase>(*this, "BehaviorServer");
}

IMServer* RecordingHost::NewIMServer(HWND window)
{
    Record("new IMServer");
    return new Recorded<IMServer>(*this, "IMServer", window);
}

bool RecordingHost::InitWorld()
{
    Record("WorldMgr.Init");
    return !Fails("WorldMgr");
}

bool RecordingHost::RunScriptFile(ServerBase*, const char* file, const char* entry)
{
    Record(std::string("RunScriptFile ") + file + " " + entry);
    // No script is run; the caller is always told false, and the log line is the only effect.
    return false;
}

bool RecordingHost::PollGameServer()
{
    Record("PollGameServer");
    // With 2 set, the first poll counts down to 1 and returns false; the second reaches 0,
    // delivers protocol 258 and returns true. The count is already 0 during delivery, so the reply
    // comes once. A start value of 0 means no reply at all.
    if (pollsUntilLogoutReply > 0 && --pollsUntilLogoutReply == 0) {
        ProtocolDispatcher::Current()->OnProtocol(258, 0);
        return true;
    }
    return false;
}

void RecordingHost::ConnectAccountServer(const std::string& address, int port, ProtocolDispatcher*)
{
    // Nothing is connected. The dispatcher argument is ignored, and the line ends in a fixed text
    // because a pointer value would differ between runs.
    Record("Connect " + address + " " + std::to_string(port) + " /accountDispatcher");
}

bool RecordingHost::IsInVisitState(const char* names)
{
    const std::string list = names;
    // A plain substring search: state "home" is found in "home,shop". The empty check is needed
    // because an empty string is found in any list.
    return !visitState.empty() && list.find(visitState) != std::string::npos;
}

void RecordingHost::WaitHandlingMessages(DWORD milliseconds)
{
    // The count rises even when the wait is skipped, which lets loops run at full speed unless
    // realWait is set.
    ++waits;
    if (realWait)
        FrameworkHost::WaitHandlingMessages(milliseconds);
}

void RecordingHost::OpenWindow(const char* windowClass, HWND, int show)
{
    // A negative show value is left out of the line, while 0 is logged as " shown 0".
    Record(std::string("OpenWindow ") + windowClass + (show >= 0 ? " shown " + std::to_string(show) : std::string()));
}

void RecordingHost::ShowNotice(const char* text, const char* title)
{
    // Title and text are joined with no separator: "A" and "B" give "Notice AB".
    Record(std::string("Notice ") + title + text);
}

bool RecordingHost::OpenPetCentrePage(const char* word)
{
    // A refused word leaves no line in the log.
    if (petCentrePages.count(word) == 0)
        return false;
    Record(std::string("PetCentre ") + word);
    return true;
}

namespace {

// Child windows of one hidden window: showing them does not wait for the window manager.
HWND MakeStatic(HWND parent)
{
    // Created on the first call and shared by later ones, since a WS_CHILD window cannot be made
    // without a parent.
    static HWND holder = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent != nullptr ? parent : holder, nullptr,
                           nullptr, nullptr);
}

}  // namespace

HWND RecordingHost::CreatePetInfoWindow(HWND parent, int userId)
{
    Record("PetInfo " + std::to_string(userId));
    petInfoWindows.push_back(MakeStatic(parent));
    return petInfoWindows.back();
}

HWND RecordingHost::CreateKeptWindow(const char* windowClass, const char* mode, HWND parent)
{
    // An empty mode adds nothing, not even the space. The pointer is dereferenced, so it must not
    // be null.
    Record(std::string("Kept ") + windowClass + (*mode != '\0' ? std::string(" ") + mode : std::string()));
    keptWindows.push_back(MakeStatic(parent));
    return keptWindows.back();
}

HWND RecordingHost::CreateLitePanel(int shopType, HWND parent)
{
    Record("LitePanel " + std::to_string(shopType));
    // Only the latest shop type is kept, and the window goes to the caller without being stored
    // here.
    litePanelShopType = shopType;
    return MakeStatic(parent);
}

void RecordingHost::ShowPetTip(const char* tipId, int value)
{
    Record(std::string("PetTip ") + tipId + " " + std::to_string(value));
}

bool RecordingHost::FindEventDef(const std::string& name, EventDef* row)
{
    // On an unknown name the caller's row stays untouched.
    auto found = events.find(name);
    if (found == events.end())
        return false;
    *row = found->second;
    return true;
}

bool RecordingHost::AddDashboardEvent(ScriptVal* event)
{
    // A refused event is neither stored nor logged.
    if (dashboardRefuses)
        return false;
    posted.emplace_back(event);
    return true;
}

bool RecordingHost::ReadContextInt(const char* name, int* value)
{
    // The return value tells whether the name is known, so a stored 0 still returns true.
    auto found = context.find(name);
    if (found == context.end())
        return false;
    *value = found->second;
    return true;
}

// Dashboard values.

bool RecordingHost::GetOwnPet(PetInfo* record)
{
    if (!ownAvatar)
        return false;
    *record = ownPet;
    return true;
}

void RecordingHost::SetOwnAvatarLevel(int level)
{
    Record("SetOwnAvatarLevel " + std::to_string(level));
    // Kept apart from ownPet, whose record GetOwnPet goes on returning unchanged.
    avatarLevel = level;
}

bool RecordingHost::GetBuddyPet(PetInfo* record, int* ageGroupOut)
{
    if (!hasBuddy)
        return false;
    *record = buddyPet;
    *ageGroupOut = buddyAgeGroup;
    return true;
}

bool RecordingHost::GetModelTexts(int type, int ageGroupIn, std::string* typeName, std::string* sexText)
{
    // Type and age group must both match an entry; otherwise neither text is written.
    auto found = models.find({type, ageGroupIn});
    if (found == models.end())
        return false;
    *typeName = found->second.first;
    *sexText = found->second.second;
    return true;
}

bool RecordingHost::EvaluateCondition(const std::string& condition, int* result)
{
    // The condition is looked up by its exact text and not parsed, so "a>1" and "a > 1" are
    // different entries. A condition that is known to be false returns true with 0 in result.
    auto found = conditions.find(condition);
    if (found == conditions.end())
        return false;
    *result = found->second;
    return true;
}

// UI command handler.

namespace {

// Writes its calls and its deletion into the host's log.
class RecordingPetStatus : public PetStatusPanel {
public:
    explicit RecordingPetStatus(RecordingHost& host) : host_(host) {}
    ~RecordingPetStatus() override { host_.Record("delete PetStatus"); }
    HWND Create(HWND parent) override
    {
        host_.Record("PetStatus.Create");
        // The window is also kept in the host, so a test can still reach it after the panel is
        // gone.
        host_.petStatusWindows.push_back(MakeStatic(parent));
        return host_.petStatusWindows.back();
    }
    void ShowTip(int show) override { host_.Record("PetStatus.ShowTip " + std::to_string(show)); }
    void ArmHideTimer() override { host_.Record("PetStatus.ArmHideTimer"); }

private:
    RecordingHost& host_;
};

}  // namespace

PetStatusPanel* RecordingHost::NewPetStatusPanel()
{
    Record("new PetStatus");
    return new RecordingPetStatus(*this);
}

PetInfo MakeRecord(const std::string& jid, uint8_t presence, const std::string& displayName)
{
    // Fields not set here keep the defaults of PetInfo.
    PetInfo record;
    record.jid = jid;
    record.presence = presence;
    record.displayName = displayName;
    return record;
}

bool RecordingHost::PartnerRecord(PetInfo* record)
{
    // An empty address means no partner. Otherwise the record is built anew on each call, so
    // changes to the partner fields show at once.
    if (partnerAddress.empty())
        return false;
    *record = MakeRecord(partnerAddress, partnerPresence, partnerName);
    return true;
}

bool RecordingHost::FindBuddyRecord(int userId, PetInfo* record)
{
    auto found = roster.find(userId);
    if (found == roster.end())
        return false;
    *record = found->second;
    return true;
}

void RecordingHost::OpenIMDialog(IMMsg& message)
{
    // Logs that there is text but not the text itself, as in "OpenDialog 7 kind 1 unread 2 with
    // text".
    Record("OpenDialog " + std::to_string(message.peerUserId) + " kind " + std::to_string(message.kind) + " unread " +
           std::to_string(message.unread) + (message.text.empty() ? "" : " with text"));
}
