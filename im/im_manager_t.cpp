#include "im/im_manager_t.h"

#include "foundation/core/NotBuiltYet.h"
#include "game/PetInfo.h"

namespace {
im_manager_t* gInstance = nullptr;
}

im_manager_t::im_manager_t() : spare_(new PetInfo)
{
}

im_manager_t::~im_manager_t()
{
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

bool im_manager_t::IsInState(const char*) const
{
    LogNotBuiltYet("im_manager_t::IsInState (IM)");
    return false;
}

void im_manager_t::FireVisitEvent(const std::string&)
{
    LogNotBuiltYet("im_manager_t::FireVisitEvent (visits)");
}

PetInfo* im_manager_t::GetMyInfo()
{
    // Filled when the IM layer publishes the own pet; empty until then.
    static PetInfo own;
    return &own;
}

PetInfo* im_manager_t::GetPartner()
{
    LogNotBuiltYet("im_manager_t::GetPartner (IM)");
    return nullptr;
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
}

std::string im_manager_t::GetVisitState() const
{
    LogNotBuiltYet("im_manager_t::GetVisitState (visits)");
    return std::string();
}

void im_manager_t::SendBoxMsg(const std::string&, const char*, const std::string&)
{
    LogNotBuiltYet("im_manager_t::SendBoxMsg (IM)");
}

PetInfo* im_manager_t::GetOnlinePartner()
{
    // No partner is ever set until visits exist.
    return nullptr;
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
