/*
 * Forwards each call a fight makes to one of three borrowed objects and keeps no results of its
 * own, so all three must outlive it. Without avatar sources, World and OwnRole answer null, which
 * the fight has to test for before it uses a table or a role.
 */
#include "visit/PkFightWorldProgram.h"

#include "behavior/BehaviorFace.h"
#include "net/CBusinessInterface.h"
#include "world/Avatar.h"
#include "world/AvatarHost.h"

namespace {

constexpr int kFightItemCategory = 2;
constexpr int kRoundScriptPriority = 100;

}  // namespace

const WorldMgr* PkFightWorldProgram::World()
{
    return sources_ != nullptr ? sources_->World() : nullptr;
}

const RoleRecord* PkFightWorldProgram::OwnRole()
{
    return sources_ != nullptr ? sources_->OwnRole() : nullptr;
}

std::vector<PackageItem> PkFightWorldProgram::OwnFightItems()
{
    // The categories come from the user's package, whichever avatar sorts them.
    Avatar sorter(sources_);
    return sorter.GetItemsByCategory(kFightItemCategory);
}

const TalkScriptDb* PkFightWorldProgram::TalkDb()
{
    return behaviour_.HostTalkDb();
}

bool PkFightWorldProgram::PlayScript(const TlkScriptEntry& entry, std::string* displayName)
{
    return behaviour_.PlayScriptEntry(entry, kRoundScriptPriority, displayName);
}

bool PkFightWorldProgram::RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer)
{
    return client_.PK(challenger, round, own, peer);
}

void PkFightWorldProgram::GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions)
{
    client_.GetPKResult(initiative, outcome, actions);
}

// The pointer starts as null, so a client that sets nothing yields an empty list. Otherwise the
// client's vector is copied, and later changes to it do not reach the caller.
std::vector<int32_t> PkFightWorldProgram::PkGains()
{
    const std::vector<int32_t>* gains = nullptr;
    client_.GetGainedItems(gains);
    return gains != nullptr ? *gains : std::vector<int32_t>();
}

void PkFightWorldProgram::ShowScoreWidget(const std::string& result, const std::string& text)
{
    behaviour_.ShowPkScore(result, text);
}
