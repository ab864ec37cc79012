/*
 * Opens the account and login windows from a table of words, and on "logout" ends a running visit
 * or fight by firing its leave event. OnCmd claims every command of its type, even one whose word
 * matches nothing.
 */
#include "app/CmdHandleProtocol.h"

#include "foundation/core/WindowTypes.h"

#include <string>

#include "app/CommandWords.h"
#include "app/Neighbours.h"
#include "game/GameWindowsFace.h"
#include "im/IMFace.h"
#include "world/WorldFace.h"
#include "foundation/core/CmdObject.h"

namespace {

struct WindowWord {
    const char* word;
    const char* windowClass;
    int show;
};

// Every window is created with parameter 0 and deletes itself when closed.
constexpr WindowWord kWindows[] = {
    {"login", "CHtmlLogin", -1},
    {"getpasswd", "CHtmlGetPasswd", -1},
    {"selectpet", "CHtmSelectPet", -1},
    {"regaccount2", "CHtmlDetail", -1},
    {"buypet", "CHtmlRegPet", -1},
    {"buypet2", "CHtmlRetPet2", -1},
    {"reg", "CHtmlRegAccount", SW_SHOWNORMAL},
};

}  // namespace

bool CmdHandleProtocol::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->GetType() != kCmdProtocol)
        return false;
    const std::string name = cmd->GetName();
    for (const WindowWord& row : kWindows) {
        if (SameWord(name, row.word)) {
            Neighbours::GameWindows().OpenWindow(row.windowClass, CommandParent(), row.show);
            return true;
        }
    }
    // Leaving is fired only for a logged-in user who is visiting or fighting; in any other state
    // "logout" is claimed without effect here.
    if (SameWord(name, "logout") && Neighbours::IM().IsLoggedIn() &&
        Neighbours::IM().IsInVisitState("st_dropining,st_pking"))
        Neighbours::IM().FireVisitEvent("dropin.leave");
    return true;
}

bool CmdHandleProtocol::Notify(const char* name, int type)
{
    if (type != kCmdProtocol || name == nullptr || *name == '\0')
        return false;
    // Names that contain "jineng" are accepted only while the own avatar exists; other non-empty
    // names pass at once.
    if (ContainsWord(name, "jineng"))
        return Neighbours::World().HasOwnAvatar();
    return true;
}
