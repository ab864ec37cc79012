/*
 * Passes the program's instant-messaging calls on to the im_manager_t session and the IMServer
 * hub, and opens a few related windows. The own profile, partner and roster are read from the
 * session; dialogs, queued messages and presence belong to the hub. StartSession must come before
 * SetCredentials and Login, and NewServer before the dialog and queue calls, because the methods
 * look up the live object and, without one, do nothing or return a neutral value. A two-pet
 * session or a message that finds no receiver is deleted.
 */
#include "im/IMProgram.h"

#include "behavior/BehaviorFace.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "petrec/PetInfo.h"
#include "foundation/core/Log.h"
#include "im/BuddyListWindow.h"
#include "im/CDialogMsg.h"
#include "im/CDialogTest.h"
#include "im/IMMsg.h"
#include "im/IMHost.h"
#include "im/IMServer.h"
#include "im/ImSettings.h"
#include "im/im_client_t.h"
#include "im/im_manager_t.h"
#include "im/multicat_t.h"

namespace {

// The session controller answers this once it is signed in.
void LogNoLogin(const char* what)
{
    Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "%s: no IM login\n", what);
}

// The talk-script bench over pet behaviour: the live server's host's database, scripts queued
// there at priority 50.
class TestBench : public CDialogTest::Host {
public:
    explicit TestBench(BehaviorFace& behaviour) : behaviour_(behaviour) {}
    TalkScriptDb* Database() override { return behaviour_.HostTalkDb(); }
    void Rebuild() override
    {
        if (TalkScriptDb* db = Database())
            db->BuildDB();
    }
    bool Run(const TlkScriptEntry& script) override { return behaviour_.PlayScriptEntry(script, 50, nullptr); }

private:
    BehaviorFace& behaviour_;
};

}  // namespace

void IMProgram::StartSession()
{
    // An existing controller is kept untouched, and the buddy-request setting is not read again
    // for it. A new one gets its links and setting before SetInstance makes it visible to the
    // other methods.
    if (im_manager_t::Instance() == nullptr) {
        im_manager_t* im = new im_manager_t();
        // The controller is given the address of a member of this object, so EndSession has to run
        // before this object is destroyed.
        im->SetSessionHost(&hubLinks_);
        // Buddy requests are taken on their own only when the user chose so.
        im->SetAutoAddFriend(ReadAutoAddFriendSetting());
        im_manager_t::SetInstance(im);
    }
}

void IMProgram::EndSession()
{
    if (im_manager_t* im = im_manager_t::Instance()) {
        // Log out first, then unregister, then delete: after SetInstance(nullptr) the methods here
        // find no session, so none can reach the controller while it is being destroyed.
        im->Logout();
        im_manager_t::SetInstance(nullptr);
        delete im;
    }
}

bool IMProgram::HasSession()
{
    return im_manager_t::Instance() != nullptr;
}

void IMProgram::SetCredentials(const std::string& userName, const std::string& password, bool isDigest)
{
    // Credentials given before StartSession are dropped, not remembered for a later session.
    if (im_manager_t* im = im_manager_t::Instance())
        im->SetCredentials(userName, password, isDigest);
}

bool IMProgram::Login(int roleId, const std::string& realm, int maxBuddyCnt)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->Login(roleId, realm, maxBuddyCnt);
}

int IMProgram::ConnectState()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetConnectState() : -1;
}

multicat_t* IMProgram::NewTwoPetSession()
{
    im_manager_t* im = im_manager_t::Instance();
    // Both the session and the shell are needed. When both are missing, the log names the IM
    // session, since that is tested first.
    if (im == nullptr || shell_ == nullptr) {
        Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "no two-pet session: %s\n",
            im == nullptr ? "no IM session" : "no shell");
        return nullptr;
    }
    return shell_->NewTwoPetSession(*im);
}

void IMProgram::SetTwoPetSession(multicat_t* session)
{
    // The caller gives the object up with this call: with no controller to receive it, it is
    // deleted here and must not be used afterwards.
    if (im_manager_t* im = im_manager_t::Instance())
        im->SetTwoPetSession(session);
    else
        delete session;
}

void IMProgram::SetSignature(const std::string& text)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SetSignature(text);
}

const std::map<int, BuddyInfo>& IMProgram::BuddyMap()
{
    // Static because a reference is returned: a local empty map would be gone by the time the
    // caller reads it.
    static const std::map<int, BuddyInfo> kNone;
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetBuddyMap() : kNone;
}

BuddyInfo* IMProgram::FindBuddy(int userId)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->FindBuddy(userId) : nullptr;
}

void IMProgram::AddInfoCallback(buddy_callback_t* request)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->AddInfoCallback(request);
}

void IMProgram::RemoveInfoCallback(buddy_callback_t* request)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->RemoveInfoCallback(request);
}

void IMProgram::RequestPetInfo(buddy_callback_t& request, int userId)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->RequestPetInfo(request, userId);
}

void IMProgram::SetActivityName(const std::string& name)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SetActivityName(name);
}

ServerBase* IMProgram::NewServer(HWND mainWindow)
{
    // The new hub registers itself as IMServer::Instance() in its constructor, which is how the
    // later dialog, queue and presence calls find it.
    return new IMServer(mainWindow, IMServer::NewProgramHost(&behaviour_, shell_));
}

bool IMProgram::AddDialogCreator(IMDialogCreator* creator)
{
    // The creator is given away whatever the answer: false means that no hub was live and the
    // creator has been deleted.
    return IMServer::AddToLiveHub(creator);
}

void IMProgram::PublishMyInfo()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->PublishMyInfo();
}

void IMProgram::Poll()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Poll();
}

void IMProgram::Tick()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Tick();
}

void IMProgram::PostPresence(int message)
{
    if (IMServer* hub = IMServer::Instance())
        hub->Presence().Post(message);
}

bool IMProgram::IsLoggedIn()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsLoggedIn();
}

int IMProgram::Presence()
{
    // Needs a login, not just a session; OwnPetLevel and OwnAddress below read the same record
    // without asking for one.
    const PetInfo* own = IsLoggedIn() ? im_manager_t::Instance()->GetMyInfo() : nullptr;
    return own != nullptr ? own->presence : 0;
}

int IMProgram::OwnPetLevel()
{
    im_manager_t* im = im_manager_t::Instance();
    const PetInfo* own = im != nullptr ? im->GetMyInfo() : nullptr;
    return own != nullptr ? own->level : 0;
}

std::string IMProgram::OwnAddress()
{
    im_manager_t* im = im_manager_t::Instance();
    const PetInfo* own = im != nullptr ? im->GetMyInfo() : nullptr;
    return own != nullptr ? own->jid : std::string();
}

PetInfo* IMProgram::OwnRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    // The pointer comes straight from the controller, so do not keep it past EndSession, which
    // deletes that controller.
    return im != nullptr ? im->GetMyInfo() : nullptr;
}

PetInfo* IMProgram::OnlinePartnerRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetOnlinePartner() : nullptr;
}

PetInfo* IMProgram::SpareRecord()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetSparePetInfo() : nullptr;
}

PetInfo* IMProgram::NpcRecord(int id)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetNpcPetInfo(id) : nullptr;
}

std::string IMProgram::Realm()
{
    im_manager_t* im = im_manager_t::Instance();
    // An empty realm is treated like a missing session: both are logged and answered with an empty
    // string.
    if (im == nullptr || im->Realm().empty()) {
        LogNoLogin("IM realm");
        return std::string();
    }
    return im->Realm();
}

std::string IMProgram::GetVisitState()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetVisitState() : std::string();
}

bool IMProgram::IsInVisitState(const char* names)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsInState(names);
}

void IMProgram::FireVisitEvent(const char* event)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->FireVisitEvent(event);
}

bool IMProgram::PartnerRecord(PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    const PetInfo* partner = im != nullptr ? im->GetPartner() : nullptr;
    if (partner == nullptr)
        return false;
    *record = *partner;
    return true;
}

bool IMProgram::FindBuddyRecord(int userId, PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    const BuddyInfo* buddy = im != nullptr ? im->FindBuddy(userId) : nullptr;
    if (buddy == nullptr)
        return false;
    // Assigns just the BuddyInfo part; the fields PetInfo adds stay as the caller left them, so a
    // reused record still carries its old values there.
    static_cast<BuddyInfo&>(*record) = *buddy;
    return true;
}

void IMProgram::SetPartnerAddress(const std::string& address)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SetPartnerJid(address);
    else
        LogNoLogin("visit partner");
}

void IMProgram::SendBoxMsg(const std::string& address, const char* id, const std::string& payload)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SendBoxMsg(address, id, payload);
}

bool IMProgram::SendChat(int userId, const std::string& text, const std::string& address)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->SendChat(userId, text, address);
}

std::vector<BuddyInfo> IMProgram::Roster()
{
    // The cards are copied in ascending user id, the order of the map. Unlike the reference from
    // BuddyMap, the result is unaffected by later changes to the roster.
    std::vector<BuddyInfo> cards;
    if (im_manager_t* im = im_manager_t::Instance())
        for (const auto& entry : im->GetBuddyMap())
            cards.push_back(entry.second);
    return cards;
}

int IMProgram::BuddyCount()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->BuddyCount() : 0;
}

int IMProgram::BuddyLimit()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->BuddyLimit() : 0;
}

bool IMProgram::HasPendingBuddyRequest(const std::string& address)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->HasPendingBuddyRequest(address);
}

void IMProgram::RequestAddBuddy(const std::string& address)
{
    im_manager_t* im = im_manager_t::Instance();
    // A request made while signed out is logged and dropped; it is not kept for the next login.
    if (im == nullptr || !im->IsLoggedIn()) {
        LogNoLogin("buddy request");
        return;
    }
    im->RequestAddBuddy(address);
}

void IMProgram::DeleteBuddy(const std::string& address)
{
    im_manager_t* im = im_manager_t::Instance();
    if (im == nullptr || !im->IsLoggedIn()) {
        LogNoLogin("deleting a buddy");
        return;
    }
    // Only the buddy of exactly that address.
    const BuddyInfo* buddy = im->FindBuddy(ImUserId(address));
    // The address is compared without the part from the first '/': "ann@host/pc" becomes
    // "ann@host" and must equal the card's jid. Without a '/', find gives npos and substr keeps
    // the whole address. A different buddy found under the same id is thus left alone.
    if (buddy != nullptr && buddy->jid == address.substr(0, address.find('/')))
        im->DeleteBuddy(ImUserId(address));
}

void IMProgram::OpenDialog(IMMsg& message)
{
    if (IMServer* hub = IMServer::Instance())
        hub->OpenDialog(message);
}

void IMProgram::DispatchQueued()
{
    if (IMServer* hub = IMServer::Instance())
        hub->DispatchQueued();
}

void IMProgram::WatchBuddy(int userId, int operation)
{
    if (IMServer* hub = IMServer::Instance())
        hub->WatchBuddy(userId, operation);
}

void IMProgram::PushMessage(IMMsg* message)
{
    // Ownership moves in with the call; a message that finds no hub is deleted, not kept for a
    // later one.
    if (IMServer* hub = IMServer::Instance())
        hub->PushMessage(message);
    else
        delete message;
}

void IMProgram::ShowMessage(const char* text, HWND parent)
{
    CDialogMsg(text).DoModal(parent);
}

void IMProgram::RunTestDialog(HWND parent)
{
    // The bench can live on the stack because DoModal returns only once the dialog has ended.
    TestBench bench(behaviour_);
    CDialogTest(bench).DoModal(parent);
}

HWND IMProgram::CreateBuddyList(HWND parent)
{
    return CreateBuddyListWindow(parent, client_);
}
