#include "app/chann_mgr_t.h"

#include <cstring>
#include <string>

#include "app/FrameworkHost.h"

bool chann_mgr_t::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || (cmd->GetType() != kCmdNet && cmd->GetType() != kCmdChannel))
        return false;
    if (cmd->GetName() != "talkaboutyou")
        return false;
    host_.SendToPartner("DROPIN.TBU", std::string());
    return true;
}

bool chann_mgr_t::Notify(const char* name, int type)
{
    if (name == nullptr || type != kCmdNet || !host_.HasOwnAvatar())
        return false;
    const std::string word = name;
    const std::string state = host_.GetVisitState();
    if (word == "gotopk")
        return state == "st_dropining" && host_.OwnPetCanPK();
    if (word == "travel")
        return state == "st_idle" && host_.OwnPetLevel() >= host_.MinTravelLevel();
    if (word == "dopk" || word == "talkaboutyou")
        return state == "st_dropining";
    if (word == "leftpk")
        return state == "st_pking";
    if (word == "traveleft")
        return host_.IsInVisitState("st_pking,st_dropining");
    return false;
}
