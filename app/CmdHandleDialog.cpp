/*
 * Answers the dialog commands by trying a command's name against the fixed notices, then the pet
 * centre's pages, and last the words spelled out in OnCmd, so an earlier match hides a later one.
 * User ids come from the command's parameter or are computed from the own or the visit partner's
 * address. One pet information window is kept from command to command; each new request closes it
 * before another is made, and CloseAll, which the destructor also runs, closes it together with
 * the pet centre.
 */
#include "app/CmdHandleDialog.h"

#include <cstdint>
#include <string>

#include "app/CommandWords.h"
#include "app/Neighbours.h"
#include "app/VisitPartner.h"
#include "behavior/BehaviorFace.h"
#include "app/DesktopFace.h"
#include "game/GameWindowsFace.h"
#include "im/IMFace.h"
#include "ui/UIFace.h"
#include "world/WorldFace.h"
#include "app/UserIdFromJid.h"
#include "foundation/core/CmdObject.h"
#include "foundation/core/TipFormat.h"
#include "petrec/PetInfo.h"

namespace {

struct Notice {
    const char* word;
    const char* text;
    const char* title;
};

constexpr Notice kNotices[] = {
    {"hall", "由于市长外出公干，市政大厅暂停办公，请留好您手中的彩虹碎片。", "亲爱的市民们："},
    {"auction", "施工中，暂时不营业。", "公告："},
    {"mywallet", "本功能暂不开放。", "抱歉！"},
};

constexpr int32_t kKeyUserId = 10;

// A command without the key gives 0, which the callers take as "no user".
int UserIdParam(CmdObject* cmd)
{
    int32_t id = 0;
    return cmd->GetLong(kKeyUserId, id) ? id : 0;
}

void DispatchNow(const char* name)
{
    if (CmdDispatcher* dispatcher = CommandDispatcher())
        dispatcher->OnCmd(new CmdObject(name, kCmdProtocol));
}

}  // namespace

CmdHandleDialog::~CmdHandleDialog()
{
    CloseAll();
}

bool CmdHandleDialog::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->GetType() != kCmdDialog)
        return false;
    const std::string name = cmd->GetName();
    // The notices are tested before the pet centre is asked, so a word listed there never opens a
    // page.
    for (const Notice& notice : kNotices) {
        if (SameWord(name, notice.word)) {
            Neighbours::UI().ShowNotice(notice.text, notice.title);
            return true;
        }
    }
    if (Neighbours::GameWindows().OpenPetCentrePage(name.c_str()))
        return true;
    if (SameWord(name, "viewstatus")) {
        // Without an own address no window opens, yet the command still counts as handled; the
        // branches below do the same when their user is missing.
        const std::string own = Neighbours::IM().OwnAddress();
        if (!own.empty())
            ShowPetInfo(UserIdFromJid(own));
    } else if (SameWord(name, "viewstatus2")) {
        const std::string partner = PartnerAddress();
        if (!partner.empty())
            ShowPetInfo(UserIdFromJid(partner));
    } else if (SameWord(name, "viewbuddystatus")) {
        const int id = UserIdParam(cmd);
        PetInfo buddy;
        // The buddy must be on record with a presence other than 0; otherwise the command is taken
        // and nothing opens.
        if (id != 0 && Neighbours::IM().FindBuddyRecord(id, &buddy) && buddy.presence != 0)
            ShowPetInfo(id);
    } else if (SameWord(name, "chgcolor")) {
        Neighbours::GameWindows().OpenChangeColor(CommandParent());
    } else if (SameWord(name, "relogin")) {
        Relogin();
    } else if (SameWord(name, "delfriend")) {
        const int id = UserIdParam(cmd);
        PetInfo buddy;
        if (id != 0 && Neighbours::IM().FindBuddyRecord(id, &buddy))
            Neighbours::IM().DeleteBuddy(buddy.jid);
    } else if (SameWord(name, "addfriend")) {
        AddPartnerAsBuddy();
    } else {
        return false;
    }
    return true;
}

// The name plays no part: while there is no own avatar, every dialog command is refused here.
// DBExecutorTLK asks this before it posts one.
bool CmdHandleDialog::Notify(const char*, int type)
{
    return type == kCmdDialog && Neighbours::World().HasOwnAvatar();
}

void CmdHandleDialog::CloseAll()
{
    Neighbours::GameWindows().ClosePetCentre();
    petInfo_.Close();
}

void CmdHandleDialog::ShowPetInfo(int userId)
{
    if (userId == 0)
        return;
    // The old window goes before the new one is made on the same object.
    petInfo_.Close();
    petInfo_.Replace(Neighbours::GameWindows().CreatePetInfoWindow(CommandParent(), userId), SW_SHOWNORMAL);
}

// The order matters: CmdHandleProtocol answers "logout" by leaving a running visit, so that word
// goes out before the user is switched, and "login" follows only after the switch.
void CmdHandleDialog::Relogin()
{
    DispatchNow("logout");
    Neighbours::Desktop().SwitchToPlaceholderUser();
    DispatchNow("login");
}

void CmdHandleDialog::AddPartnerAsBuddy()
{
    if (!Neighbours::IM().IsInVisitState("st_dropining,st_pking"))
        return;
    const std::string partner = PartnerAddress();
    // The pet in row 2 must belong to the partner, so nothing is requested while that row holds
    // another pet or none.
    if (partner.empty() || Neighbours::World().PetIdInRow(2) != UserIdFromJid(partner))
        return;
    // The user id is only a checksum of the address's local part: the full address decides.
    PetInfo buddy;
    if (Neighbours::IM().FindBuddyRecord(UserIdFromJid(partner), &buddy) && buddy.jid == partner)
        return;
    // With a limit of 50, a user with 49 buddies sends the request, while one with 50 gets the tip
    // with "50" filled in.
    const int limit = Neighbours::IM().BuddyLimit();
    if (Neighbours::IM().BuddyCount() >= limit)
        Neighbours::Behavior().ShowPetMessage(
            FormatTip(Neighbours::Desktop().TipText("IDS_TIP_ADDBUDDYFAILED"), {std::to_string(limit)}).c_str());
    else
        Neighbours::IM().RequestAddBuddy(partner);
}
