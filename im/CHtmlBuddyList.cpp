/*
 * Shows the roster as grouped rows in an HTML page and turns clicks on them into commands.
 * OnCreate clones the row and group templates, empties the tree, fills it through Refresh and only
 * then registers for roster changes. Refresh rebuilds every row and the map from a row's element
 * uid to its user id, by which clicks find their buddy. Menus and request boxes run from posted
 * messages, so they start after the handler that asked for them has returned. Uids kept across a
 * rebuild may be stale and are looked up again before use.
 */
#include "im/CHtmlBuddyList.h"

#include <algorithm>
#include <cstdio>

#include "foundation/sys/RegistryValue.h"
#include "foundation/core/HtmlEscape.h"
#include "foundation/core/TextConv.h"
#include "im/BuddyListModel.h"
#include "im/im_client_t.h"
#include "petrec/PetRules.h"
#include "outside/htmlayout/AnsiText.h"
#include "ui/PageHelpers.h"

using htmlayout::AnsiToU16;
using htmlayout::U16;
using htmlayout::U16ToAnsi;
using htmlayout::W;
using htmlayout::dom::element;

namespace {

const char kPlacementValue[] = "Software\\felbix\\main";
// Shared by all objects of the class and outlives the window; OnCreate puts the default back, so a
// chosen order lasts until the next opening.
int g_sortKind = BuddyList::kDefaultSort;

void SetAttr(element& e, const char* name, const std::string& value)
{
    if (e.is_valid())
        e.set_attribute(name, W(AnsiToU16(value)));
}

std::string AttrOf(const element& e, const char* name)
{
    const wchar_t* value = e.is_valid() ? e.get_attribute(name) : nullptr;
    return value ? U16ToAnsi(U16(value)) : std::string();
}

// An invalid start gives an invalid element, so lookups can be chained and only the last result
// tested.
element ChildById(const element& start, const char* id)
{
    return start.is_valid() ? start.find_by_attribute("id", W(AnsiToU16(id))) : element();
}

}  // namespace

CHtmlBuddyList::CHtmlBuddyList(BuddyListHost& source) : Base("friendlist.htm"), source_(source), rowMouse_(*this) {}

CHtmlBuddyList::~CHtmlBuddyList()
{
    // The source may still hold this object's address, which must not be called after it is gone.
    source_.SetRosterHandler(nullptr);
}

int CHtmlBuddyList::SortKind()
{
    return g_sortKind;
}

int CHtmlBuddyList::UserIdOfRow(UINT rowUid) const
{
    auto it = rowMap_.find(rowUid);
    // 0 stands for an unknown row, and OnMenuCommand takes it as "no buddy".
    return it != rowMap_.end() ? it->second : 0;
}

LRESULT CHtmlBuddyList::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    // -1 tells Windows to give up the creation, so nothing further is set up.
    if (result == -1)
        return result;
    // Without a stored placement the window stays where the template made it.
    RegUtil::registry_binary<WINDOWPLACEMENT> stored(kPlacementValue, HKEY_LOCAL_MACHINE);
    if (stored.Exists()) {
        WINDOWPLACEMENT placement = stored.Read();
        // A stored block whose length field does not match the structure is ignored.
        if (placement.length == sizeof placement) {
            // SetWindowPlacement also applies the show state; hidden keeps the window from
            // appearing before its caller shows it.
            placement.showCmd = SW_HIDE;
            SetWindowPlacement(&placement);
        }
    }
    HWND page = PageHandle();
    element root = element::root_element(page);
    // The templates are cloned before the tree is emptied, so they survive even where the page
    // keeps them inside it.
    rowTemplate_ = ChildById(root, "oneItem").clone();
    groupTemplate_ = ChildById(root, "onegroup").clone();
    tree_ = ChildById(root, "treeview");
    if (tree_.is_valid()) {
        tree_.clear();
        // One handler on the tree serves all rows: RowOf finds the row from the clicked element,
        // so rebuilt rows need no handler of their own.
        tree_.attach(&rowMouse_);
    }
    FillOwnCard();
    g_sortKind = BuddyList::kDefaultSort;
    Refresh();
    // Registered last, when tree, templates and first rows are ready for a roster change.
    source_.SetRosterHandler(this);
    return result;
}

void CHtmlBuddyList::FillOwnCard()
{
    HWND page = PageHandle();
    const std::string nick = source_.OwnNick();
    const std::string account = source_.OwnAccount();
    ReplaceInTextById(page, "usernickaccount", "$usernick", nick.c_str());
    ReplaceInTextById(page, "usernickaccount", "$useraccount", account.c_str());
    const PetInfo* own = source_.GetMyInfo();
    SetTextById(page, "usersign", own ? own->Signature().c_str() : "");
    // Set without a layout of its own: the rows come next, and their update lays the page out once.
    element picture = ChildById(element::root_element(page), "mypetimage");
    // Without an own record type 0 is used, which gives "catboy".
    SetAttr(picture, "class", BuddyList::PetPictureClass(own ? own->petType : 0));
}

void CHtmlBuddyList::Refresh()
{
    // Also covers a call after the window has gone, when OnFinalMessage has emptied the elements.
    if (!m_hWnd || !IsWindow() || !tree_.is_valid() || !rowTemplate_.is_valid())
        return;
    // Works on copies, so sorting leaves the roster's map alone.
    buddies_.clear();
    for (const auto& [id, buddy] : source_.GetBuddyMap())
        buddies_.push_back(buddy);
    BuddyList::SortBuddies(buddies_, g_sortKind);
    // Emptied together with the tree, since the old uids name rows that are being removed.
    rowMap_.clear();
    tree_.clear();
    for (const BuddyInfo& buddy : buddies_) {
        const int userId = static_cast<int>(ImUserId(buddy.jid));
        for (const std::string& group : BuddyList::GroupsOf(buddy)) {
            element row = rowTemplate_.clone();
            FillRow(row, buddy);
            AddToGroup(row, group);
            // A buddy in two groups has two rows, hence two uids that lead to the same user id.
            rowMap_[row.get_element_uid()] = userId;
        }
    }
    UpdateRootElement(PageHandle());
    if (!source_.PendingBuddyRequests().empty())
        PostMessage(kBuddyListAskRequestsMessage);
}

void CHtmlBuddyList::FillRow(element& row, const BuddyInfo& buddy)
{
    const bool online = buddy.presence != 0;
    SetAttr(row, "title", BuddyList::RowTitle(buddy));
    if (!online)
        SetAttr(row, "class", "offlinebuddy-menu");
    SetAttributeByIdIn(row, "petstatus", "src", BuddyList::StatusPicture(buddy));
    SetAttributeByIdIn(row, "petimage", "class", online ? BuddyList::PetPictureClass(buddy.petType) : "petoffline");
    // 16 bytes hold any 32-bit number: at most 11 characters and the terminator. Offline it stays
    // empty, so the placeholder simply vanishes.
    char level[16] = "";
    if (online)
        std::snprintf(level, sizeof level, "%d", source_.Levels().LevelOfExp(buddy.experience));
    ReplacePlaceholders(row, {{"$petlevel", level},
                              {"$chenghao", online ? "" : BuddyList::AccountOf(buddy.jid)},
                              {"$petnick", online ? buddy.PetName() : ""},
                              {"$usersign", online ? buddy.Signature() : ""},
                              {"$usernick", buddy.OwnerNick()},
                              {"$useraccount", buddy.Signature()}});
}

// Goes down to the elements without children and rewrites only those. A placeholder must therefore
// stand in such a leaf; text beside child elements is not looked at.
void CHtmlBuddyList::ReplacePlaceholders(element start, const std::vector<std::pair<std::string, std::string>>& values)
{
    const unsigned children = start.children_count();
    if (children != 0) {
        for (unsigned i = 0; i < children; ++i)
            ReplacePlaceholders(start.child(i), values);
        return;
    }
    // One pass over the page's markup: a buddy's text holding a placeholder stays as written, and
    // everything from the buddy shows as text.
    std::string markup;
    Utf8ToAnsi(start.get_html(false).c_str(), markup);
    std::string out;
    bool found = false;
    for (size_t i = 0; i < markup.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : values) {
            // "Lv $petlevel" with level 12 becomes "Lv 12". The first match in list order wins, so
            // a placeholder that begins with another one would have to come before it. Near the
            // end compare takes what is left and finds it unequal.
            if (markup.compare(i, placeholder.size(), placeholder) == 0) {
                out += EscapeHtmlText(value);
                i += placeholder.size();
                replaced = found = true;
                break;
            }
        }
        if (!replaced)
            out += markup[i++];
    }
    // A leaf without a placeholder keeps its content untouched.
    if (found)
        SetElementHtmlAnsi(start, out.c_str());
}

// Finds the group by its "name" attribute or makes it from the template. Groups thus appear in the
// order in which the sorted buddies first mention them.
void CHtmlBuddyList::AddToGroup(element& row, const std::string& group)
{
    const std::u16string name = AnsiToU16(group);
    for (unsigned i = 0; i < tree_.children_count(); ++i) {
        element existing = tree_.child(i);
        const wchar_t* value = existing.get_attribute("name");
        if (value && U16(value) == name) {
            element items = ChildById(existing, "allitem");
            if (items.is_valid())
                items.append(row);
            return;
        }
    }
    if (!groupTemplate_.is_valid())
        return;
    element fresh = groupTemplate_.clone();
    element items = ChildById(fresh, "allitem");
    if (items.is_valid()) {
        // Drops the content the template has in its list before the first real row goes in.
        items.clear();
        items.append(row);
    }
    tree_.append(fresh);
    fresh.set_attribute("name", W(name));
    ReplaceInTextByIdIn(fresh, "groupname", "$mygroup", group.c_str());
}

// Tries the command as a buddy action first and as a sort choice second. An empty action, as for
// an unknown row or a sort name, falls through to the second step.
void CHtmlBuddyList::OnMenuCommand(UINT rowUid, const std::string& command)
{
    const int userId = UserIdOfRow(rowUid);
    if (userId != 0 && !command.empty()) {
        // The row's buddy as the roster holds it now, never an address made from the id.
        const BuddyList::MenuAction action =
            BuddyList::ActionForMenuCommand(command, userId, source_.FindBuddy(userId));
        if (!action.command.name.empty())
            source_.QueueCommand(action.command.name, action.command.type, action.command.userId);
        if (action.refreshAfterDelete) {
            Sleep(200);
            Refresh();
            return;
        }
        if (!action.command.name.empty())
            return;
    }
    const int kind = BuddyList::SortKindOfCommand(command);
    // Names that are neither buddy commands nor sort kinds give -1 and end here without effect.
    if (kind >= 0) {
        g_sortKind = kind;
        Refresh();
    }
}

// Climbs from the clicked element, such as the picture inside a row, to the first ancestor listed
// in rowMap_. The climb ends at the tree, and 0 means the click hit no row.
UINT CHtmlBuddyList::RowOf(HELEMENT he) const
{
    for (element e(he); e.is_valid(); e = e.parent()) {
        const UINT uid = e.get_element_uid();
        if (rowMap_.count(uid) != 0)
            return uid;
        if (e == tree_)
            break;
    }
    return 0;
}

BOOL CHtmlBuddyList::RowMouse::handle_mouse(HELEMENT, MOUSE_PARAMS& params)
{
    // Reacts to the release of the right button only.
    if (params.cmd != MOUSE_UP || params.button_state != PROP_MOUSE_BUTTON)
        return FALSE;
    const UINT row = owner_.RowOf(params.target);
    if (row == 0)
        return FALSE;
    // Posted, because a menu choice can rebuild the rows, and that should not happen while the
    // page is still delivering an event to one of them.
    owner_.PostMessage(kBuddyListRowMenuMessage, row);
    return TRUE;
}

LRESULT CHtmlBuddyList::OnRowMenu(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    const UINT row = static_cast<UINT>(wParam);
    // The rows may have been rebuilt since the click.
    if (rowMap_.count(row) == 0)
        return 0;
    const std::string command = TrackRowMenu(row);
    if (!command.empty())
        OnMenuCommand(row, command);
    return 0;
}

std::string CHtmlBuddyList::TrackRowMenu(UINT rowUid)
{
    HWND page = PageHandle();
    element row = element::element_by_uid(page, rowUid);
    const bool offline = AttrOf(row, "class") == "offlinebuddy-menu";
    element menu = ChildById(element::root_element(page), offline ? "offlinebuddymenu" : "buddymenu");
    if (!menu.is_valid())
        return std::string();
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return std::string();
    std::vector<std::string> names;
    for (const element& item : menu.find_all("li")) {
        // Added before the menu item, so names.size() numbers the items from 1. 0 must stay free,
        // as TrackPopupMenu returns it when nothing is chosen.
        names.push_back(AttrOf(item, "name"));
        const std::u16string text = item.text();
        AppendMenuW(popup, MF_STRING, names.size(), W(text));
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, cursor.x, cursor.y, 0, m_hWnd, nullptr));
    DestroyMenu(popup);
    // Choosing the second item returns 2 and gives names[1].
    return chosen >= 1 && chosen <= names.size() ? names[chosen - 1] : std::string();
}

LRESULT CHtmlBuddyList::OnAskBuddyRequests(UINT, WPARAM, LPARAM, BOOL&)
{
    // One box at a time: the box's own loop may run the IM poll, which may post again.
    if (asking_)
        return 0;
    asking_ = true;
    // Requests that come while a box is up are asked in turn; an answer takes its request away.
    for (std::vector<std::string> pending = source_.PendingBuddyRequests(); !pending.empty() && m_hWnd;) {
        const std::string jid = pending.front();
        // The question is an argument of the answer, so the box has closed before the answer is
        // sent.
        source_.AnswerBuddyRequest(jid, source_.AskBuddyRequest(m_hWnd, jid));
        std::vector<std::string> left = source_.PendingBuddyRequests();
        // A request still listed after its answer would be asked again without end, so the loop
        // stops.
        if (std::find(left.begin(), left.end(), jid) != left.end())
            break;
        pending = std::move(left);
    }
    asking_ = false;
    return 0;
}

LRESULT CHtmlBuddyList::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // Taken while the window still exists; OnCreate restores it at the next opening.
    if (GetWindowPlacement(&placement))
        RegUtil::registry_binary<WINDOWPLACEMENT>(kPlacementValue, HKEY_LOCAL_MACHINE).Write(placement);
    RECT rc{};
    GetWindowRect(&rc);
    SetPosition(rc.left, rc.top);
    DestroyWindow();
    return 0;
}

// Runs when the window is gone, while the object stays for the next opening. The source is told
// first, so it no longer calls in, and then the page's elements are released; the emptied tree
// also makes a late Refresh return at once.
void CHtmlBuddyList::OnFinalMessage(HWND window)
{
    source_.SetRosterHandler(nullptr);
    rowMap_.clear();
    buddies_.clear();
    tree_ = element();
    rowTemplate_ = element();
    groupTemplate_ = element();
    Base::OnFinalMessage(window);
}
