// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"
#include "net/FixedField.h"
#include "net/ProtocolDispatcher.h"
#include "net/UserProfile.h"

#include "app/FrameworkHost.h"
#include "app/FrameworkServer.h"
#include "app/MainServer.h"
#include "app/userdata/UserDataCleaner.h"
#include "app/ScriptEvtHandle.h"
#include "app/UIHelper.h"
#include "app/userdata/UserRegistry.h"

#include "foundation/core/CmdDispatcher.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/core/NotBuiltYet.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/sys/SysUtil.h"
#include "foundation/core/SystemServer.h"
#include "foundation/data/SystemValues.h"
#include "gfx/GfxServer.h"
#include "im/CDialogMsg.h"
#include "im/IMMsg.h"
#include "im/IMServer.h"
#include "im/im_manager_t.h"
#include "game/PetInfo.h"

#include <cstring>

namespace {

// The host put in place of the program's own, or null for none. It is not owned: whoever installs
// one must keep it alive until another, or null, is installed.
FrameworkHost* gInstalled = nullptr;

// The data root is the configuration's (empty before it ran: then nothing is touched).
UserDataPlaces ProgramPlaces()
{
    // Worked out anew for each use, so a data root configured later is picked up by the next call.
    UserDataPlaces places;
    places.programFolder = GetExeDir();
    if (ScriptServer* script = ScriptServer::Instance())
        places.dataRoot = script->GetSysValues().GetString(kSysRootFolder, "");
    return places;
}

}  // namespace

// The program's own host is made on the first call, even when an installed one is returned, and
// lives until the program ends.
FrameworkHost& FrameworkHost::Current()
{
    static FrameworkHost program;
    return gInstalled != nullptr ? *gInstalled : program;
}

// Takes effect from the next Current() call; a reference fetched earlier still points to the
// former host. Null brings back the program's own.
void FrameworkHost::Install(FrameworkHost* host)
{
    gInstalled = host;
}

// This maker and the four after it return a new object on each call and keep no pointer to it, so
// the caller has to hold on to the result.
SystemServer* FrameworkHost::NewSystemServer() { return new SystemServer(); }
ScriptServer* FrameworkHost::NewScriptServer() { return new ScriptServer(); }
DataMgrServer* FrameworkHost::NewDataMgrServer(ScriptValInt* values) { return new DataMgrServer(values); }
GfxServer* FrameworkHost::NewGfxServer(HWND mainWindow, int petRows) { return new GfxServer(mainWindow, petRows); }
IMServer* FrameworkHost::NewIMServer(HWND mainWindow) { return new IMServer(mainWindow); }

ServerBase* FrameworkHost::NewBehaviorServer()
{
    LogNotBuiltYet("BehaviorServer (pet behaviour)");
    return nullptr;
}

bool FrameworkHost::InitWorld()
{
    LogNotBuiltYet("WorldMgr::Init (game tables)");
    return false;
}

void FrameworkHost::ClearWorld() {}
void FrameworkHost::ResetAvatars() {}
void FrameworkHost::ClearAvatars() {}
bool FrameworkHost::HasOwnAvatar() { return false; }
void FrameworkHost::SetOwnPet(unsigned) { LogNotBuiltYet("MBehControl::SetOwnPet (pets)"); }
void FrameworkHost::MakeDefaultPet() {}
bool FrameworkHost::OwnPetCanPK() { return false; }
// Read from the own record the IM manager holds, not from a pet on the desktop. Without a manager
// the level is 0.
int FrameworkHost::OwnPetLevel()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetMyInfo()->level : 0;
}

int FrameworkHost::LevelOfExp(int)
{
    LogNotBuiltYet("LevelOfExp (game world)");
    return 0;
}

int FrameworkHost::MinTravelLevel()
{
    return CBusinessInterface::Instance()->MinTravelLevel();
}

void FrameworkHost::SetPreviewFile(ServerBase*, const char*) {}
void FrameworkHost::AddTalkExecutor(ServerBase*) {}

bool FrameworkHost::RunScriptFile(ServerBase*, const char*, const char*)
{
    LogNotBuiltYet("BehaviorServer::RunScriptFile (action models)");
    return false;
}

void FrameworkHost::NewsTick() {}

bool FrameworkHost::RequestNews()
{
    LogNotBuiltYet("CNews::RequestNews (news)");
    return false;
}

void FrameworkHost::AttachScriptEvents(CmdDispatcher* dispatcher, GfxServer*)
{
    // Stateless: one for the whole run. The pet windows' input reaches it once the graphics
    // server reports input.
    static ScriptEvtHandle handler;
    // The dispatcher is given the handler's address, which is why the handler is static: a local
    // one would be gone when this method returns.
    if (dispatcher != nullptr)
        dispatcher->AddHandler(&handler);
}

void FrameworkHost::LoadDesktopWatcher() {}
void FrameworkHost::DeleteDesktopWatcher() {}

bool FrameworkHost::GetProfileTexts(std::string* birth, std::string* area, std::string* job)
{
    UserProfile* profile = nullptr;
    // Both the result and the pointer are checked before anything is written, so on false the
    // three texts keep what they held.
    if (!CBusinessInterface::Instance()->GetProfileData(profile) || profile == nullptr)
        return false;
    *birth = FieldText(profile->birth);
    *area = FieldText(profile->area);
    *job = FieldText(profile->job);
    return true;
}

std::string FrameworkHost::ReadWorldText(const char* name)
{
    LogNotBuiltYet((std::string("world text ") + name).c_str());
    return std::string();
}

bool FrameworkHost::PollGameServer()
{
    return CBusinessInterface::Instance()->Poll();
}

void FrameworkHost::ConnectAccountServer(const std::string& address, int port, ProtocolDispatcher* listener)
{
    CBusinessInterface* client = CBusinessInterface::Instance();
    // The reset comes before the connect, since the other way round it would hit the connection
    // just begun.
    client->Reset(0);
    client->Connect(address, port, "/accountDispatcher", listener);
}

bool FrameworkHost::Logout()
{
    return CBusinessInterface::Instance()->Logout();
}

void FrameworkHost::DestroyGameClient()
{
    // The methods here fetch the client through Instance() at each call instead of storing it, so
    // none of them is left with a pointer to the destroyed one.
    CBusinessInterface::DestroyInstance();
}

// Does nothing while there is no IM manager. PollIM, TickIM and FireVisitEvent follow the same
// rule, so their callers need no check of their own.
void FrameworkHost::PublishMyInfo()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->PublishMyInfo();
}

void FrameworkHost::PollIM()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Poll();
}

void FrameworkHost::TickIM()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Tick();
}

// An empty text is also the answer when there is no IM manager.
std::string FrameworkHost::GetVisitState()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetVisitState() : std::string();
}

// Without an IM manager the answer is false whatever names are asked for, so false alone does not
// prove that a visit is in some other state.
bool FrameworkHost::IsInVisitState(const char* names)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsInState(names);
}

void FrameworkHost::SendToPartner(const char* id, const std::string& payload)
{
    // The partner is looked up at each send, through PartnerAddress and PartnerRecord, so the
    // message goes to the partner of this moment. With no partner the payload is dropped without a
    // report.
    const std::string partner = PartnerAddress();
    if (!partner.empty())
        SendBoxMsg(partner, id, payload);
}

void FrameworkHost::PostPresence(int) {}

void FrameworkHost::OpenWindow(const char* windowClass, HWND, int)
{
    LogNotBuiltYet((std::string(windowClass) + " (game windows)").c_str());
}

void FrameworkHost::OpenChangeColor(HWND)
{
    LogNotBuiltYet("CHtmlRetPet2::InitChangeColor (game windows)");
}

void FrameworkHost::ShowNotice(const char* text, const char* title)
{
    LogNotBuiltYet((std::string("ShowMessageDlg ") + title + text).c_str());
}

bool FrameworkHost::OpenPetCentrePage(const char*)
{
    LogNotBuiltYet("CHtmPetCentre::OpenPage (game windows)");
    return false;
}

void FrameworkHost::ClosePetCentre() {}

HWND FrameworkHost::CreatePetInfoWindow(HWND, int)
{
    LogNotBuiltYet("CHtmlAttrib::Create (game windows)");
    return nullptr;
}

HWND FrameworkHost::CreateKeptWindow(const char* windowClass, const char*, HWND)
{
    LogNotBuiltYet((std::string(windowClass) + " (game windows)").c_str());
    return nullptr;
}

HWND FrameworkHost::CreateLitePanel(int, HWND)
{
    LogNotBuiltYet("CHtmlLiteTrans (game windows)");
    return nullptr;
}

bool FrameworkHost::PetOwnsItem(int)
{
    LogNotBuiltYet("CPackage::GetItems (pets)");
    return false;
}

void FrameworkHost::PostToAllHtmlWindows(UINT, WPARAM)
{
    LogNotBuiltYet("OpenWindowSet::PostToAll (window framework)");
}

void FrameworkHost::ClearAllUserData()
{
    UserDataCleaner(ProgramPlaces()).ClearAllUserData();
}

// Goes from the framework to its graphics server and asks that. If either is absent the answer is
// false, so false can also mean that the graphics are not up.
bool FrameworkHost::ArePetsVisible()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    GfxServer* gfx = framework != nullptr ? framework->GetGfxServer() : nullptr;
    return gfx != nullptr && gfx->ArePetsVisible();
}

void FrameworkHost::SetPetsVisible(int)
{
    LogNotBuiltYet("GfxServer::SetPetsVisible (pet windows)");
}

void FrameworkHost::EnablePlayerSound(int)
{
    LogNotBuiltYet("GfxServer::EnablePlayerSound (pet windows)");
}

bool FrameworkHost::IsIMLoggedIn()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsLoggedIn();
}

void FrameworkHost::FireVisitEvent(const char* event)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->FireVisitEvent(event);
}

std::string FrameworkHost::ImRealm()
{
    LogNotBuiltYet("IM realm (instant messaging)");
    return std::string();
}

bool FrameworkHost::HasPendingBuddyRequest(const std::string&)
{
    LogNotBuiltYet("pending buddy requests (instant messaging)");
    return false;
}

// Without an IM manager the message is dropped, not queued, and the caller gets no sign of it.
void FrameworkHost::SendBoxMsg(const std::string& address, const char* id, const std::string& payload)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SendBoxMsg(address, id, payload);
}

// Taken from the same own record as OwnPetLevel; empty without an IM manager.
std::string FrameworkHost::OwnAddress()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetMyInfo()->jid : std::string();
}

std::string FrameworkHost::PartnerAddress()
{
    PetInfo partner;
    // The local record is filled only when PartnerRecord answers true, so its address is read only
    // in that case.
    return PartnerRecord(&partner) ? partner.jid : std::string();
}

void FrameworkHost::DeleteBuddy(const std::string&)
{
    LogNotBuiltYet("im_manager_t::DeleteBuddy (instant messaging)");
}

int FrameworkHost::BuddyCount()
{
    LogNotBuiltYet("roster size (instant messaging)");
    return 0;
}

int FrameworkHost::BuddyLimit()
{
    LogNotBuiltYet("buddy limit (instant messaging)");
    return 0;
}

void FrameworkHost::RequestAddBuddy(const std::string&)
{
    LogNotBuiltYet("im_manager_t::RequestAddBuddy (instant messaging)");
}

int FrameworkHost::PetIdInRow(int)
{
    LogNotBuiltYet("MBehControl::GetIdInRow (pets)");
    return 0;
}

void FrameworkHost::ShowPetTip(const char* tipId, int)
{
    LogNotBuiltYet((std::string("ShowPetMessage ") + tipId).c_str());
}

void FrameworkHost::SwitchToPlaceholderUser()
{
    // The switch needs a running main server, but the line after it does not: the remembered name
    // is emptied in either case.
    if (MainServer* server = MainServer::Instance())
        server->SwitchUser("user");
    // Comes after the switch so that the empty name is the one that remains, even if switching
    // users stores a name itself.
    UserDataCleaner(ProgramPlaces()).WriteUserDat(std::string());
}

// UI command handler.

PetStatusPanel* FrameworkHost::NewPetStatusPanel()
{
    LogNotBuiltYet("CHtmlPetStatus (window framework)");
    return nullptr;
}

void FrameworkHost::PlaceBesideTrayButton(HWND, const char*)
{
    LogNotBuiltYet("FindTrayIconRect (window framework)");
}

int FrameworkHost::RowOfKind(int)
{
    LogNotBuiltYet("MBehControl::GetRowOfKind (pets)");
    return 0;
}

void FrameworkHost::CopyRowSnapshot(int)
{
    LogNotBuiltYet("GfxServer::SaveRowSnapshot (pet graphics)");
}

void FrameworkHost::RunTestDialog(HWND)
{
    LogNotBuiltYet("CDialogTest (talk-script dialog)");
}

void FrameworkHost::ShowStringMessage(int id, HWND parent)
{
    // An id beyond the table's 16 bits would wrap round to another text: it has none.
    char text[1024] = {};
    // An id such as 65537 or -1 skips the load and leaves the buffer empty; the dialog still
    // opens, without a text. A text longer than the buffer is cut to 1023 characters and its
    // closing zero.
    if (id >= 0 && id <= 0xFFFF)
        LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof(text));
    // Modal, so the call returns only when the dialog is closed, and the local buffer lives at
    // least that long.
    CDialogMsg(text).DoModal(parent);
}

bool FrameworkHost::PetCanPK(int)
{
    LogNotBuiltYet("Avatar::CanPK (pets)");
    return false;
}

int FrameworkHost::MinPkLevel()
{
    return CBusinessInterface::Instance()->MinPkLevel();
}

void FrameworkHost::OpenPkRequest(const PetInfo&, HWND)
{
    LogNotBuiltYet("CHtmlPkRequest (game windows)");
}

void FrameworkHost::OpenPkBar(HWND)
{
    LogNotBuiltYet("CHtmlPkBar (game windows)");
}

void FrameworkHost::RespondToChallenge(bool)
{
    LogNotBuiltYet("multicat_t::Respond (two-pet session)");
}

// Hands out a copy, so the caller holds no pointer into the IM manager's data, and later changes
// there do not show in it. On false the record is left as it was.
bool FrameworkHost::PartnerRecord(PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    const PetInfo* partner = im != nullptr ? im->GetPartner() : nullptr;
    if (partner == nullptr)
        return false;
    *record = *partner;
    return true;
}

// Works like PartnerRecord, but for the buddy with that user id: a copy on success, and an
// untouched record when there is no IM manager or no such buddy.
bool FrameworkHost::FindBuddyRecord(int userId, PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    const PetInfo* buddy = im != nullptr ? im->FindBuddy(userId) : nullptr;
    if (buddy == nullptr)
        return false;
    *record = *buddy;
    return true;
}

void FrameworkHost::SetPartnerAddress(const std::string&)
{
    LogNotBuiltYet("im_manager_t::SetPartnerJid (visits)");
}

void FrameworkHost::OpenIMDialog(IMMsg& message)
{
    // The dialogs belong to the IM server, not to the IM manager the other calls use. Without the
    // server no dialog opens and the message stays with the caller.
    if (IMServer* hub = IMServer::Instance())
        hub->OpenDialog(message);
}

void FrameworkHost::RegisterShowHotkey(HWND window, bool enable)
{
    UIHelper::RegisterShowHotkey(window, enable);
}

bool FrameworkHost::FindEventDef(const std::string&, EventDef*)
{
    LogNotBuiltYet("Evt2Emotion::Find (game tables)");
    return false;
}

bool FrameworkHost::AddDashboardEvent(ScriptVal*)
{
    LogNotBuiltYet("DashBoard::AddEvent (pet behaviour)");
    return false;
}

bool FrameworkHost::ReadContextInt(const char*, int*)
{
    LogNotBuiltYet("behaviour context variables (pet behaviour)");
    return false;
}

void FrameworkHost::SetAutoRun(bool enable)
{
    UserRegistry(ProgramPlaces()).SetAutoRun(enable);
}

bool FrameworkHost::IsOwnProcessForeground()
{
    // The leading :: picks the global function. Without it the name would mean this method, which
    // would call itself without end.
    return ::IsOwnProcessForeground();
}

// Waits while keeping the thread's windows alive: it empties the message queue, then sleeps until
// new input comes or the time is up, and starts again. Handlers run inside the wait, so a caller
// must expect its state to have changed by the time this returns.
void FrameworkHost::WaitHandlingMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        // The queue has to be emptied before sleeping, because MsgWaitForMultipleObjects does not
        // wake for messages that an earlier peek has already seen.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The peek has removed the quit from the queue, so it is posted again with the same
            // exit code and the wait ends early.
            if (msg.message == WM_QUIT) {
                // The loop that owns the quit must still see it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32 milliseconds.
        const DWORD spent = GetTickCount() - start;
        // Tested after the queue is emptied, so a wait of 0 still handles what is pending, and the
        // subtraction below cannot go under zero. A slow handler can stretch the wait beyond the
        // time asked for.
        if (spent >= milliseconds)
            return;
        // Sleeps for the rest only: of 500 milliseconds with 120 spent, at most 380 remain. No
        // handles are given, so input or the timeout ends the sleep.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    }
}

// Dashboard values.

bool FrameworkHost::GetOwnPet(PetInfo*)
{
    LogNotBuiltYet("MBehControl::GetOwnAvatar (pets)");
    return false;
}

int FrameworkHost::OwnAvatarLevel()
{
    LogNotBuiltYet("Avatar::GetLevel (pets)");
    return 0;
}

void FrameworkHost::SetOwnAvatarLevel(int)
{
    LogNotBuiltYet("Avatar::SetLevel (pets)");
}

int FrameworkHost::OwnAvatarAgeGroup()
{
    LogNotBuiltYet("Avatar::GetAgeGroup (pets)");
    return 0;
}

bool FrameworkHost::GetBuddyPet(PetInfo*, int*)
{
    LogNotBuiltYet("MBehControl::GetBuddyAvatar (pets)");
    return false;
}

bool FrameworkHost::GetModelTexts(int, int, std::string*, std::string*)
{
    LogNotBuiltYet("WorldMgr::GetModelBasicInfo (game tables)");
    return false;
}

int FrameworkHost::CountPlayerPets()
{
    LogNotBuiltYet("MBehControl::CountPlayerPets (pets)");
    return 0;
}

void FrameworkHost::TickDesktopWatcher()
{
    LogNotBuiltYet("DesktopWatcher::Tick (pet behaviour)");
}

uint32_t FrameworkHost::RecycleBinValue()
{
    LogNotBuiltYet("DesktopWatcher recycle bin (pet behaviour)");
    return 0;
}

int FrameworkHost::IMPresence()
{
    // Being logged in also proves that the IM manager exists, which is why the return below uses
    // Instance() without a null check.
    if (!IsIMLoggedIn())
        return 0;
    return im_manager_t::Instance()->GetMyInfo()->presence;
}

std::map<std::string, std::string> FrameworkHost::SkillEvents()
{
    LogNotBuiltYet("skill-event table (game tables)");
    return {};
}

bool FrameworkHost::EvaluateCondition(const std::string&, int*)
{
    LogNotBuiltYet("EvaluateExpression (pet behaviour)");
    return false;
}

ScriptVal* FrameworkHost::DashboardRecord()
{
    LogNotBuiltYet("BehSvr_GetDashboard (pet behaviour)");
    return nullptr;
}

bool FrameworkHost::GetGameClientFacts(GameClientFacts* facts)
{
    CBusinessInterface* client = CBusinessInterface::Instance();
    UserProfile* profile = nullptr;
    RoleList* roles = nullptr;
    ServerFlags flags;
    // The profile, the role list and the flags must all be there before the first fact is written,
    // so on false the caller's facts are unchanged and never half filled.
    if (client == nullptr || !client->GetProfileData(profile) || profile == nullptr || !client->GetRoleList(roles) ||
        roles == nullptr || !client->GetServerFlags(flags))
        return false;
    facts->roleCount = static_cast<int>(roles->size());
    // The e-mail address is taken from the profile's extra field.
    facts->email = FieldText(profile->extra);
    facts->gold = profile->gold;
    facts->badges = profile->badges;
    facts->copper = profile->copper;
    facts->adult = flags.adult;
    facts->playTimeMs = flags.playTimeMs;
    return true;
}

void FrameworkHost::TrimWorkingSet()
{
    // Passing -1 for both sizes is the Windows way to ask for as many pages as possible to be
    // removed from the working set. The memory stays allocated, and pages return by page faults
    // when next touched, so trimming too often would cost speed.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
