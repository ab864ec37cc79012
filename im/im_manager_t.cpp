#include "im/im_manager_t.h"

#include <chrono>

#include "foundation/core/NotBuiltYet.h"
#include "game/PetInfo.h"
#include "im/box_client_t.h"
#include "world/multicat_t.h"

namespace {
im_manager_t* gInstance = nullptr;
}

im_manager_t::im_manager_t() : own_(new PetInfo), partner_(new PetInfo), spare_(new PetInfo)
{
}

im_manager_t::~im_manager_t()
{
    // The visit client and its session go before the records they point to.
    box_.reset();
    pendingSession_.reset();
    if (gInstance == this)
        gInstance = nullptr;
}

im_manager_t* im_manager_t::Instance()
{
    return gInstance;
}

void im_manager_t::SetInstance(im_manager_t* manager)
{
    gInstance = manager;
}

// Asked on every framework tick: silent until the IM layer exists.
bool im_manager_t::IsLoggedIn() const
{
    return false;
}

void im_manager_t::Logout()
{
}

bool im_manager_t::IsInState(const char* names) const
{
    if (!box_ || names == nullptr)
        return false;
    const std::string& state = box_->State();
    const std::string list(names);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find_first_of(", \t", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start && list.compare(start, end - start, state) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void im_manager_t::FireVisitEvent(const std::string& event)
{
    if (!box_) {
        LogNotBuiltYet("im_manager_t::FireVisitEvent before the IM login");
        return;
    }
    box_->Fire(event);
}

PetInfo* im_manager_t::GetMyInfo()
{
    // Filled when the IM layer publishes the own pet; empty until then.
    return own_.get();
}

PetInfo* im_manager_t::GetPartner()
{
    return partner_.get();
}

void im_manager_t::StartVisitClient()
{
    if (box_)
        return;
    box_.reset(new box_client_t(*this, *own_, *partner_));
    if (pendingSession_)
        box_->SetTwoPetSession(pendingSession_.release());
}

void im_manager_t::SetTwoPetSession(multicat_t* session)
{
    if (box_)
        box_->SetTwoPetSession(session);
    else
        pendingSession_.reset(session);
}

multicat_t* im_manager_t::GetTwoPetSession() const
{
    return box_ ? box_->GetTwoPetSession() : pendingSession_.get();
}

void im_manager_t::SetPresence(PresenceType, uint8_t, const std::string&)
{
    LogNotBuiltYet("im_manager_t::SetPresence (XMPP)");
}

void im_manager_t::MarkPartnerOffline(const std::string&)
{
    LogNotBuiltYet("im_manager_t::MarkPartnerOffline (roster)");
}

bool im_manager_t::IsBuddy(const std::string&)
{
    // No roster yet: nobody can start a visit.
    return false;
}

void im_manager_t::RefreshOwnRecord(PetInfo&)
{
    LogNotBuiltYet("im_manager_t::RefreshOwnRecord (own record)");
}

void im_manager_t::FireAttribEvent(const char*, const char*)
{
    LogNotBuiltYet("im_manager_t::FireAttribEvent (pet events)");
}

void im_manager_t::OnPartnerInfo(const PetInfo&)
{
}

uint32_t im_manager_t::Now()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

PetInfo* im_manager_t::FindBuddy(int)
{
    LogNotBuiltYet("im_manager_t::FindBuddy (IM)");
    return nullptr;
}

// The tick calls these every 100 ms: they stay silent until the IM layer exists.
void im_manager_t::PublishMyInfo()
{
}

void im_manager_t::Poll()
{
}

void im_manager_t::Tick()
{
    if (box_)
        box_->KeepAlive();
}

std::string im_manager_t::GetVisitState() const
{
    return box_ ? box_->State() : std::string();
}

void im_manager_t::SendBoxMsg(const std::string&, const char*, const std::string&)
{
    LogNotBuiltYet("im_manager_t::SendBoxMsg (IM)");
}

PetInfo* im_manager_t::GetOnlinePartner()
{
    return IsLoggedIn() && !partner_->jid.empty() ? partner_.get() : nullptr;
}

PetInfo* im_manager_t::GetSparePetInfo()
{
    spare_->Clear();
    return spare_.get();
}

PetInfo* im_manager_t::GetNpcPetInfo(int id)
{
    if (id < 100 || id > 999)
        return nullptr;
    std::unique_ptr<PetInfo>& record = npcs_[id];
    if (!record)
        record.reset(new PetInfo);
    record->Clear();
    record->petType = static_cast<uint8_t>(id & 0xff);
    return record.get();
}
