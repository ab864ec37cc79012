/*
 * Recognises a peer by the address without its resource, checked against the own record, the visit
 * partner and then the roster, and passes presence changes on to pet behaviour.
 */
#include "im/IMServerProgram.h"

#include "behavior/BehaviorFace.h"
#include "im/IMHost.h"
#include "petrec/PetInfo.h"
#include "im/im_manager_t.h"

namespace {

// Without a slash, find gives npos and substr keeps everything, so "a@b/home" and "a@b" both yield
// "a@b".
std::string Bare(const std::string& address)
{
    return address.substr(0, address.find('/'));
}

}  // namespace

bool IMServerProgram::IsKnownPeer(const std::string& address)
{
    im_manager_t* im = im_manager_t::Instance();
    if (im == nullptr || address.empty())
        return false;
    const std::string bare = Bare(address);
    if (const PetInfo* own = im->GetMyInfo())
        if (Bare(own->jid) == bare)
            return true;
    if (const PetInfo* partner = im->GetPartner())
        if (Bare(partner->jid) == bare)
            return true;
    return im->IsBuddy(bare);
}

int IMServerProgram::IdleMinutes()
{
    return shell_ != nullptr ? shell_->AutoAwayMinutes() : 5;
}

void IMServerProgram::Presence::OnPresenceChanged(int oldState, int newState, int message)
{
    // No null check is needed here, because PresenceHost hands this object out only when
    // behaviour_ is set.
    behaviour_->PresenceChanged(oldState, newState, message);
}

void IMServerProgram::Presence::SetEventFilter(DashBoardBase::EventFilter* filter)
{
    behaviour_->SetEventFilter(filter);
}
