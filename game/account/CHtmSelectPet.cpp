/*
 * Leads from an accepted account login into the game. The page's item template becomes one row,
 * then the profile and the role list are asked for, and the replies come back through OnProtocol.
 * They may arrive in either order, so OnRoles and OnProfile both try SelectFirstRole, which
 * chooses only once row, roles and profile are all there. A choice is copied into avatar record 0
 * and the shell's board values. OK signs the IM session in first and then selects the role on the
 * game server, whose reply switches the shell to the account. Logging out leaves a mode string
 * that OnFinalMessage acts on.
 */
#include "game/account/CHtmSelectPet.h"

#include "game/kit/CenterOnOwner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "userdata/UserRegistry.h"
#include "foundation/core/TextConv.h"
#include "foundation/data/CTextRes.h"
#include "game/kit/PaperDollHost.h"
#include "petrec/PetInfo.h"
#include "foundation/core/ProgramMessages.h"
#include "im/ImConnectionText.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "net/UserProfile.h"
#include "outside/htmlayout/DomElement.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"
#include "ui/PetPreview.h"
#include "ui/WindowClassTable.h"

namespace dom = htmlayout::dom;

namespace {

constexpr int kRowItemCode = 1;
// Where the sixteen item values and the eight colours sit among a role's values.
constexpr int kItemValues = 16;
// The item values take places 16 to 31, so the colours follow directly at 32 to 39.
constexpr int kColourValues = 32;
// OnRowChosen parses what follows the first three characters as the role index, so this id stands
// for role 0.
const char kRowId[] = "_ch0";

std::string Narrow(const wchar_t* text)
{
    std::string out;
    if (text)
        WideToAnsi(reinterpret_cast<const char16_t*>(text), out);
    return out;
}

// The pointer is good only while the string lives, so callers keep the string in a named variable.
// The cast relies on wchar_t being 16 bits wide, as on Windows.
const wchar_t* W(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

CHtmSelectPet::CHtmSelectPet(GameShell& shell, PaperDollHost* dolls)
    : Base(FindWindowClass("CHtmSelectPet")->page), shell_(shell), dolls_(dolls)
{
}

CHtmSelectPet* CHtmSelectPet::Open(GameShell& shell, PaperDollHost* dolls, HWND parent)
{
    return CreateOpenWindow(new CHtmSelectPet(shell, dolls), parent);
}

void CHtmSelectPet::EditPage(std::string& text)
{
    GameServerHost* client = &shell_.GameClient();
    client->GetProfile();
    rowMade_ = false;
    // A page without a complete item block, or with a block that lacks the id mark, is left as it
    // is; rowMade_ then stays false and OnPageMade looks for no row.
    const size_t open = text.find("<item>");
    const size_t close = open == std::string::npos ? std::string::npos : text.find("</item>", open);
    if (close != std::string::npos) {
        std::string row = text.substr(open + 6, close - open - 6);
        const size_t id = row.find("$id;");
        if (id != std::string::npos) {
            row.replace(id, 4, kRowId);
            // The replaced range includes both tags: it starts at the opening one and ends 7
            // characters past close, the length of the closing tag.
            text.replace(open, close + 7 - open, row);
            rowMade_ = true;
        }
    }
}

void CHtmSelectPet::OnPageMade()
{
    GameServerHost* client = &shell_.GameClient();
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (rowMade_ && page) {
        HELEMENT root = nullptr;
        HTMLayoutGetRootElement(page, &root);
        const std::u16string id = u"_ch0";
        row_ = dom::element(root).find_by_attribute("id", W(id));
    }
    // The turning preview of the pet rides on the avatar part of the skin; without a preview
    // source the row's texts stand for the pet.
    if (dolls_ && page) {
        doll_ = std::make_unique<CPaperDoll>(dolls_);
        preview_ = doll_->CreateOverSkin(*this, page);
    }
    client->Poll();
    client->GetRoles();
    CenterOnOwner(m_hWnd);
    ShowWindow(SW_SHOWNORMAL);
    if (page)
        ::SetForegroundWindow(page);
}

LRESULT CHtmSelectPet::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Left unhandled so that the base's message map still sees the message. The preview is a
    // window of its own and has to be shown and hidden together with this one.
    handled = FALSE;
    ShowPetPreview(preview_, wParam != 0);
    return 0;
}

const RoleRecord* CHtmSelectPet::RoleAt(int index) const
{
    if (!roles_ || index < 0)
        return nullptr;
    // The roles are in a list, so the index is counted down along the way: 1 passes the first role
    // and stops at the second. A negative index, such as selected_ before a choice, or one past
    // the end gives null.
    for (const RoleRecord& role : *roles_) {
        if (index-- == 0)
            return &role;
    }
    return nullptr;
}

int CHtmSelectPet::RoleCount() const
{
    return roles_ ? static_cast<int>(roles_->size()) : 0;
}

LRESULT CHtmSelectPet::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    if (lParam == 0)
        return 0;
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    const std::string id = Narrow(reinterpret_cast<const wchar_t*>(notify->id));
    if (wParam == kRowItemCode && id.compare(0, 3, "_ch") == 0)
        OnRowChosen(id);
    else if (wParam == kElementClick && id == "OK")
        EnterGame();
    else if (wParam == kElementClick && id == "Cancel")
        Logout();
    return 0;
}

void CHtmSelectPet::OnRowChosen(const std::string& id)
{
    // Before the role reply a missing list can't be told from an account without pets, and a click
    // would wrongly lead to adoption.
    if (!rolesLoaded_)
        return;
    const char* digits = id.c_str() + 3;
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    // Without roles the page's row still answers as index 0, and 0 >= 0 leads into this branch. An
    // id without digits ends up here too.
    if (!roles_ || end == digits || n < 0 || n >= RoleCount()) {
        // The empty row of an account without a pet: adopt one.
        if (PetInfo* record = shell_.AvatarRecord(0))
            std::memset(record->equippedItems, 0, sizeof record->equippedItems);
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        shell_.PostProtocolCommand("buypet");
        return;
    }
    // A click before the profile has come is dropped; OnProfile then makes the first choice
    // itself.
    if (!profile_)
        return;
    selected_ = static_cast<int>(n);
    ShowSelectedRole();
}

void CHtmSelectPet::ShowSelectedRole()
{
    const RoleRecord* role = RoleAt(selected_);
    if (!role)
        return;
    shell_.RemoveActor(0);
    std::string typeName, sexText;
    shell_.ModelTexts(role->petType, 0, &typeName, &sexText);
    shell_.SetBoardText("pettype", typeName);
    shell_.SetBoardText("petsex", sexText);
    // The nickname may fill its fixed array without a terminator, so the length is bounded by the
    // array's size.
    shell_.SetBoardText("mastername", profile_
                                          ? std::string(profile_->nick, strnlen(profile_->nick, sizeof profile_->nick))
                                          : std::string());
    shell_.SetBoardInt("petnum", RoleCount());
    if (PetInfo* record = shell_.AvatarRecord(0)) {
        record->petType = static_cast<uint8_t>(role->petType);
        record->experience = role->experience;
        record->level = static_cast<uint8_t>(shell_.LevelOfExp(role->experience));
        for (int i = 0; i < 8; ++i)
            record->colours[i] = role->values[kColourValues + i];
        for (int i = 0; i < 16; ++i)
            record->equippedItems[i] = role->values[kItemValues + i];
        // The preview is drawn from the record, so this must follow the copying above.
        if (doll_ && preview_ && GetPageWindow()) {
            const PageSkin& skin = GetPageWindow()->Skin();
            doll_->SetPet(*record, skin.avatar.x, skin.avatar.y, false);
        }
    }
    // Fired last, so that a handler finds the board values and the record already filled.
    shell_.FireEvent("selectpet");
}

void CHtmSelectPet::OnRoles(int result)
{
    // A failed reply leaves rolesLoaded_ as it was, so the row doesn't start to react to clicks
    // because of it.
    if (result != 0)
        return;
    shell_.GameClient().GetRoleList(roles_);
    const int n = RoleCount() > 0 ? 1 : 0;
    if (n == 1 && row_) {
        const RoleRecord* role = RoleAt(0);
        std::string utf8;
        AnsiToUtf8(role->name.c_str(), utf8);
        dom::element row(row_);
        const std::u16string nameId = u"name", descId = u"desc";
        if (dom::element name = row.find_by_attribute("id", W(nameId)); name.is_valid())
            SetElementHtmlAnsi(name, role->name.c_str());
        if (dom::element desc = row.find_by_attribute("id", W(descId)); desc.is_valid()) {
            std::string typeName, sexText;
            shell_.ModelTexts(role->petType, 0, &typeName, &sexText);
            char line[256];
            std::snprintf(line, sizeof line, "%i级%s（%s）", shell_.LevelOfExp(role->experience), typeName.c_str(),
                          sexText.c_str());
            SetElementHtmlAnsi(desc, line);
        }
    }
    // Set for an empty list as well, since this is what lets a click on the empty row reach
    // adoption.
    rolesLoaded_ = true;
    SelectFirstRole();
}

void CHtmSelectPet::OnProfile()
{
    shell_.GameClient().GetProfileData(profile_);
    // The profile may come after the roles: the first pet is chosen once both are there.
    if (rolesLoaded_ && selected_ < 0)
        SelectFirstRole();
}

void CHtmSelectPet::SelectFirstRole()
{
    if (row_ && RoleCount() > 0 && profile_) {
        dom::element(row_).set_state(STATE_CURRENT | STATE_EXPANDED, 0, false);
        selected_ = 0;
        ShowSelectedRole();
    }
    if (GetPageWindow())
        UpdateRootElement(GetPageWindow()->m_hWnd);
}

void CHtmSelectPet::EnterGame()
{
    if (!roles_)
        return;
    // Before a choice selected_ is -1, for which RoleAt gives null, so the user is asked to pick a
    // pet.
    const RoleRecord* role = RoleAt(selected_);
    if (!role) {
        shell_.ShowMessage(m_hWnd, "请选择宠物", "提示", 0);
        return;
    }
    // This can hold the thread for about five seconds. The game server hears of the role only
    // after the IM sign-in worked, so a failure leaves the window open for another try.
    const int state = LoginImForRole(shell_, role->roleId);
    if (state != 0) {
        // The cause by name: the password, the server's certificate, the server out of reach.
        const std::u16string text = ImConnectFailureText(state);
        shell_.ShowMessageW(m_hWnd, text, u"提示");
        return;
    }
    shell_.GameClient().SelectRole(role->roleId);
}

void CHtmSelectPet::OnRoleSelected(int result)
{
    if (result != 0)
        return;
    shell_.RemoveActor(0);
    shell_.RemoveAllNpcs();
    // The profile, item and news steps below concern the account switched to here, so they stay
    // after this call.
    shell_.SwitchUser(shell_.GameClient().LoginName());
    if (GameImHost* im = shell_.ImSession())
        im->PublishMyInfo();
    shell_.SyncProfile();
    shell_.FireEvent("loginok");
    shell_.RebuildOwnItems();
    shell_.RequestNews();
    ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

// Only sends the request and notes how to end. The window stays until the logout reply reaches
// OnProtocol, which closes it.
void CHtmSelectPet::Logout()
{
    shell_.GameClient().Logout();
    if (shell_.ClientType() != "1")
        logoutMode_ = "qirvan";
    // With a remembered automatic login the login window would log straight back in: the program
    // ends instead, and the setting stays the user's.
    UserDataPlaces places;
    places.dataRoot = shell_.UserDataRoot();
    std::string autoUser;
    UserRegistry(places).GetAutoLoginUser(autoUser);
    // Decided last, so a remembered automatic login overrides the mode set above.
    if (!autoUser.empty())
        logoutMode_ = "delautologin";
}

bool CHtmSelectPet::OnProtocol(int replyId, int result)
{
    switch (replyId) {
    case kRepGetProfile: OnProfile(); return true;
    case kRepGetRoles: OnRoles(result); return true;
    case kRepSelectRole: OnRoleSelected(result); return true;
    case kRepLogout:
        shell_.RemoveActor(0);
        shell_.ReplaceImSession();
        shell_.PostProtocolCommand("login");
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return true;
    default: return false;
    }
}

void CHtmSelectPet::OnFinalMessage(HWND window)
{
    for (const char* name : {"pettype", "petsex", "mastername", "petnum"})
        shell_.RemoveBoardValue(name);
    if (logoutMode_ == "qirvan")
        ::PostMessageA(shell_.MainWindow(), WM_APP_EXITNOW, 1, 0);
    else if (logoutMode_ == "delautologin")
        ::PostMessageA(shell_.MainWindow(), WM_APP_EXITREQUEST, 1, 0);
    // The preview may already have been destroyed along with its owner, so the handle is checked
    // first.
    if (preview_ && ::IsWindow(preview_))
        ::DestroyWindow(preview_);
    // The object may be deleted here, so no member may be used afterwards.
    DeleteOnFinalMessage(window);
}

int LoginImForRole(GameShell& shell, int roleId)
{
    std::string realm;
    int maxBuddyCnt = 0;
    shell.ImSettings(&realm, &maxBuddyCnt);
    GameImHost* im = shell.ImSession();
    if (!im)
        return -1;
    if (!im->Login(roleId, realm, maxBuddyCnt)) {
        // Read before the session is replaced, because the fresh session can't tell why the old
        // one failed.
        const int state = im->GetConnectState();
        shell.ReplaceImSession();
        return state;
    }
    if (multicat_t* session = shell.CreateTwoPetSession())
        im->SetTwoPetSession(session);
    for (int pass = 0; pass < 50; ++pass) {
        im->Poll();
        const int state = im->GetConnectState();
        if (im->IsLoggedIn())
            return state;
        // 19 is the one state that keeps the loop waiting; another state without a login ends it
        // at once.
        if (state != 19) {
            shell.ReplaceImSession();
            return state;
        }
        Sleep(100);
    }
    // A last look after the fiftieth sleep. If the login is still pending, 19 is returned, which
    // EnterGame takes as a failure because it isn't 0.
    if (im->IsLoggedIn())
        return im->GetConnectState();
    shell.ReplaceImSession();
    return 19;
}
