#include "world/MBehControl.h"

#include <chrono>
#include <cstdio>

#include "behavior/Behavior.h"
#include "behavior/board/BehaviorQueue.h"
#include "behavior/board/DashBoardBase.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "net/RoleRecord.h"
#include "world/AvatarHost.h"
#include "world/GfxConfig.h"
#include "world/WorldMgr.h"

namespace {

// An IM address without its resource, letters folded: "Ann@Host/felbix" is "ann@host".
std::string BareAddress(const std::string& address)
{
    std::string bare = address.substr(0, address.find('/'));
    for (char& c : bare)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return bare;
}

}  // namespace

MBehControl::MBehControl(WorldMgr& world, AvatarHost* sources) : world_(world), sources_(sources) {}

MBehControl::~MBehControl() = default;

void MBehControl::DetachQueue(BehaviorQueue* queue)
{
    if (queue_ == queue)
        queue_ = nullptr;
}

DashBoardBase* MBehControl::PetBoard()
{
    return queue_ != nullptr ? queue_->PetBoard() : nullptr;
}

void MBehControl::OnPresenceChanged(int oldState, int newState, int)
{
    if (host_ == nullptr || !host_->IsFrameworkInitialized())
        return;
    if (oldState == 6 && newState == 1) {
        host_->FireUIEvent("systemreturn");
        host_->UpdateDashboard(true);
        return;
    }
    if (oldState == 0)
        return;
    host_->UpdateDashboard(true);
}

int MBehControl::GetActorOfPet(int petId)
{
    Avatar* avatar = FindAvatar(petId);
    return avatar != nullptr ? avatar->GetActor() : -1;
}

bool MBehControl::OnAddBeh(Behavior* behavior)
{
    if (behavior == nullptr)
        return false;
    if (CountPlayerPets() > 1)
        return BehControl::OnAddBeh(behavior);
    if (GetOwnAvatar() != nullptr)
        return true;
    if (behavior->UsesOnlyNpcActors())
        return true;
    delete behavior;
    return false;
}

int MBehControl::GetActorRow(int actor)
{
    Avatar* avatar = avatars_.FindActor(actor);
    return avatar != nullptr ? avatar->GetRow() : 0;
}

bool MBehControl::ResetAvatars()
{
    avatars_.Clear();
    Avatar spare(sources_);
    spare.SetActor(0);
    spare.SetRow(0);
    spare.SetPetId(0);
    avatars_.Add(spare).MakeDefaultPet();
    return true;
}

void MBehControl::ClearAvatars()
{
    avatars_.Clear();
}

Evt2Emotion* MBehControl::GetEventTable()
{
    return &world_.GetEventTable();
}

TalkScriptDb* MBehControl::GetTalkDb()
{
    return &world_.GetTalkDB();
}

WordTable* MBehControl::GetWordTable()
{
    return &world_.wordTable;
}

Avatar* MBehControl::FindAvatar(int petId)
{
    return avatars_.FindAvatar(petId);
}

Avatar* MBehControl::GetOwnAvatar()
{
    return avatars_.FindActor(1);
}

int MBehControl::GetBuddyPetId()
{
    Avatar* buddy = avatars_.FindActor(2);
    return buddy != nullptr ? buddy->GetPetId() : 0;
}

int MBehControl::GetIdInRow(int row)
{
    for (Avatar& avatar : avatars_.List())
        if (avatar.GetRow() == row)
            return avatar.GetPetId();
    return 0;
}

int MBehControl::GetPetTypeOf(int petId)
{
    Avatar* avatar = FindAvatar(petId);
    return avatar != nullptr ? avatar->GetPetType() : 0;
}

int MBehControl::CountPlayerPets()
{
    int count = 0;
    for (Avatar& avatar : avatars_.List())
        if (avatar.GetPetId() != 0 && !IsNpcId(avatar.GetPetId()))
            ++count;
    return count;
}

int MBehControl::OwnLevelFromRole()
{
    const RoleRecord* role = sources_ != nullptr ? sources_->OwnRole() : nullptr;
    return world_.LevelOfExp(role != nullptr ? role->experience : 0);
}

void MBehControl::SetOwnPet(int petId)
{
    if (DashBoardBase* board = PetBoard())
        board->SetActorId(1, petId);
    if (Avatar* own = GetOwnAvatar()) {
        own->SetActor(1);
        own->SetRow(1);
        own->SetPetId(petId);
        own->Refresh();
        own->SetLevel(OwnLevelFromRole());
        return;
    }
    Avatar own(sources_);
    own.SetPetId(petId);
    own.SetActor(1);
    own.SetRow(1);
    Avatar& added = avatars_.Add(own);
    added.Refresh();
    added.SetLevel(OwnLevelFromRole());
    if (host_ != nullptr) {
        host_->PublishMyInfo();
        host_->UpdateDashboard(true);
    }
}

void MBehControl::OnBuddyConnect(int petId)
{
    if (host_ != nullptr) {
        if (!host_->IsRosterBuddy(petId))
            host_->WatchBuddy(petId, 0);
        host_->DispatchChannelCommand("buddyconn");
    }
    if (DashBoardBase* board = PetBoard())
        board->SetActorId(2, petId);
    if (Avatar* buddy = FindAvatar(petId)) {
        buddy->SetActor(2);
        buddy->SetRow(2);
        buddy->Refresh();
        return;
    }
    Avatar buddy(sources_);
    buddy.SetActor(2);
    buddy.SetRow(2);
    buddy.SetPetId(petId);
    avatars_.Add(buddy).Refresh();
}

void MBehControl::OnBuddyDisconnect(int petId)
{
    if (petId == 0)
        return;
    if (host_ != nullptr) {
        if (!host_->IsRosterBuddy(petId))
            host_->WatchBuddy(petId, 1);
        host_->DispatchChannelCommand("buddydisconn");
    }
    Avatar* buddy = FindAvatar(petId);
    if (buddy == nullptr)
        return;
    if (queue_ != nullptr)
        queue_->RemoveActor(buddy->GetActor());
    avatars_.Remove(petId);
}

void MBehControl::LoadNpc(int npcId)
{
    if (!IsNpcId(npcId))
        return;
    if (DashBoardBase* board = PetBoard())
        board->AddNpcActor(npcId);
    if (Avatar* known = FindAvatar(npcId)) {
        known->SetActor(npcId);
        known->Refresh();
        return;
    }
    // Rows 3 and up, one per NPC. After an NPC in the middle has left, the count of NPCs would
    // name a row still in use: the lowest free one is taken instead.
    int row = 3;
    while (GetIdInRow(row) != 0)
        ++row;
    Avatar npc(sources_);
    npc.SetActor(npcId);
    npc.SetPetId(npcId);
    npc.SetRow(row);
    avatars_.Add(npc);
    const auto start = std::chrono::steady_clock::now();
    GfxConfig config;
    config.SetDataMgr(world_.DataMgr());
    config.LoadNpc(world_, npcId);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log(LogLevel::kInfo, LogTag::kProfile, ConsoleColor::kDefault, "Load npc%i : %i ms \n", npcId,
        static_cast<int>(ms.count()));
    if (Avatar* loaded = FindAvatar(npcId))
        loaded->Refresh();
}

void MBehControl::RemoveNpc(int npcId)
{
    if (!IsNpcId(npcId) || FindAvatar(npcId) == nullptr)
        return;
    if (queue_ != nullptr)
        queue_->RemoveActor(npcId);
    avatars_.Remove(npcId);
    if (DashBoardBase* board = PetBoard())
        board->RemoveActor(npcId);
}

void MBehControl::RemoveAllNpcs()
{
    BehaviorQueue* server = queue_;
    DashBoardBase* board = PetBoard();
    std::vector<Avatar>& list = avatars_.List();
    for (size_t i = 0; i < list.size();) {
        const int id = list[i].GetPetId();
        if (!IsNpcId(id)) {
            ++i;
            continue;
        }
        if (server != nullptr)
            server->ReleaseActor(id);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (board != nullptr)
            board->RemoveActor(id);
    }
}

bool MBehControl::AddReceivedBehavior(Behavior* behavior, const std::string& sender)
{
    if (behavior == nullptr)
        return false;
    // A buddy's client may send anything: only the pet that is visiting plays here, and it waits
    // in the same queue as ours.
    const std::string partner = host_ != nullptr ? host_->VisitPartnerAddress() : std::string();
    BehaviorQueue* server = queue_;
    if (partner.empty() || BareAddress(partner) != BareAddress(sender)) {
        Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kDefault,
            "beh received from %s refused : not the visit partner\n", sender.c_str());
        delete behavior;
        return false;
    }
    if (server == nullptr) {
        Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kDefault, "beh received refused : no behaviour server\n");
        delete behavior;
        return false;
    }
    if (server->QueueSize() >= kQueueLimit) {
        Log(LogLevel::kWarning, LogTag::kTlk, ConsoleColor::kDefault, "beh received refused : queue full\n");
        delete behavior;
        return false;
    }
    if (!behavior->Reload()) {
        delete behavior;
        return false;
    }
    {
        Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kMagenta, "beh received : %s, evtprio : %i, ",
            behavior->GetDisplayName().c_str(), behavior->GetVarStore()->GetLocalVars().GetInt("evtprio", 0));
    }
    behavior->SetFlag(Behavior::kForced, true);
    server->AddBeh(behavior, false);
    return true;
}

void MBehControl::ResetActorRow(int row)
{
    if (host_ != nullptr)
        host_->HideRowExtras(row);
}
