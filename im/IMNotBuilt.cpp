/*
 * Forwards instant-messaging requests to two live objects, the im_manager_t session and the
 * IMServer hub, each looked up through its Instance() when a call arrives. The session exists
 * between StartSession and EndSession; the hub comes from NewServer. When the wanted object is
 * absent, a request does nothing or answers with a neutral value such as 0, false or an empty
 * string. Some realm, roster and buddy-request calls only write a log line and give such an
 * answer.
 */
#include "im/IMNotBuilt.h"

#include "foundation/core/NotBuiltYet.h"
#include "game/PetInfo.h"
#include "im/CDialogMsg.h"
#include "im/IMMsg.h"
#include "im/IMServer.h"
#include "im/im_manager_t.h"

void IMNotBuilt::StartSession()
{
    // A second start keeps the controller that is already there; replacing it here would lose the
    // pointer EndSession needs to delete it.
    if (im_manager_t::Instance() == nullptr)
        im_manager_t::SetInstance(new im_manager_t());
}

void IMNotBuilt::EndSession()
{
    if (im_manager_t* im = im_manager_t::Instance()) {
        // Logout runs while the controller is still the live instance. The pointer is cleared
        // before the delete, so code reached from the destructor finds no session instead of a
        // half-destroyed one.
        im->Logout();
        im_manager_t::SetInstance(nullptr);
        delete im;
    }
}

IMServer* IMNotBuilt::NewServer(HWND mainWindow)
{
    return new IMServer(mainWindow);
}

void IMNotBuilt::PublishMyInfo()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->PublishMyInfo();
}

void IMNotBuilt::Poll()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Poll();
}

void IMNotBuilt::Tick()
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->Tick();
}

bool IMNotBuilt::IsLoggedIn()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsLoggedIn();
}

int IMNotBuilt::Presence()
{
    // IsLoggedIn is true only with a live instance, so the second Instance() needs no null check
    // of its own.
    return IsLoggedIn() ? im_manager_t::Instance()->GetMyInfo()->presence : 0;
}

int IMNotBuilt::OwnPetLevel()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetMyInfo()->level : 0;
}

std::string IMNotBuilt::OwnAddress()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetMyInfo()->jid : std::string();
}

std::string IMNotBuilt::Realm()
{
    LogNotBuiltYet("IM realm (instant messaging)");
    return std::string();
}

std::string IMNotBuilt::GetVisitState()
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr ? im->GetVisitState() : std::string();
}

bool IMNotBuilt::IsInVisitState(const char* names)
{
    im_manager_t* im = im_manager_t::Instance();
    return im != nullptr && im->IsInState(names);
}

void IMNotBuilt::FireVisitEvent(const char* event)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->FireVisitEvent(event);
}

bool IMNotBuilt::PartnerRecord(PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    // No session and no partner give the same false, and *record is then left as the caller had
    // it.
    const PetInfo* partner = im != nullptr ? im->GetPartner() : nullptr;
    if (partner == nullptr)
        return false;
    *record = *partner;
    return true;
}

bool IMNotBuilt::FindBuddyRecord(int userId, PetInfo* record)
{
    im_manager_t* im = im_manager_t::Instance();
    const BuddyInfo* buddy = im != nullptr ? im->FindBuddy(userId) : nullptr;
    if (buddy == nullptr)
        return false;
    // Only the BuddyInfo part of the record is overwritten; what PetInfo adds keeps the caller's
    // values, unlike PartnerRecord, which assigns the whole record.
    static_cast<BuddyInfo&>(*record) = *buddy;
    return true;
}

void IMNotBuilt::SetPartnerAddress(const std::string&)
{
    LogNotBuiltYet("im_manager_t::SetPartnerJid (visits)");
}

void IMNotBuilt::SendBoxMsg(const std::string& address, const char* id, const std::string& payload)
{
    if (im_manager_t* im = im_manager_t::Instance())
        im->SendBoxMsg(address, id, payload);
}

int IMNotBuilt::BuddyCount()
{
    LogNotBuiltYet("roster size (instant messaging)");
    return 0;
}

int IMNotBuilt::BuddyLimit()
{
    LogNotBuiltYet("buddy limit (instant messaging)");
    return 0;
}

bool IMNotBuilt::HasPendingBuddyRequest(const std::string&)
{
    LogNotBuiltYet("pending buddy requests (instant messaging)");
    return false;
}

void IMNotBuilt::RequestAddBuddy(const std::string&)
{
    LogNotBuiltYet("im_manager_t::RequestAddBuddy (instant messaging)");
}

void IMNotBuilt::DeleteBuddy(const std::string&)
{
    LogNotBuiltYet("im_manager_t::DeleteBuddy (instant messaging)");
}

void IMNotBuilt::OpenDialog(IMMsg& message)
{
    if (IMServer* hub = IMServer::Instance())
        hub->OpenDialog(message);
}

void IMNotBuilt::DispatchQueued()
{
    if (IMServer* hub = IMServer::Instance())
        hub->DispatchQueued();
}

void IMNotBuilt::WatchBuddy(int userId, int operation)
{
    if (IMServer* hub = IMServer::Instance())
        hub->WatchBuddy(userId, operation);
}

void IMNotBuilt::PushMessage(IMMsg* message)
{
    // The caller gives the message away in either case, to the hub or to the delete below, and
    // must not use it after the call.
    if (IMServer* hub = IMServer::Instance())
        hub->PushMessage(message);
    else
        delete message;
}

void IMNotBuilt::ShowMessage(const char* text, HWND parent)
{
    CDialogMsg(text).DoModal(parent);
}

void IMNotBuilt::RunTestDialog(HWND)
{
    LogNotBuiltYet("CDialogTest (talk-script dialog)");
}
