/*
 * Answers the buddy list from the IM session, the game client and the command dispatcher. Calls
 * that need the session look it up afresh, so one that appears or goes away between two calls is
 * noticed. Without a session the getters give empty values and the setters do nothing, which
 * spares the window any check of its own.
 */
#include "im/BuddyListProgram.h"

#include <cstring>

#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "im/im_manager_t.h"
#include "net/GameClientFace.h"
#include "net/UserProfile.h"
#include "foundation/core/HtmlEscape.h"
#include "ui/PageBehaviors.h"
#include "ui/PageHelpers.h"

im_manager_t* BuddyListProgram::Session() const
{
    // A session given to the constructor wins over the process's instance; the result may be null.
    return session_ != nullptr ? session_ : im_manager_t::Instance();
}

const std::map<int, BuddyInfo>& BuddyListProgram::GetBuddyMap()
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::map<int, BuddyInfo> kNone;
    im_manager_t* session = Session();
    return session != nullptr ? session->GetBuddyMap() : kNone;
}

const BuddyInfo* BuddyListProgram::FindBuddy(int userId)
{
    im_manager_t* session = Session();
    return session != nullptr ? session->FindBuddy(userId) : nullptr;
}

const PetLevelTable& BuddyListProgram::Levels()
{
    static const NoPetLevels kNone;
    im_manager_t* session = Session();
    return session != nullptr ? session->Levels() : kNone;
}

const PetInfo* BuddyListProgram::GetMyInfo()
{
    im_manager_t* session = Session();
    return session != nullptr ? session->GetMyInfo() : nullptr;
}

std::string BuddyListProgram::OwnNick()
{
    UserProfile profile;
    if (!client_.CopyProfile(&profile))
        return std::string();
    // The field need not end inside its width.
    return std::string(profile.nick, strnlen(profile.nick, sizeof profile.nick));
}

std::string BuddyListProgram::OwnAccount()
{
    return client_.AccountName();
}

void BuddyListProgram::SetRosterHandler(roster_handler_t* handler)
{
    if (im_manager_t* session = Session())
        session->SetRosterHandler(handler);
}

void BuddyListProgram::QueueCommand(const std::string& name, int type, int userId)
{
    PageBehaviorHost* host = GetPageBehaviorHost();
    CmdDispatcher* dispatcher = host != nullptr ? host->GetCmdDispatcher() : nullptr;
    // Checked before the command object is made, so nothing is allocated when there is nowhere to
    // post it.
    if (dispatcher == nullptr)
        return;
    CmdObject* cmd = new CmdObject(name.c_str(), type);
    cmd->SetLong(10, userId);
    // The object is handed over here and not deleted by this method.
    dispatcher->PostCmd(cmd);
}

std::vector<std::string> BuddyListProgram::PendingBuddyRequests()
{
    im_manager_t* session = Session();
    return session != nullptr ? session->PendingBuddyRequests() : std::vector<std::string>();
}

void BuddyListProgram::AnswerBuddyRequest(const std::string& jid, bool accept)
{
    if (im_manager_t* session = Session())
        session->AnswerBuddyRequest(jid, accept);
}

bool BuddyListProgram::AskBuddyRequest(HWND owner, const std::string& jid)
{
    // The address comes from outside: the box shows it as text.
    const std::string account = jid.substr(0, jid.find('@'));
    const std::string text = EscapeHtmlText(account) + " (" + EscapeHtmlText(jid) + ") 想加你为好友，同意吗？";
    // Only IDOK counts as yes; any other result of the box is a refusal.
    return ShowMessageDlg(owner, text.c_str(), "好友请求", 1) == IDOK;
}
