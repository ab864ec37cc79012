/*
 * Answers the window commands by running the name through a chain of tests: shop shortcuts, words
 * that do nothing, photo words, the words written out in OnCmd, and last a table of member
 * functions. The result tells the dispatcher whether the command is finished, so some words act
 * and still answer false. Windows that can be reopened sit in KeptWindow members and are closed
 * together by CloseAll. The visit, fight and chat words read the visit state and the partner from
 * the IM side and move a visit on by firing events there.
 */
#include "app/CmdHandleUI.h"

#include <cstdint>
#include <cstdio>

#include "app/AppMessages.h"
#include "app/CommandWords.h"
#include "app/Neighbours.h"
#include "app/VisitPartner.h"
#include "app/DesktopFace.h"
#include "net/GameClientFace.h"
#include "game/GameWindowsFace.h"
#include "gfx/GfxFace.h"
#include "im/IMFace.h"
#include "foundation/core/HtmlEscape.h"
#include "ui/UIFace.h"
#include "world/WorldFace.h"
#include "app/UIHelper.h"
#include "app/UserIdFromJid.h"
#include "foundation/core/CmdObject.h"
#include "im/IMMsg.h"
#include "petrec/PetInfo.h"

namespace {

const char* const kShotWords[] = {"shot", "shot2", "shotani", "shotani2", "shotanismall", "shotanismall2"};
// Words that are answered as handled and change nothing.
const char* const kNothingWords[] = {"viewresources", "openshortcut", "travel"};

// Key of a command's first parameter; depending on the word it holds a switch, a text id or a user
// id.
constexpr int32_t kKeyFirst = 10;
// The pet status panel sits beside the tray button whose tool tip holds this.
constexpr char kTrayTip[] = "Felbix";
constexpr char kNoticeTitle[] = "提示";

// The fallback stands in when the command has no readable value under the key.
int IntParam(CmdObject* cmd, int32_t key, int fallback)
{
    int32_t value = 0;
    return cmd->GetInt(key, value) ? value : fallback;
}

}  // namespace

CmdHandleUI::CmdHandleUI()
    : shortcuts_{// The daily goods' sub-type owned (0 food, 1 cleaning), the item type the panel offers.
                 {"lite_grocery", 0, 1, "grocery"},
                 {"lite_toggery", 1, 3, "toggery"},
                 {"lite_hospital", 0, 6, "hospital"}}
{
}

struct CmdHandleUI::Word {
    const char* word;
    // What OnCmd answers: false lets the dispatcher go on although the effect has happened.
    bool handled;
    // The second argument is the table's own spelling of the word, not the sender's: a command
    // named "ShotCB" arrives as "shotcb", so a function may compare it exactly.
    void (CmdHandleUI::*run)(CmdObject* cmd, const std::string& word);
};

const CmdHandleUI::Word CmdHandleUI::kWords[] = {
    {"test", true, &CmdHandleUI::RunTest},
    {"shotcb", false, &CmdHandleUI::CopySnapshot},
    {"shotcb2", false, &CmdHandleUI::CopySnapshot},
    {"mousetipopen", true, &CmdHandleUI::OpenMouseTip},
    {"mousetipclose", true, &CmdHandleUI::HideMouseTip},
    {"closeshortcut", true, &CmdHandleUI::HideMouseTip},
    {"mouseleave", true, &CmdHandleUI::MouseLeave},
    {"error", true, &CmdHandleUI::ShowError},
    {"openpkwindow", true, &CmdHandleUI::OpenPkWindow},
    {"pkreq", true, &CmdHandleUI::PkRequest},
    {"pkchoose", true, &CmdHandleUI::PkChoose},
    {"openchatwindow", true, &CmdHandleUI::ChatWithPartner},
    {"chat", true, &CmdHandleUI::Chat},
    {"chat2", true, &CmdHandleUI::ChatWithPartner},
    {"dropin", true, &CmdHandleUI::DropIn},
};

CmdHandleUI::~CmdHandleUI()
{
    CloseAll();
}

bool CmdHandleUI::Notify(const char* name, int type)
{
    if (type != kCmdUI)
        return false;
    // Names that contain "viewstatus" need the own avatar; every other name, a null one included,
    // is accepted.
    if (name != nullptr && ContainsWord(name, "viewstatus"))
        return Neighbours::World().HasOwnAvatar();
    return true;
}

// The handler stays usable afterwards: the panel pointer is empty again, and OpenMouseTip builds a
// new panel when it next needs one.
void CmdHandleUI::CloseAll()
{
    for (KeptWindow* kept : {&search_, &settings_, &shot_, &buddyList_})
        kept->Close();
    // The panel's window goes before the panel.
    petStatusWindow_.Close();
    petStatus_.reset();
    litePanel_.Close();
}

// The old window is closed first, so the command always yields a fresh window created with the
// given mode, never the old one brought to the front.
void CmdHandleUI::Reopen(KeptWindow& kept, const char* windowClass, const std::string& mode, int show)
{
    kept.Close();
    kept.Replace(Neighbours::GameWindows().CreateKeptWindow(windowClass, mode.c_str(), CommandParent()), show);
}

// For "lite_grocery", a pet that owns an item of type 0 gets the full shop through a "grocery"
// dialog command; a pet without one gets the small panel created with shop type 1.
void CmdHandleUI::OpenShortcut(const ShopShortcut& shortcut)
{
    if (Neighbours::World().PetOwnsItem(shortcut.itemType)) {
        // Without a dispatcher the shop page is not opened, and the small panel does not take its
        // place.
        if (CmdDispatcher* dispatcher = CommandDispatcher())
            dispatcher->OnCmd(new CmdObject(shortcut.fullShop.c_str(), kCmdDialog));
        return;
    }
    // An open panel keeps its shop type.
    if (!litePanel_.IsOpen())
        litePanel_.Replace(Neighbours::GameWindows().CreateLitePanel(shortcut.panelShopType, CommandParent()), SW_HIDE);
    // Asked again because the creation above may have failed. New panels start hidden, so this one
    // call shows both a new panel and one that was already open.
    if (litePanel_.IsOpen())
        Neighbours::Desktop().ShowWindow(litePanel_.Get(), SW_SHOWNORMAL);
}

bool CmdHandleUI::OnCmd(CmdObject* cmd)
{
    if (cmd == nullptr || cmd->GetType() != kCmdUI)
        return false;
    const std::string name = cmd->GetName();
    for (const ShopShortcut& shortcut : shortcuts_) {
        if (SameWord(name, shortcut.word.c_str())) {
            OpenShortcut(shortcut);
            return true;
        }
    }
    for (const char* word : kNothingWords)
        if (SameWord(name, word))
            return true;
    for (const char* word : kShotWords) {
        if (SameWord(name, word)) {
            // The matched table word becomes the window's mode, so it is in lower case however the
            // command was written.
            Reopen(shot_, "CHtmlShot", word, SW_SHOWNORMAL);
            return false;
        }
    }
    const HWND mainWindow = CommandParent();
    if (SameWord(name, "changeprofile")) {
        Reopen(settings_, "CHtmlsetting", std::string(), SW_SHOWNORMAL);
        return false;
    }
    if (SameWord(name, "search")) {
        // The search window puts the focus on its account field itself when shown.
        Reopen(search_, "CHtmlSearch", std::string(), SW_SHOW);
        return false;
    }
    if (SameWord(name, "buddylist")) {
        // Without an own avatar or a login the word is still claimed, and a list that is already
        // open stays as it is.
        if (Neighbours::World().HasOwnAvatar() && Neighbours::IM().IsLoggedIn()) {
            buddyList_.Close();
            buddyList_.Replace(Neighbours::IM().CreateBuddyList(mainWindow), SW_SHOWNORMAL);
        }
        return true;
    }
    if (SameWord(name, "playwithme") || SameWord(name, "doubleclickme")) {
        // The name is mapped back to a fixed lower-case event name, because the command may have
        // been written in another case.
        UIHelper::FireEvent(SameWord(name, "playwithme") ? "playwithme" : "doubleclickme");
        return true;
    }
    if (SameWord(name, "rclick")) {
        const int which = IntParam(cmd, 10, 1);
        const int x = IntParam(cmd, 11, 0);
        const int y = IntParam(cmd, 12, 0);
        // A first parameter of 0 or below posts nothing. For x 300 and y 200 the packed value is
        // 0x00C8012C; the mask on x keeps a negative x, such as -5 (0xFFFB), from spilling into
        // the half that holds y.
        if (which > 0 && mainWindow != nullptr)
            // The position as the low and high words of the message's parameter.
            Neighbours::Desktop().PostMessage(mainWindow, GetAppMessages().rightMenu, static_cast<WPARAM>(which),
                                              static_cast<LPARAM>((x & 0xFFFF) | ((y & 0xFFFF) << 16)));
        return true;
    }
    if (SameWord(name, "systemmenu")) {
        if (mainWindow != nullptr)
            Neighbours::Desktop().PostMessage(mainWindow, GetAppMessages().systemMenu, 0, 0);
        return true;
    }
    if (SameWord(name, "exitwithoutprompt")) {
        // The HTML windows are told to close before the main window gets its message. With an own
        // avatar that message is the exit request, without one the immediate exit.
        Neighbours::UI().PostToAllHtmlWindows(WM_CLOSE, 0);
        if (mainWindow != nullptr)
            Neighbours::Desktop().PostMessage(
                mainWindow, Neighbours::World().HasOwnAvatar() ? WM_APP_EXITREQUEST : WM_APP_EXITNOW, 0, 0);
        return true;
    }
    if (SameWord(name, "about")) {
        Neighbours::UI().OpenAboutWindow(mainWindow, SW_SHOWNORMAL);
        return true;
    }
    if (SameWord(name, "clearbuffer")) {
        Neighbours::Desktop().ClearAllUserData();
        return true;
    }
    if (SameWord(name, "hotkey")) {
        // Read once before anything changes, so that picture and sound switch together: visible
        // pets give 3 and sound 0, hidden ones 2 and sound 1. The flag kept by HideMe is not
        // touched.
        const bool visible = Neighbours::Gfx().ArePetsVisible();
        Neighbours::Gfx().SetPetsVisible(visible ? 3 : 2);
        Neighbours::Gfx().EnablePlayerSound(visible ? 0 : 1);
        return true;
    }
    if (SameWord(name, "hideme")) {
        HideMe();
        return true;
    }
    if (SameWord(name, "pkend")) {
        Neighbours::UI().PostToAllHtmlWindows(WM_APP_PKEND, 0);
        return true;
    }
    if (SameWord(name, "dropinleft")) {
        // The word is claimed in any state, but the leave event is fired only during a visit or
        // fight.
        if (Neighbours::IM().IsInVisitState("st_dropining,st_pking"))
            Neighbours::IM().FireVisitEvent("dropin.leave");
        return true;
    }
    // The table comes last, so a word already matched above would never reach its row. Each row
    // decides for itself whether the command counts as finished.
    for (const Word& row : kWords) {
        if (SameWord(name, row.word)) {
            (this->*row.run)(cmd, row.word);
            return row.handled;
        }
    }
    // An unknown word is left to the dispatcher's other handlers.
    return false;
}

// Flips the flag, then changes the pets only if their visibility disagrees with it. If they are
// already hidden when the flag becomes true, nothing else happens, and the next "hideme" shows
// them. The second test cannot undo the first, since the two need opposite values of the flag.
void CmdHandleUI::HideMe()
{
    hiddenByUser_ = !hiddenByUser_;
    if (Neighbours::Gfx().ArePetsVisible() && hiddenByUser_) {
        Neighbours::Gfx().SetPetsVisible(3);
        Neighbours::UI().PostToAllHtmlWindows(WM_SHOWWINDOW, 0);
    }
    if (!Neighbours::Gfx().ArePetsVisible() && !hiddenByUser_) {
        Neighbours::Gfx().SetPetsVisible(2);
        Neighbours::UI().PostToAllHtmlWindows(WM_SHOWWINDOW, 5);
    }
}

void CmdHandleUI::RunTest(CmdObject*, const std::string&)
{
    Neighbours::IM().RunTestDialog(Neighbours::Desktop().ActiveWindow());
}

void CmdHandleUI::CopySnapshot(CmdObject*, const std::string& word)
{
    // "shotcb" takes the own pet (kind 1), "shotcb2" the visiting buddy's (kind 2).
    const int row = Neighbours::World().RowOfKind(word == "shotcb" ? 1 : 2);
    // Without a pet of that kind there is no row to take: another row's picture would be wrong.
    if (row != 0)
        Neighbours::Gfx().CopyRowSnapshot(row);
}

void CmdHandleUI::OpenMouseTip(CmdObject* cmd, const std::string&)
{
    // A command without the parameter counts as 1; any other value is ignored, as is the whole
    // command while there is no own avatar.
    if (IntParam(cmd, kKeyFirst, 1) != 1 || !Neighbours::World().HasOwnAvatar())
        return;
    int x = 0;
    int y = 0;
    Neighbours::Desktop().CursorPos(&x, &y);
    // Repeated commands from a resting cursor end here, so the tip is not placed and shown again
    // until the cursor has moved.
    if (x == tipCursorX_ && y == tipCursorY_)
        return;
    // Stored before the panel and window are made: if making them fails, the next attempt waits
    // until the cursor is somewhere else.
    tipCursorX_ = x;
    tipCursorY_ = y;
    if (!petStatus_)
        petStatus_.reset(Neighbours::UI().NewPetStatusPanel());
    if (!petStatus_)
        return;
    // The window is created hidden so that it can be placed beside the tray button before anyone
    // sees it.
    if (!petStatusWindow_.IsOpen())
        petStatusWindow_.Replace(petStatus_->Create(CommandParent()), SW_HIDE);
    // Creation may have failed, and placing or showing the tip needs a real window.
    if (!petStatusWindow_.IsOpen())
        return;
    Neighbours::UI().PlaceBesideTrayButton(petStatusWindow_.Get(), kTrayTip);
    petStatus_->ShowTip(SW_SHOW);
}

void CmdHandleUI::HideMouseTip(CmdObject*, const std::string&)
{
    // An open window implies a panel: the window is only created from an existing panel, and
    // CloseAll closes it before the panel is released. That is why the pointer is not tested here
    // or in MouseLeave.
    if (petStatusWindow_.IsOpen())
        petStatus_->ShowTip(SW_HIDE);
}

void CmdHandleUI::MouseLeave(CmdObject*, const std::string&)
{
    // Does not hide the tip at once but leaves that to the panel's timer; HideMouseTip is the
    // immediate way.
    if (petStatusWindow_.IsOpen())
        petStatus_->ArmHideTimer();
}

void CmdHandleUI::ShowError(CmdObject* cmd, const std::string&)
{
    int32_t id = 0;
    // The parameter is the id of a string resource. Without it no message appears, though the
    // command is still claimed.
    if (cmd->GetLong(kKeyFirst, id))
        Neighbours::IM().ShowMessage(Neighbours::Desktop().LoadString(id).c_str(),
                                     Neighbours::Desktop().ActiveWindow());
}

// Starts a fight only during a visit, with both the own pet and the pet in row 2 fit for it. Any
// failed condition ends at the same notice, which states all the requirements.
void CmdHandleUI::OpenPkWindow(CmdObject*, const std::string&)
{
    if (Neighbours::IM().IsInVisitState("st_dropining") && Neighbours::World().OwnPetCanPK()) {
        const int buddyPet = Neighbours::World().PetIdInRow(2);
        // Id 0 means that row 2 holds no pet, so it is ruled out before the fitness question.
        if (buddyPet != 0 && Neighbours::World().PetCanPK(buddyPet)) {
            // The windows are told of the start before the event moves the visit into the fight.
            Neighbours::UI().PostToAllHtmlWindows(WM_APP_PKSTART, 0);
            Neighbours::IM().FireVisitEvent("pk");
            return;
        }
    }
    // The minimum level replaces %i, and the doubled percent sign prints as one. A text longer
    // than the buffer would be cut, not overrun it.
    char text[256];
    std::snprintf(text, sizeof(text), "串门的时候才能PK，另外双方的等级至少是 %i 级，80%% 体力， 20 点情绪。",
                  Neighbours::GameClient().MinPkLevel());
    Neighbours::UI().ShowNotice(text, kNoticeTitle);
}

void CmdHandleUI::PkRequest(CmdObject*, const std::string&)
{
    PetInfo partner;
    // Without a partner on record there is nobody to answer, so the request is dropped.
    if (!Neighbours::IM().PartnerRecord(&partner))
        return;
    // If the own pet may not fight, the challenge is declined at once and the user is not asked.
    if (Neighbours::World().OwnPetCanPK())
        Neighbours::GameWindows().OpenPkRequest(partner, CommandParent());
    else
        Neighbours::World().RespondToChallenge(false);
}

void CmdHandleUI::PkChoose(CmdObject*, const std::string&)
{
    Neighbours::GameWindows().OpenPkBar(CommandParent());
}

void CmdHandleUI::Chat(CmdObject* cmd, const std::string&)
{
    int32_t userId = 0;
    if (!cmd->GetLong(kKeyFirst, userId))
        return;
    PetInfo record;
    // The buddy list is searched first. The visit partner need not be on it, so the partner's
    // record serves as second source, but only if its address gives the requested id.
    bool found = Neighbours::IM().FindBuddyRecord(userId, &record);
    if (!found)
        found = Neighbours::IM().PartnerRecord(&record) && UserIdFromJid(record.jid) == userId;
    if (!found)
        return;
    // Presence 0 stands for offline: the user gets a message with the name, and no dialog opens.
    if (record.presence == 0) {
        Neighbours::IM().ShowMessage((record.displayName + "不在线").c_str(), Neighbours::Desktop().ActiveWindow());
        return;
    }
    OpenChat(userId);
}

// Ignores the command's parameters: the partner's address alone decides whom the dialog is for,
// and without a partner nothing opens.
void CmdHandleUI::ChatWithPartner(CmdObject*, const std::string&)
{
    const std::string partner = PartnerAddress();
    if (!partner.empty())
        OpenChat(UserIdFromJid(partner));
}

// The dialog is opened by way of a message, so one with an empty text is made to carry the user
// id.
void CmdHandleUI::OpenChat(int userId)
{
    IMMsg message(userId, std::u16string(), 0, 1);
    Neighbours::IM().OpenDialog(message);
}

// Runs the checks in a fixed order, own level, own state, buddy known, name known, buddy free, and
// stops at the first failure with its notice. Only when all hold is the visit started.
void CmdHandleUI::DropIn(CmdObject* cmd, const std::string&)
{
    int32_t userId = 0;
    // The result is not tested: a missing parameter leaves 0, which then goes through the buddy
    // look-up like any other id.
    cmd->GetLong(kKeyFirst, userId);
    if (Neighbours::IM().OwnPetLevel() < Neighbours::GameClient().MinTravelLevel()) {
        Neighbours::UI().ShowNotice("级别不够", kNoticeTitle);
        return;
    }
    if (Neighbours::IM().GetVisitState() != "st_idle") {
        Neighbours::UI().ShowNotice("空闲状态才能串门", kNoticeTitle);
        return;
    }
    PetInfo buddy;
    if (!Neighbours::IM().FindBuddyRecord(userId, &buddy)) {
        Neighbours::UI().ShowNotice("找不到该玩家", kNoticeTitle);
        return;
    }
    if (buddy.displayName.empty()) {
        // "pet7@realm" gives "pet7"; an address without "@" is taken whole, because substr accepts
        // the not-found value as a length.
        const std::string account = buddy.jid.substr(0, buddy.jid.find('@'));
        // The name comes from the buddy's roster entry: text, not markup.
        Neighbours::UI().ShowNotice(("无法识别 " + EscapeHtmlText(account) + " 所使用的客户端版本").c_str(),
                                    kNoticeTitle);
        return;
    }
    // Only presence 1 can be visited. Every other value, 0 included, gets the busy notice.
    if (buddy.presence != 1) {
        Neighbours::UI().ShowNotice("对方正在忙碌", kNoticeTitle);
        return;
    }
    // The roster's record carries the full address: the id alone is only a checksum of its
    // account part.
    Neighbours::IM().SetPartnerAddress(buddy.jid);
    // Fired after the partner's address is set, so that the visit's first step already finds whom
    // to call on.
    Neighbours::IM().FireVisitEvent("dropin");
}
