#include "visit/PkFightWorldProgram.h"

#include "behavior/BehUIHelper.h"
#include "behavior/Behavior.h"
#include "behavior/board/BehControl.h"
#include "behavior/BehaviorServer.h"
#include "foundation/script/ScriptVal.h"
#include "net/CBusinessInterface.h"
#include "world/Avatar.h"
#include "world/AvatarSources.h"

namespace {

constexpr int kFightItemCategory = 2;
constexpr int kRoundScriptPriority = 100;

}  // namespace

const WorldMgr* PkFightWorldProgram::World()
{
    AvatarSources* sources = AvatarSources::Current();
    return sources != nullptr ? sources->World() : nullptr;
}

const RoleRecord* PkFightWorldProgram::OwnRole()
{
    AvatarSources* sources = AvatarSources::Current();
    return sources != nullptr ? sources->OwnRole() : nullptr;
}

std::vector<PackageItem> PkFightWorldProgram::OwnFightItems()
{
    // The categories come from the user's package, whichever avatar sorts them.
    Avatar sorter;
    return sorter.GetItemsByCategory(kFightItemCategory);
}

const TalkScriptDb* PkFightWorldProgram::TalkDb()
{
    BehaviorServer* server = BehaviorServer::Instance();
    BehControl* host = server != nullptr ? server->GetBehControl() : nullptr;
    return host != nullptr ? host->GetTalkDb() : nullptr;
}

bool PkFightWorldProgram::PlayScript(const TlkScriptEntry& entry, std::string* displayName)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr)
        return false;
    auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
    behavior->SetPriority(kRoundScriptPriority);
    if (!behavior->Load(entry)) {
        delete behavior;
        return false;
    }
    // The server may destroy it while queuing it.
    if (displayName != nullptr)
        *displayName = behavior->GetDisplayName();
    server->AddBeh(behavior, false);
    return true;
}

bool PkFightWorldProgram::RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer)
{
    return CBusinessInterface::Instance()->PK(challenger, round, own, peer);
}

void PkFightWorldProgram::GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions)
{
    CBusinessInterface::Instance()->GetPKResult(initiative, outcome, actions);
}

std::vector<int32_t> PkFightWorldProgram::PkGains()
{
    const std::vector<int32_t>* gains = nullptr;
    CBusinessInterface::Instance()->GetGainedItems(gains);
    return gains != nullptr ? *gains : std::vector<int32_t>();
}

void PkFightWorldProgram::ShowScoreWidget(const std::string& result, const std::string& text)
{
    BehaviorServer* server = BehaviorServer::Instance();
    if (server == nullptr)
        return;
    BehUIHelper* widgets = server->GetBehUIHelper();
    widgets->GetDashboardVars()->SetString("uipkres", result.c_str());
    widgets->GetDashboardVars()->SetString("actresult", text.c_str());
    widgets->PlayWidget(BehUIHelper::kPkResult);
}
