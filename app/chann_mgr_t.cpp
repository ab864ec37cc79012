/*
 * Gates commands by name: Notify answers from the visit state, and for some from the pet's level
 * or fitness to fight, while OnCmd carries out only "talkaboutyou", without asking Notify itself.
 */
#include "app/chann_mgr_t.h"

#include <cstring>
#include <string>

#include "app/Neighbours.h"
#include "app/VisitPartner.h"
#include "net/GameClientFace.h"
#include "im/IMFace.h"
#include "world/WorldFace.h"

bool chann_mgr_t::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || (cmd->GetType() != kCmdNet && cmd->GetType() != kCmdChannel))
        return false;
    if (cmd->GetName() != "talkaboutyou")
        return false;
    SendToPartner("DROPIN.TBU", std::string());
    return true;
}

bool chann_mgr_t::Notify(const char* name, int type)
{
    // Without an own avatar the answer is no before the visit state is even asked for.
    if (name == nullptr || type != kCmdNet || !Neighbours::World().HasOwnAvatar())
        return false;
    const std::string word = name;
    const std::string state = Neighbours::IM().GetVisitState();
    if (word == "gotopk")
        return state == "st_dropining" && Neighbours::World().OwnPetCanPK();
    // Travel starts only from idle, and a level equal to the minimum is enough.
    if (word == "travel")
        return state == "st_idle" && Neighbours::IM().OwnPetLevel() >= Neighbours::GameClient().MinTravelLevel();
    if (word == "dopk" || word == "talkaboutyou")
        return state == "st_dropining";
    if (word == "leftpk")
        return state == "st_pking";
    if (word == "traveleft")
        return Neighbours::IM().IsInVisitState("st_pking,st_dropining");
    return false;
}
