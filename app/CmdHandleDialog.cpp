#include "app/CmdHandleDialog.h"

#include <cstdint>
#include <string>

#include "app/CommandWords.h"
#include "app/FrameworkHost.h"
#include "app/UserIdFromJid.h"
#include "foundation/core/CmdObject.h"
#include "game/PetInfo.h"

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
    FrameworkHost& host = FrameworkHost::Current();
    for (const Notice& notice : kNotices) {
        if (SameWord(name, notice.word)) {
            host.ShowNotice(notice.text, notice.title);
            return true;
        }
    }
    if (host.OpenPetCentrePage(name.c_str()))
        return true;
    if (SameWord(name, "viewstatus")) {
        const std::string own = host.OwnAddress();
        if (!own.empty())
            ShowPetInfo(UserIdFromJid(own));
    } else if (SameWord(name, "viewstatus2")) {
        const std::string partner = host.PartnerAddress();
        if (!partner.empty())
            ShowPetInfo(UserIdFromJid(partner));
    } else if (SameWord(name, "viewbuddystatus")) {
        const int id = UserIdParam(cmd);
        PetInfo buddy;
        if (id != 0 && host.FindBuddyRecord(id, &buddy) && buddy.presence != 0)
            ShowPetInfo(id);
    } else if (SameWord(name, "chgcolor")) {
        host.OpenChangeColor(CommandParent());
    } else if (SameWord(name, "relogin")) {
        Relogin();
    } else if (SameWord(name, "delfriend")) {
        const int id = UserIdParam(cmd);
        PetInfo buddy;
        if (id != 0 && host.FindBuddyRecord(id, &buddy))
            host.DeleteBuddy(buddy.jid);
    } else if (SameWord(name, "addfriend")) {
        AddPartnerAsBuddy();
    } else {
        return false;
    }
    return true;
}

bool CmdHandleDialog::Notify(const char*, int type)
{
    return type == kCmdDialog && FrameworkHost::Current().HasOwnAvatar();
}

void CmdHandleDialog::CloseAll()
{
    FrameworkHost::Current().ClosePetCentre();
    petInfo_.Close();
}

void CmdHandleDialog::ShowPetInfo(int userId)
{
    if (userId == 0)
        return;
    // The old window goes before the new one is made on the same object.
    petInfo_.Close();
    petInfo_.Replace(FrameworkHost::Current().CreatePetInfoWindow(CommandParent(), userId), SW_SHOWNORMAL);
}

void CmdHandleDialog::Relogin()
{
    DispatchNow("logout");
    FrameworkHost::Current().SwitchToPlaceholderUser();
    DispatchNow("login");
}

void CmdHandleDialog::AddPartnerAsBuddy()
{
    FrameworkHost& host = FrameworkHost::Current();
    if (!host.IsInVisitState("st_dropining,st_pking"))
        return;
    const std::string partner = host.PartnerAddress();
    if (partner.empty() || host.PetIdInRow(2) != UserIdFromJid(partner))
        return;
    // The user id is only a checksum of the address's local part: the full address decides.
    PetInfo buddy;
    if (host.FindBuddyRecord(UserIdFromJid(partner), &buddy) && buddy.jid == partner)
        return;
    const int limit = host.BuddyLimit();
    if (host.BuddyCount() >= limit)
        host.ShowPetTip("IDS_TIP_ADDBUDDYFAILED", limit);
    else
        host.RequestAddBuddy(partner);
}
