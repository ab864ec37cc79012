// Two users end to end: testing/run-two-clients runs this program twice at once, each in a Wine
// prefix of its own (the program keeps to one instance per prefix), against the same loopback game
// server and XMPP server. FELBIX_TWO_ROLE says which user this run is ("a": demo, "b": pal);
// FELBIX_TWO_DIR is a folder both runs share: each marks there the steps it reached and waits
// for the other's marks before it goes on, and the screenshots of the steps go there too.
// After both are in the game, demo finds pal with the search window and asks to be buddies, pal
// agrees in the box its buddy list shows, both lists show the other online, and demo sends a
// chat line that pal reads in its chat window. Then demo visits pal: as soon as pal agrees, the
// two pets greet each other: demo's pet comes onto pal's desktop beside pal's own, and pal's onto
// demo's while demo's still greets; demo challenges pal, pal takes the challenge in the prompt, and
// both fight through the action bar and its skill picker until the fight ends. Pal takes an
// animated GIF and a photo of the two pets and opens the photo folder. Last, demo goes home and
// pal visits demo: the visiting pet comes onto each desktop as on the first visit.
#include "app/tests/RoadDriver.h"
#include "app/tests/WalkDriver.h"

#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Neighbours.h"
#include "app/tests/FolderPhotos.h"
#include "app/UserIdFromJid.h"
#include "foundation/core/CmdDispatcher.h"
#include "foundation/core/CmdObject.h"
#include "foundation/sys/SysFiles.h"
#include "gfx/server/DIBSection.h"
#include "game/photo/PhotoHost.h"
#include "im/IMFace.h"
#include "im/IMServer.h"
#include "im/chat/CDialogChat.h"
#include "im/im_manager_t.h"
#include "im/multicat_t.h"
#include "petrec/PetInfo.h"
#include "world/WorldFace.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/FixturePorts.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::Click;
using road::FindOnPage;
using road::PageWith;
namespace dom = htmlayout::dom;

constexpr int kChatSend = CDialogChat::kSend;
// The dialog's rich edits take the first free control ids.
constexpr int kChatHistory = 10001;
constexpr int kChatInput = 10002;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The shared folder as the Win32 calls see it: the Unix root is drive Z.
std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The steps each side marks, in order.
struct Marks {
    std::string folder;  // Windows form, ending in '\'
    char own = 'a';
    char other = 'b';

    std::string File(char role, const char* step) const { return folder + role + "." + step; }
    void Mark(const char* step) const
    {
        HANDLE h = CreateFileA(File(own, step).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    bool OtherReached(const char* step) const
    {
        return GetFileAttributesA(File(other, step).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// The X server's own picture of the whole screen (reading it back through GDI leaves the layered
// pet windows out), into the shared folder.
void Screenshot(const std::string& unixFolder, const char* name)
{
    const std::string command = "import -window root '" + unixFolder + "/" + name + "'";
    std::system(command.c_str());
}

void PostUICommand(const char* word, int first = 0)
{
    FrameworkServer* framework = FrameworkServer::Instance();
    CmdDispatcher* dispatcher = framework ? framework->GetCmdDispatcher() : nullptr;
    if (!dispatcher)
        return;
    auto* cmd = new CmdObject(word, kCmdUI);
    if (first != 0)
        cmd->SetLong(10, first);
    dispatcher->PostCmd(cmd);
}

// The roster's entry of the account, online; null while there is none.
const BuddyInfo* OnlineBuddy(const std::string& account)
{
    for (const auto& [id, buddy] : Neighbours::IM().BuddyMap())
        if (buddy.presence != 0 && lstrcmpiA(buddy.jid.substr(0, buddy.jid.find('@')).c_str(), account.c_str()) == 0)
            return &buddy;
    return nullptr;
}

// Whether the buddy's record says it is free for a visit (the visit command asks that of it).
bool BuddyFree(const std::string& account)
{
    const BuddyInfo* buddy = OnlineBuddy(account);
    PetInfo record;
    return buddy && Neighbours::IM().FindBuddyRecord(UserIdFromJid(buddy->jid), &record) && record.presence == 1;
}

// Whether this client is back from a visit: no visit, no session, only the own pet drawn.
bool HomeAgain()
{
    im_manager_t* im = im_manager_t::Instance();
    multicat_t* session = im ? im->GetTwoPetSession() : nullptr;
    return Neighbours::IM().IsInVisitState("st_idle") && session && !session->IsActive() &&
           road::RowsShowing(GfxServer::kKind3D) == 1;
}

// The chat dialog's input and history (rich edits 10002 and 10001 beside its send button).
struct ChatFind {
    HWND dialog = nullptr;
};

BOOL CALLBACK FindChat(HWND w, LPARAM data)
{
    if (IsWindowVisible(w) && GetDlgItem(w, kChatSend) && GetDlgItem(w, kChatHistory) && GetDlgItem(w, kChatInput)) {
        reinterpret_cast<ChatFind*>(data)->dialog = w;
        return FALSE;
    }
    return TRUE;
}

HWND ChatDialog()
{
    ChatFind find;
    EnumThreadWindows(GetCurrentThreadId(), &FindChat, reinterpret_cast<LPARAM>(&find));
    return find.dialog;
}

std::u16string EditText(HWND edit)
{
    std::vector<WCHAR> text(8192, 0);
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()));
}

// The colour of the buddy list's own card.
constexpr COLORREF kCardColour = RGB(0xD6, 0xE4, 0xFA);

// Whether the screen (what the X server shows, whoever's window covers it) has the colour at the
// top left of the element, just inside it.
bool ScreenShowsPage(HWND page, const char* id, COLORREF colour)
{
    if (!page)
        return false;
    RECT box{};
    HTMLayoutGetElementLocation(FindOnPage(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
    POINT at{box.left + 4, box.top + 4};
    ClientToScreen(page, &at);
    HDC screen = GetDC(nullptr);
    const COLORREF shown = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return shown == colour;
}

// Both programs share one screen here, and each desktop's pets start where the other's do (the
// viewers' places come from the same random numbers): two layered windows at one place show
// through each other, and the visitor on one desktop would seem to wear the hat of the visitor
// beneath it. Demo's pets move a window's height and more away, up while that stays on the screen
// (down else), before the first visit: the visiting pet comes where its row's viewer stands.
void MoveOffTheOtherDesktop()
{
    GfxServer* gfx = GfxServer::Instance();
    if (!gfx)
        return;
    constexpr int kShift = 300;
    for (int row = 0; row < gfx->GetRowCount(); ++row) {
        const GfxServer::PetRow* pets = gfx->GetRow(row);
        if (!pets)
            continue;
        for (const GfxServer::ViewerEntry& entry : pets->viewers) {
            if (entry.kind != GfxServer::kKind3D || !entry.viewer)
                continue;
            const int y = entry.viewer->GetY();
            entry.viewer->SetPos(entry.viewer->GetX(), y >= kShift ? y - kShift : y + kShift);
            entry.viewer->ApplyRect();
        }
    }
}

// The rows the own pet and the visiting pet play in on either desktop.
constexpr int kOwnRow = 1;
constexpr int kVisitorRow = 2;
// How long the other pet may take to show once the visit was agreed, on either desktop: far more
// than the few seconds it takes (the visit benchmark's figure), so that only a pet that never
// comes fails.
constexpr DWORD kVisitorWithinMs = 60000;

// Whether this client's two-pet session runs: on the guest once the host agreed, on the host once
// it took the request.
bool VisitAgreed()
{
    im_manager_t* im = im_manager_t::Instance();
    multicat_t* session = im ? im->GetTwoPetSession() : nullptr;
    return Neighbours::IM().IsInVisitState("st_dropining") && session && session->IsActive();
}

// Whether the visiting pet stands on this desktop as a user sees it: its row's 3D viewer shows a
// rendered frame, and the screen (as the X server shows it, into `shot`) holds a picture there.
bool VisitorOnScreen(const std::string& unixFolder, char own, walk::Shot& shot)
{
    SceneViewerBase* viewer = road::DrawnPetViewer(kVisitorRow);
    if (!viewer)
        return false;
    if (!walk::TakeShot(unixFolder + "/two-clients-visitor-" + own + ".png", shot))
        return false;
    return walk::LookAt(shot, viewer->GetPictureRect()).colours >= 16;
}

// The yellow of demo's worn hat (its mesh is 250, 210, 40) however the light shades it: green
// near the red, hardly any blue. The orange fur has half as much green as red, the bubbles'
// cream much blue, the steel-blue fur little red.
bool HatYellow(uint32_t rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 96 && g * 10 >= r * 7 && b * 10 <= r * 3;
}

// Whether the viewer's picture covers the screen point (its alpha there is not 0).
bool DrawnAt(SceneViewerBase* viewer, int x, int y)
{
    if (!viewer)
        return false;
    const RECT whole = viewer->GetPictureRect();
    const DIBSection& picture = viewer->GetPicture();
    const uint32_t* pixels = picture.BytesPerPixel() == 4 ? picture.Pixels() : nullptr;
    const int px = x - whole.left, py = y - whole.top;
    if (!pixels || px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height())
        return false;
    const int line = picture.IsTopDown() ? py : picture.Height() - 1 - py;
    return (pixels[size_t(line) * size_t(picture.Width()) + size_t(px)] >> 24) != 0;
}

// The hat-yellow pixels of the row's drawn pet on the screen; -1 when the row shows none. Only
// the points its own picture covers and the other row's does not count: the two programs share
// the display, through the clear part of the pet's window another pet (and its hat) shows, and
// where the two pets of this desktop meet either may lie over the other.
int HatPixels(const walk::Shot& shot, int row, int otherRow)
{
    SceneViewerBase* viewer = road::DrawnPetViewer(row);
    if (!viewer || shot.Empty())
        return -1;
    SceneViewerBase* other = road::DrawnPetViewer(otherRow);
    const RECT r = shot.Clip(viewer->GetPictureRect());
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += DrawnAt(viewer, x, y) && !DrawnAt(other, x, y) && HatYellow(shot.At(x, y));
    return count;
}

// Far fewer than the hat shows at the pets' size, far more than a stray pixel.
constexpr int kHatShown = 50;

// Each pet on this desktop wears what its own record says: demo's 咪咪 its yellow hat (item 31 of
// the loopback world), pal's 豆豆 nothing, whichever of them is the visitor. Empty when so. A row
// between two frames of its pet (its viewer shows none for the moment) is not judged.
std::string WornAsRecorded(const walk::Shot& shot, char own)
{
    const int ownHat = HatPixels(shot, kOwnRow, kVisitorRow);
    const int visitorHat = HatPixels(shot, kVisitorRow, kOwnRow);
    const bool ownWearsHat = own == 'a';
    const int hatted = ownWearsHat ? ownHat : visitorHat;
    const int bare = ownWearsHat ? visitorHat : ownHat;
    if ((hatted < 0 || hatted >= kHatShown) && bare <= 0)
        return std::string();
    return std::string("on ") + (own == 'a' ? "demo's" : "pal's") + " desktop demo's pet shows " +
           std::to_string(hatted) + " hat pixels and pal's " + std::to_string(bare) + " (own pet " +
           std::to_string(ownHat) + ", visitor " + std::to_string(visitorHat) + ")";
}

// One fight seen from one side: every round's action bar is answered through its skill picker
// (the first skill the pet has); the fight is over once the visit is back from the fight.
struct FightSide {
    bool fought = false, over = false, usedSpell = false, pickerMoved = false;
    int rounds = 0;
    HWND bar = nullptr;
    int waited = 0;
    // Where this side's bar goes (from where it opens): both programs' bars open at one place.
    int barShift = 0;
    std::function<void(const char*)> shot;

    // True once the fight ended.
    bool Tick()
    {
        IMFace& im = Neighbours::IM();
        if (im.IsInVisitState("st_pking"))
            fought = true;
        else if (fought)
            return over = true;
        HWND barPage = PageWith("cmd1");
        if (!barPage) {
            bar = nullptr;
            return false;
        }
        // A new round's bar: open the skill page of the picker.
        if (barPage != bar) {
            bar = barPage;
            waited = 0;
            ++rounds;
            if (barShift != 0) {
                // The page is a window of its own, owned by the bar's frame, and follows it.
                HWND frame = GetWindow(barPage, GW_OWNER);
                HWND window = frame ? frame : barPage;
                RECT at{};
                GetWindowRect(window, &at);
                SetWindowPos(window, nullptr, at.left + barShift, at.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Click(barPage, FindOnPage(barPage, "cmd1"));
            return false;
        }
        HWND picker = PageWith("packagetable");
        if (!picker || ++waited < 2)
            return false;
        // The picker docks under the bar when it is made or the bar is dragged: it follows the bar's
        // move here by hand.
        if (waited == 2 && barShift != 0 && !pickerMoved) {
            pickerMoved = true;
            HWND frame = GetWindow(picker, GW_OWNER);
            HWND window = frame && frame != GetWindow(barPage, GW_OWNER) ? frame : picker;
            RECT at{};
            GetWindowRect(window, &at);
            SetWindowPos(window, nullptr, at.left + barShift, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const dom::element table = FindOnPage(picker, "packagetable");
        const dom::element cell = table.is_valid() ? table.find_first("td[id]") : dom::element();
        if (!cell.is_valid())
            return false;
        if (waited == 2) {
            Click(picker, cell);
            return false;
        }
        if (waited == 3) {
            if (!usedSpell && shot)
                shot("fight-bar");
            usedSpell = true;
            Click(picker, FindOnPage(picker, "useitem"));
        }
        return false;
    }
};

// After the road into the game, one step per tick: each side's steps in order, each marked when
// done; a step that needs the other side waits for its mark.
struct Together {
    struct Step {
        const char* name;
        std::function<bool()> done;
    };
    std::vector<Step> steps;
    size_t next = 0;
    bool started = false, finished = false;
    Marks marks;
    std::string unixFolder;
    DWORD start = GetTickCount();
    int waited = 0;
    // The window a step found for the next.
    HWND window = nullptr;
    std::string failure;

    void Begin() { started = true; }
    bool Done() const { return finished; }
    // This side failed: the other stops waiting for it.
    void Fail(const std::string& why)
    {
        if (failure.empty())
            failure = why;
        marks.Mark("failed");
        finished = true;
    }
    // One screen, two programs: the pictures go to the shared folder.
    void Shot(const char* name) const { Screenshot(unixFolder, name); }
    // Counts ticks while the step waits for the screen to settle; true once it waited enough.
    bool Settled(int ticks)
    {
        if (++waited < ticks)
            return false;
        waited = 0;
        return true;
    }
    void Tick()
    {
        if (finished || !started)
            return;
        const char* at = next < steps.size() ? steps[next].name : "end";
        if (marks.OtherReached("failed")) {
            failure = std::string("the other client failed (this one at \"") + at + "\")";
            finished = true;
            return;
        }
        if (GetTickCount() - start > 300000) {
            std::string name = std::string("two-clients-gave-up-") + marks.own + ".png";
            Shot(name.c_str());
            std::string roster;
            for (const auto& [id, buddy] : Neighbours::IM().BuddyMap())
                roster += " " + buddy.jid + ":" + std::to_string(buddy.presence);
            Fail(std::string("gave up at \"") + at + "\"; roster" + roster);
            return;
        }
        if (next == steps.size()) {
            finished = true;
            return;
        }
        if (steps[next].done()) {
            marks.Mark(steps[next].name);
            ++next;
        }
    }
};

// Whether the row's speech bubble is on the screen.
bool RowSaysSomething(int row)
{
    GfxServer* gfx = GfxServer::Instance();
    const GfxServer::PetRow* pets = gfx && gfx->GetRowCount() > row ? gfx->GetRow(row) : nullptr;
    if (!pets)
        return false;
    for (const GfxServer::ViewerEntry& entry : pets->viewers)
        if (entry.kind == GfxServer::kKindBubble && entry.viewer && entry.viewer->IsVisible())
            return true;
    return false;
}

// The visitor once the visit was agreed (at `agreed`), on every visit: a step that waits for it
// fails the side when it does not show within a generous limit (how long it took is the
// benchmark's to measure; the run prints it). On the guest's desktop the own pet greets first:
// the visitor comes while that greeting is still said, not after it (nor after the own pet has
// turned to it).
struct VisitorWatch {
    DWORD agreed = 0;
    int visits = 0;
    // True once the visit was agreed, whose time it notes.
    bool Agreed()
    {
        if (!VisitAgreed())
            return false;
        agreed = GetTickCount();
        ++visits;
        return true;
    }
    // True once shown; the failure is set once the time is up.
    bool Shown(Together& t, bool guest)
    {
        const std::string tag = std::to_string(visits) + "-" + t.marks.own;
        const bool greeting = RowSaysSomething(kOwnRow);
        walk::Shot shot;
        if (VisitorOnScreen(t.unixFolder, t.marks.own, shot)) {
            if (guest && !greeting)
                t.Fail("visit " + std::to_string(visits) + ": the visiting pet came only after the own pet's greeting");
            const std::string worn = WornAsRecorded(shot, t.marks.own);
            if (!worn.empty())
                t.Fail("visit " + std::to_string(visits) + ": " + worn);
            std::printf("visit %d: the visiting pet drawn %lu ms after the visit was agreed\n", visits,
                        static_cast<unsigned long>(GetTickCount() - agreed));
            std::fflush(stdout);
            t.Shot(("two-clients-6-visitor-" + tag + ".png").c_str());
            return true;
        }
        if (GetTickCount() - agreed > kVisitorWithinMs) {
            t.Shot(("two-clients-6-visitor-late-" + tag + ".png").c_str());
            t.Fail("visit " + std::to_string(visits) + ": the visiting pet was not drawn on " +
                   (t.marks.own == 'a' ? "demo's" : "pal's") + " desktop after the visit's acceptance");
        }
        return false;
    }
};

// The account of the other user and the chat line the first one sends: markup characters in it
// are text on both sides.
const char16_t kChatLine[] = u"你好，pal！1<2 & <b>我来串门啦";

// Demo's steps: the search finds pal and sends the buddy request; once both rosters show each
// other demo opens the chat and sends a line.
void FirstUserSteps(Together& t, FightSide& fight, VisitorWatch& visitor, bool& sawOther, std::string& failure)
{
    t.steps = {
        {"ingame", [] { return true; }},
        {"both-in",
         [&] {
             if (!t.marks.OtherReached("ingame"))
                 return false;
             sawOther = true;
             MoveOffTheOtherDesktop();
             t.Shot("two-clients-1-both-in-game.png");
             PostUICommand("buddylist");
             PostUICommand("search");
             return true;
         }},
        {"search",
         [&] {
             HWND page = PageWith("usernick");
             if (!page || !t.Settled(2))
                 return false;
             t.window = page;
             road::SetValue(FindOnPage(page, "account"), "pal");
             Click(page, FindOnPage(page, "search"));
             return true;
         }},
        {"found",
         [&] {
             const dom::element row = FindOnPage(t.window, "pal");
             if (!row.is_valid() || !t.Settled(2))
                 return false;
             // A click on the row lands on one of its cells; then the request button is free.
             Click(t.window, row.child(1));
             return true;
         }},
        {"chosen",
         [&] {
             if (!t.Settled(2))
                 return false;
             t.Shot("two-clients-2-search-result.png");
             Click(t.window, FindOnPage(t.window, "add"));
             return true;
         }},
        {"buddies",
         [&] {
             if (PageWith("usernick"))
                 failure = "the search window stayed after the buddy request";
             return OnlineBuddy("pal") != nullptr;
         }},
        {"rosters-shown",
         [&] {
             if (!t.marks.OtherReached("buddies") || !t.Settled(4))
                 return false;
             t.Shot("two-clients-4-buddies.png");
             PostUICommand("chat", UserIdFromJid(OnlineBuddy("pal")->jid));
             return true;
         }},
        {"said",
         [&] {
             HWND dialog = ChatDialog();
             if (!dialog || !t.Settled(2))
                 return false;
             HWND input = GetDlgItem(dialog, kChatInput);
             SendMessageW(input, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kChatLine));
             SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kChatSend, BN_CLICKED), 0);
             return EditText(GetDlgItem(dialog, kChatHistory)).find(kChatLine) != std::u16string::npos;
         }},
        {"heard", [&] { return t.marks.OtherReached("heard"); }},
        {"chat-shown",
         [&] {
             t.Shot("two-clients-5-chat.png");
             return true;
         }},
        {"visit",
         [&] {
             if (!t.marks.OtherReached("heard") || !t.Settled(2))
                 return false;
             // The chat is over: demo closes its window before it sets off.
             if (HWND dialog = ChatDialog())
                 PostMessageW(dialog, WM_CLOSE, 0, 0);
             PostUICommand("dropin", UserIdFromJid(OnlineBuddy("pal")->jid));
             return true;
         }},
        {"accepted", [&] { return visitor.Agreed(); }},
        // Pal's pet comes onto demo's desktop beside demo's own as it answers the greeting.
        {"visitor-shown", [&] { return visitor.Shown(t, true); }},
        {"visiting",
         [&] {
             if (!Neighbours::IM().IsInVisitState("st_dropining") || road::RowsShowing(GfxServer::kKind3D) < 2 ||
                 !t.Settled(2))
                 return false;
             return true;
         }},
        {"challenge",
         [&] {
             if (!t.marks.OtherReached("visit-shown") || !t.Settled(2))
                 return false;
             PostUICommand("openpkwindow");
             return true;
         }},
        {"fought", [&] { return fight.Tick(); }},
        // Pal took the photos: demo goes home, and pal drops in on demo in turn. The visiting pet
        // comes as on the first visit of the session.
        {"left",
         [&] {
             if (!t.marks.OtherReached("photo-saved") || !t.Settled(2))
                 return false;
             PostUICommand("dropinleft");
             return true;
         }},
        {"home", [&] { return HomeAgain() && BuddyFree("pal"); }},
        {"hosting-2", [&] { return visitor.Agreed(); }},
        {"visitor-shown-2", [&] { return visitor.Shown(t, false); }},
        {"through", [&] { return t.marks.OtherReached("through"); }},
    };
}

// Pal's steps: the buddy list asks about demo's request and pal agrees; the line demo sent waits
// behind the tray icon until pal opens it.
void SecondUserSteps(Together& t, FightSide& fight, VisitorWatch& visitor, bool& sawOther)
{
    t.steps = {
        {"ingame", [] { return true; }},
        {"both-in",
         [&] {
             if (!t.marks.OtherReached("ingame"))
                 return false;
             sawOther = true;
             PostUICommand("buddylist");
             return true;
         }},
        {"asked",
         [&] {
             HWND box = t.marks.OtherReached("chosen") ? PageWith("OK") : nullptr;
             if (!box || !t.Settled(3))
                 return false;
             t.Shot("two-clients-3-buddy-request.png");
             Click(box, FindOnPage(box, "OK"));
             return true;
         }},
        {"buddies",
         [] {
             HWND list = PageWith("treeview");
             if (!list || OnlineBuddy("demo") == nullptr)
                 return false;
             // Both lists open at the same place: pal's goes to the left edge, beside demo's (the
             // page is a window of its own, owned by the list's frame, and follows it).
             HWND frame = GetWindow(list, GW_OWNER);
             SetWindowPos(frame ? frame : list, nullptr, 40, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             return true;
         }},
        // The box over the list is gone: the screen shows the list's page with its card (the
        // list's skin came above its own page once, and the list stood blank).
        {"list-shown", [] { return ScreenShowsPage(PageWith("treeview"), "mycard", kCardColour); }},
        {"unread",
         [&] {
             IMServer* hub = IMServer::Instance();
             if (!t.marks.OtherReached("said") || !hub || hub->Queued().empty())
                 return false;
             // What a double click on the tray icon does.
             Neighbours::IM().DispatchQueued();
             return true;
         }},
        {"heard",
         [&] {
             HWND dialog = ChatDialog();
             if (!dialog || EditText(GetDlgItem(dialog, kChatHistory)).find(kChatLine) == std::u16string::npos ||
                 !t.Settled(3))
                 return false;
             // Pal has read the line and closes the chat window, as a user does: demo's pets, above
             // pal's, stand where it stood.
             PostMessageW(dialog, WM_CLOSE, 0, 0);
             return true;
         }},
        {"hosting", [&] { return visitor.Agreed(); }},
        // Demo's pet comes onto pal's desktop at once.
        {"visitor-shown", [&] { return visitor.Shown(t, false); }},
        {"visited",
         [&] {
             if (!t.marks.OtherReached("visiting") || road::RowsShowing(GfxServer::kKind3D) < 2 || !t.Settled(6))
                 return false;
             // The buddy list goes, as a user closes it (the fight bar will stand where it stood).
             if (HWND list = PageWith("treeview")) {
                 HWND frame = GetWindow(list, GW_OWNER);
                 PostMessageW(frame ? frame : list, WM_CLOSE, 0, 0);
             }
             return true;
         }},
        {"visit-shown",
         [&] {
             if (!t.Settled(3))
                 return false;
             t.Shot("two-clients-6-visit.png");
             return true;
         }},
        {"challenged",
         [&] {
             HWND prompt = PageWith("swords");
             if (!prompt || !t.Settled(3))
                 return false;
             t.Shot("two-clients-7-challenge.png");
             Click(prompt, FindOnPage(prompt, "OK"));
             return true;
         }},
        {"fought", [&] { return fight.Tick(); }},
        {"fight-over",
         [&] {
             if (!t.marks.OtherReached("fought") || !t.Settled(4))
                 return false;
             t.Shot("two-clients-9-fight-over.png");
             // The animated GIF of both pets, as the pet menu's photo command makes it.
             PostUICommand("shotani2");
             return true;
         }},
        {"gif",
         [&] {
             HWND page = PageWith("savepic");
             if (!page || !t.Settled(8))
                 return false;
             t.Shot("two-clients-10-photo-window.png");
             Click(page, FindOnPage(page, "savepic"));
             return true;
         }},
        {"gif-saved",
         [&] {
             HWND page = PageWith("opendir");
             if (!page || !t.Settled(3))
                 return false;
             t.Shot("two-clients-11-saved.png");
             Click(page, FindOnPage(page, "opendir"));
             PostUICommand("shot2");
             return true;
         }},
        {"photo",
         [&] {
             HWND page = PageWith("savepic");
             if (!page || PageWith("opendir") || !t.Settled(4))
                 return false;
             Click(page, FindOnPage(page, "savepic"));
             return true;
         }},
        {"photo-saved",
         [&] {
             HWND page = PageWith("opendir");
             if (!page)
                 return false;
             Click(page, FindOnPage(page, "ok"));
             return true;
         }},
        {"home", [&] { return t.marks.OtherReached("home") && HomeAgain() && BuddyFree("demo"); }},
        {"visit-2",
         [&] {
             if (!t.Settled(2))
                 return false;
             PostUICommand("dropin", UserIdFromJid(OnlineBuddy("demo")->jid));
             return true;
         }},
        {"accepted-2", [&] { return visitor.Agreed(); }},
        {"visitor-shown-2", [&] { return visitor.Shown(t, true); }},
        {"through", [&] { return t.marks.OtherReached("visitor-shown-2"); }},
    };
}

TEST(TwoClients, TwoUsersBecomeBuddiesChatVisitFightAndTakePhotos)
{
    const std::string role = Env("FELBIX_TWO_ROLE");
    const std::string folder = Env("FELBIX_TWO_DIR");
    ASSERT_TRUE(role == "a" || role == "b") << "FELBIX_TWO_ROLE is a or b";
    ASSERT_FALSE(folder.empty()) << "FELBIX_TWO_DIR names the shared folder";
    const bool first = role == "a";
    const int accountPort = FixturePort("two_gameserver.ports", "world-account");
    const int imPort = ProsodyPort(FELBIX_TWO_PROSODY_DIR);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);

    road::Road driver;
    driver.user = first ? "demo" : "pal";
    driver.password = first ? "demo123" : "pal123";
    Together together;
    together.unixFolder = folder;
    together.marks.folder = WindowsPath(folder) + "\\";
    together.marks.own = first ? 'a' : 'b';
    together.marks.other = first ? 'b' : 'a';
    bool sawOther = false;
    std::string stepFailure;
    FightSide fight;
    VisitorWatch visitor;
    fight.shot = [&](const char* what) {
        together.Shot((std::string("two-clients-8-") + what + "-" + together.marks.own + ".png").c_str());
    };
    if (!first)
        fight.barShift = -420;
    TempFolder photoDir;
    road::FolderPhotos photos(photoDir);
    if (first)
        FirstUserSteps(together, fight, visitor, sawOther, stepFailure);
    else
        SecondUserSteps(together, fight, visitor, sawOther);
    // The road ends the program unless something follows its arrival.
    driver.onArrived = [&] { together.Begin(); };
    // Both programs read the servers' addresses from the one file beside them: the first user
    // writes it (and puts the old one back at its end, after the second is through); the second
    // starts once it is written.
    std::unique_ptr<road::ServerConfig> config;
    if (first) {
        config = std::make_unique<road::ServerConfig>(accountPort, imPort);
        together.marks.Mark("config");
    } else {
        ASSERT_TRUE(felbix_test::WaitUntil([&] { return together.marks.OtherReached("config"); }, {},
                                           felbix_test::milliseconds(120000), felbix_test::milliseconds(50)))
            << "the first client never wrote the servers' addresses";
    }
    bool ended = false;
    const std::string commandLine =
        std::string("-usr ") + driver.user + " -pwd " + driver.password + " -clientType 1 -run";
    // The second user's photos go to the test's folder.
    if (!first)
        Neighbours::Install(&photos);
    road::RunDriven(commandLine.c_str(), 250, [&] {
        driver.Tick();
        if (!driver.failure.empty() && !together.Done())
            together.Fail("the road into the game failed");
        together.Tick();
        // The program ends once both sides are through, or on a failure of either.
        if (!ended && together.Done()) {
            ended = true;
            road::EndProgram();
        }
    });
    Neighbours::Install(static_cast<PhotoHost*>(nullptr));

    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.sawPet) << driver.user << "'s pet came onto the desktop";
    EXPECT_EQ(together.failure, "");
    EXPECT_EQ(stepFailure, "");
    EXPECT_TRUE(sawOther) << "the other user's client came into the game too";
    EXPECT_EQ(together.next, together.steps.size()) << "every step was done";
    EXPECT_TRUE(fight.over) << "the fight ran to its end";
    EXPECT_TRUE(fight.usedSpell) << "a skill was chosen through the picker";
    if (first)
        return;
    // Pal's photos: an animated GIF and a still picture in pal's own photo folder, which opened.
    const std::string photoFolder = photoDir.Path() + "screensave\\pal";
    EXPECT_EQ(photos.opened, (std::vector<std::string>{photoFolder}));
    std::vector<SysDirItem> files;
    ASSERT_TRUE(ListFolder(photoFolder + "\\", "*.*", files));
    bool gif = false, still = false;
    for (const SysDirItem& file : files) {
        const std::string kind = file.name.size() > 4 ? file.name.substr(file.name.size() - 4) : std::string();
        gif = gif || kind == ".gif";
        still = still || kind == ".jpg";
    }
    EXPECT_TRUE(gif) << "an animated GIF of the two pets was saved";
    EXPECT_TRUE(still) << "a photo of the two pets was saved";
}

}  // namespace
