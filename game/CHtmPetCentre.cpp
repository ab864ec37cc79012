/*
 * Runs the town window and the windows opened from it. A click in the movie arrives as a label, is
 * looked up in a table and queued as a page name; OpenPage later looks that name up among the
 * shops, package tabs, building windows and web pages, and hands it to the matching opener. Each
 * opener reuses its window if it is still live, and otherwise destroys the open ones before making
 * its own. Moving and raising the centre walk the same set of windows, so these stay aligned and
 * stacked with it. The item preview stands outside that set and is handled separately.
 */
#include "game/CHtmPetCentre.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "foundation/sys/WindowStacking.h"
#include "game/activity/CHtmlGame.h"
#include "game/activity/CHtmlJob.h"
#include "game/activity/CHtmlPkSchool.h"
#include "game/activity/CHtmlSchool.h"
#include "game/centre/CHtmWishPool.h"
#include "game/centre/CHtmlBuy.h"
#include "game/centre/CHtmlCollection.h"
#include "game/centre/CHtmlCombine.h"
#include "game/centre/CHtmlGive.h"
#include "game/centre/CHtmlMirror.h"
#include "game/centre/CHtmlPackage.h"
#include "game/centre/CHtmlSell.h"
#include "game/centre/CHtmlUrl.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/PackageHost.h"
#include "net/UserProfile.h"
#include "ui/MirrorWnd.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"

namespace {

// The movie's label of each building and the page name it queues, in the movie's order.
constexpr const char* kPageTable[][2] = {
    {"wishpool", "wishpool"},   {"game", "game"},           {"job", "work"},        {"hospital", "hospital"},
    {"grocer", "grocery"},      {"pkshop", "pkshop"},       {"clothe", "toggery"},  {"blackmarket", "blackmarket"},
    {"vip", "vipshop"},         {"quest", "quest"},         {"school", "school"},   {"pkschool", "pkschool"},
    {"compound", "compound"},   {"rm", "hotsell"},          {"chucg", "package"},   {"sircp", "collection"},
    {"mywallet", "mywallet"},   {"petcentre", "petcentre"}, {"auction", "auction"}, {"hall", "hall"},
    {"topuser", "topuser"},     {"club", "club"},           {"give", "give"},       {"sell", "sell"},
    {"riyongpin", "riyongpin"}, {"yigui", "yigui"},         {"touzhi", "touzhi"},   {"juben", "juben"},
    {"wuchan", "wuchan"},       {"peifang", "peifang"},     {"zhawu", "zhawu"},
};

// Page name and file for the names that open in the shared web-page window; OpenPage looks here
// last.
constexpr const char* kWebPages[][2] = {{"topuser", "topuser.htm"}, {"club", "club.htm"}};

struct NamedNumber {
    const char* name;
    int number;
};

// Page name to shop type. The names are the queued ones, not the movie's labels: the label
// "clothe" queues "toggery", which gives shop 3.
constexpr NamedNumber kShops[] = {{"hospital", 6}, {"grocery", 1},     {"pkshop", 2},
                                  {"toggery", 3},  {"blackmarket", 5}, {"vipshop", 4}};

// Page name to package tab. "package" and "riyongpin" both give 0, so the plain package page opens
// on the first category.
constexpr NamedNumber kPackagePages[] = {{"riyongpin", 0}, {"yigui", 1},  {"touzhi", 2}, {"juben", 3},
                                         {"peifang", 4},   {"wuchan", 5}, {"zhawu", 6},  {"package", 0}};

// The clothes shop and the wardrobe show the item preview beside them.
constexpr int kClothesShop = 3;

// The centre whose preview MirrorWnd finds: the program has one.
CHtmPetCentre* g_centre = nullptr;

// A plain function, because MirrorWnd is given a bare function pointer with no object; the centre
// is therefore reached through g_centre. Gives null without a centre or while the preview has no
// window.
HWND FindMirror()
{
    CHtmlMirror* mirror = g_centre ? g_centre->FindSubWindow("mirror") : nullptr;
    return mirror ? mirror->m_hWnd : nullptr;
}

// Handles kept in the tables are not cleared when their window is destroyed, so a non-null handle
// proves nothing; IsWindow decides.
bool IsLive(HWND window)
{
    return window != nullptr && ::IsWindow(window);
}

void Warn(const char* what)
{
    Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmPetCentre: %s\n", what);
}

}  // namespace

// Scans the constant table rather than a centre's map, so it works without a centre. A null name
// matches no entry and gives -1.
int PetCentrePackageCategory(const char* page)
{
    for (const NamedNumber& entry : kPackagePages) {
        if (page && std::strcmp(page, entry.name) == 0)
            return entry.number;
    }
    return -1;
}

CHtmPetCentre::CHtmPetCentre(GameShell& shell, const GameHosts& hosts)
    : Base(FindWindowClass("CHtmPetCentre")->page), shell_(shell), commands_(hosts.packages)
{
    for (const auto& link : kPageTable)
        pages_.push_back(PetCentrePageLink{link[0], link[1]});
    for (const auto& page : kWebPages)
        webPages_.push_back(PetCentreWebPage{page[0], page[1], nullptr});
    for (const NamedNumber& shop : kShops)
        shops_[shop.name] = shop.number;
    for (const NamedNumber& page : kPackagePages)
        packages_[page.name] = page.number;
    // Must come before the registry, which stores pointers into these objects.
    windows_ = std::make_unique<PetCentreWindows>(shell, hosts);
    PetCentreWindows& w = *windows_;
    // The names must equal the page names in kPageTable's second column, or OpenPage never gets to
    // the entry: the label "job" queues "work", so the entry is "work". The handles start null.
    registry_ = {{"wishpool", &w.WishPool()},     {"game", &w.Games()},        {"work", &w.Job()},
                 {"school", &w.School()},         {"pkschool", &w.PkSchool()}, {"compound", &w.Combine()},
                 {"collection", &w.Collection()}, {"give", &w.Give()},         {"sell", &w.Sell()}};
    w.Shop().SetMirrorFinder([this] { return FindSubWindow("mirror"); });
    // Set before the finder is registered, so that a lookup through FindMirror already has its
    // centre.
    g_centre = this;
    MirrorWnd::SetFinder(&FindMirror);
}

CHtmPetCentre::~CHtmPetCentre()
{
    // The finder goes before the windows do, so MirrorWnd cannot reach a half-destroyed centre. If
    // another centre has registered since, its registration is left alone.
    if (g_centre == this) {
        g_centre = nullptr;
        MirrorWnd::SetFinder(nullptr);
    }
    // The centre's window takes the windows it owns along; then the objects go, in their order.
    Close();
    windows_.reset();
}

// Callers treat false as "stop here"; the warning is already logged by then.
bool CHtmPetCentre::ShowCentre()
{
    if (!IsOpen()) {
        if (!Create(shell_.MainWindow(), 0)) {
            Warn("the window could not be made");
            return false;
        }
    }
    // A centre already on the screen is left as it is, since SW_SHOWNORMAL would activate it
    // again.
    if (!::IsWindowVisible(m_hWnd))
        ShowWindow(SW_SHOWNORMAL);
    return true;
}

// Without an IM session there is no fight, so nothing is refused.
bool CHtmPetCentre::Fighting()
{
    GameImHost* im = shell_.ImSession();
    return im && im->IsInState("st_pking");
}

void CHtmPetCentre::Refuse(const char* text)
{
    shell_.ShowMessage(m_hWnd, text, "提示", 0);
}

// Resolves a name in a fixed order: shops, package tabs, registry, web pages. For example
// "toggery" is found in shops_ as 3 and goes to OpenShop(3), while "yigui" misses there and is
// found in packages_ as tab 1.
bool CHtmPetCentre::OpenPage(const char* name)
{
    if (!name)
        return false;
    bool known = false;
    for (const PetCentrePageLink& link : pages_)
        known = known || link.command == name;
    // An unknown name leaves before ShowCentre, so it has no visible effect.
    if (!known)
        return false;
    // A known name counts as handled even when the centre could not be made.
    if (!ShowCentre())
        return true;
    const std::string page(name);
    // The wish pool is the one registry window refused during a fight, so it is checked by name
    // here; games, work and the others still open.
    if (page == "wishpool" && Fighting()) {
        Refuse("你正在 PK");
        return true;
    }
    if (auto shop = shops_.find(page); shop != shops_.end()) {
        if (Fighting()) {
            Refuse("你正在 PK");
            return true;
        }
        return OpenShop(shop->second);
    }
    if (auto package = packages_.find(page); package != packages_.end()) {
        if (Fighting()) {
            Refuse("你正在PK");
            return true;
        }
        return OpenPackage(package->second);
    }
    for (PetCentreSubWndEntry& entry : registry_) {
        if (entry.name == page)
            return OpenRegistered(entry);
    }
    for (PetCentreWebPage& web : webPages_) {
        if (web.name == page)
            return OpenWebPage(web);
    }
    // "petcentre", "quest", "hotsell" (and the notices the dialog commands answer first): the
    // centre alone.
    return false;
}

// Also serves a switch between shops: with the shop window live, only its type and contents
// change. Returns true on failure too, as the name was still meant for this window.
bool CHtmPetCentre::OpenShop(int shopType)
{
    CHtmlBuy& shop = windows_->Shop();
    if (!IsLive(shop.m_hWnd)) {
        // The openers clear the family before making a window, which keeps one open at a time.
        // That is why a live window can be reused without closing others.
        DestroySubWindows();
        if (!shop.Create(m_hWnd, 0)) {
            Warn("the shop window could not be made");
            return true;
        }
    }
    shop.SetShopType(shopType);
    AlignToParentCorner(shop.m_hWnd);
    // The centre keeps the activation: the town stays in front of the user's other windows. Shown
    // before the shop opens: the clothes shop's try-on mirror, which the shop owns, then comes up
    // after its owner, and a window manager stacks it over the shop and the town.
    shop.ShowWindow(SW_SHOWNOACTIVATE);
    shop.OpenShop(shopType);
    return true;
}

bool CHtmPetCentre::OpenPackage(int category)
{
    CHtmlPackage& package = windows_->Package();
    if (!IsLive(package.m_hWnd)) {
        DestroySubWindows();
        if (!package.Create(m_hWnd)) {
            Warn("the package window could not be made");
            return true;
        }
    }
    AlignToParentCorner(package.m_hWnd);
    // Shown before its tab is chosen, for the wardrobe's mirror as for the clothes shop's.
    package.ShowWindow(SW_SHOWNOACTIVATE);
    package.SelectTab(category, 0);
    return true;
}

// The entry is taken by reference because the new handle is stored in it for later calls,
// alignment and raising.
bool CHtmPetCentre::OpenRegistered(PetCentreSubWndEntry& entry)
{
    if (!IsLive(entry.handle)) {
        DestroySubWindows();
        entry.handle = entry.window->CreateAsChild(m_hWnd);
        if (!entry.handle) {
            Warn((entry.name + ": the window could not be made").c_str());
            return true;
        }
    }
    AlignToParentCorner(entry.handle);
    ::ShowWindow(entry.handle, SW_SHOWNOACTIVATE);
    return true;
}

bool CHtmPetCentre::OpenWebPage(PetCentreWebPage& page)
{
    // One object serves all web pages, while each entry keeps its own handle. Going from "topuser"
    // to "club" finds the club handle not live, destroys the first page's window and makes a new
    // one from the same object.
    CHtmlUrl& web = windows_->WebPage();
    // Set before CreateAsChild, so the object already has the page's file when its window is made.
    web.SetPageName(page.pageFile.c_str());
    if (!IsLive(page.handle)) {
        DestroySubWindows();
        page.handle = web.CreateAsChild(m_hWnd);
        if (!page.handle) {
            Warn((page.name + ": the window could not be made").c_str());
            return true;
        }
    }
    AlignToParentCorner(page.handle);
    ::ShowWindow(page.handle, SW_SHOWNOACTIVATE);
    return true;
}

CHtmlMirror* CHtmPetCentre::FindSubWindow(const char* name)
{
    return name && std::strcmp(name, "mirror") == 0 ? &windows_->Mirror() : nullptr;
}

// Null arguments, other commands and labels missing from the table are dropped silently.
void CHtmPetCentre::OnFlashCommand(const char* command, const char* argument)
{
    if (!command || !argument || std::strcmp(command, "fscommand") != 0)
        return;
    for (const PetCentrePageLink& link : pages_) {
        if (link.label != argument)
            continue;
        // Queued, never handled inside the movie's message: the next tick opens the page.
        if (PackageHost* host = commands_)
            host->PostDialogCommand(link.command.c_str());
        else
            Warn("no one queues the movie's commands");
        return;
    }
}

// Does nothing until the page window exists. Without a profile the three balances show 0.
void CHtmPetCentre::ShowBalances()
{
    HWND page = Page();
    if (!page)
        return;
    UserProfile* profile = nullptr;
    shell_.GameClient().GetProfileData(profile);
    SetNumberById(page, "mygold", profile ? profile->gold : 0);
    SetNumberById(page, "mycopper", profile ? profile->copper : 0);
    SetNumberById(page, "mybadge", profile ? profile->badges : 0);
    UpdateRootElement(page);
}

// Skips windows that are gone, so callers need no check of their own. The preview is not visited;
// OnRaise and the drag handlers deal with it themselves.
template <class Operation>
void CHtmPetCentre::ForEachSubWindow(Operation operation)
{
    for (const PetCentreSubWndEntry& entry : registry_) {
        if (IsLive(entry.handle))
            operation(entry.handle);
    }
    for (HWND window : {windows_->Shop().m_hWnd, windows_->Package().m_hWnd, windows_->WebPage().m_hWnd}) {
        if (IsLive(window))
            operation(window);
    }
}

void CHtmPetCentre::DestroySubWindows()
{
    ForEachSubWindow([](HWND window) { ::DestroyWindow(window); });
}

void CHtmPetCentre::AlignSubWindows()
{
    ForEachSubWindow([](HWND window) { AlignToParentCorner(window); });
}

void CHtmPetCentre::Close()
{
    if (IsOpen())
        DestroyWindow();
}

// A missing movie is only logged: the handler still returns 0, so the centre opens without it.
LRESULT CHtmPetCentre::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    Base::OnCreate(nullptr);
    RECT movie{0, 0, kMovieWidth, kMovieHeight};
    if (movie_.Create(m_hWnd, movie, nullptr, kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0)) {
        if (!movie_.LoadMovie(kMovie, "ui.zip"))
            Warn("the town's movie could not be played");
        Attach(movie_.m_hWnd, kMovieX, kMovieY);
    } else {
        Warn("the movie window could not be made");
    }
    ShowBalances();
    // Centred only when the position still holds the kKeepPosition marker; any other position is
    // left alone.
    if (GetPosition().x == kKeepPosition)
        CenterOnOwner(m_hWnd);
    // The movie stands at its place from the start, moved or not.
    BOOL handled = TRUE;
    Base::OnMove(WM_MOVE, 0, 0, handled);
    return 0;
}

LRESULT CHtmPetCentre::OnMoveMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // Windows does not move owned popups along with their owner, so each open one is put back in
    // the corner on every move.
    AlignSubWindows();
    return Base::OnMove(message, wParam, lParam, handled);
}

LRESULT CHtmPetCentre::OnShowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    Base::OnShowWindow(message, wParam, lParam, handled);
    handled = TRUE;
    // The movie has a popup window of its own, so it is shown and hidden here together with the
    // centre, without taking the activation.
    if (IsLive(movie_.m_hWnd))
        movie_.ShowWindow(wParam ? SW_SHOWNOACTIVATE : SW_HIDE);
    return 0;
}

LRESULT CHtmPetCentre::OnMovieCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    OnFlashCommand(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
    return 0;
}

LRESULT CHtmPetCentre::OnDataChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    ShowBalances();
    return 0;
}

LRESULT CHtmPetCentre::OnFightStarts(UINT, WPARAM, LPARAM, BOOL&)
{
    // Posted rather than closed at once, so the window is not destroyed inside its own message
    // handler.
    PostMessage(WM_CLOSE);
    return 0;
}

// Builds the stack from the bottom up, with `below` holding the window raised last. With the shop
// and preview open, the movie goes over the skin, the shop over the movie and the preview over the
// shop.
LRESULT CHtmPetCentre::OnRaise(UINT, WPARAM, LPARAM, BOOL&)
{
    KeepZOrder();
    // A hidden centre, or one without its movie, stops after KeepZOrder; its other windows are not
    // raised.
    if (!::IsWindowVisible(m_hWnd) || !IsLive(movie_.m_hWnd))
        return 0;
    HWND below = m_hWnd;
    RaiseOnDisplay(movie_.m_hWnd, below);
    below = movie_.m_hWnd;
    ForEachSubWindow([&](HWND window) {
        RaiseOnDisplay(window, below);
        below = window;
        ::PostMessageA(window, RaisePageMessage(), 0, 0);
    });
    // Raised last, so the preview ends above the window it belongs to.
    if (IsLive(windows_->Mirror().m_hWnd)) {
        RaiseOnDisplay(windows_->Mirror().m_hWnd, below);
        ::PostMessageA(windows_->Mirror().m_hWnd, RaisePageMessage(), 0, 0);
    }
    return 0;
}

void CHtmPetCentre::OnSkinDragStart()
{
    movie_.SetDrawing(false);
    if (IsLive(windows_->Shop().m_hWnd))
        MirrorWnd::Hide();
    if (IsLive(windows_->Package().m_hWnd))
        MirrorWnd::Hide();
}

// Asks the shop and package for their present state instead of remembering whether the preview was
// visible: it is wanted for shop type 3 or the wardrobe tab, and not for the others.
void CHtmPetCentre::OnSkinDragEnd()
{
    movie_.SetDrawing(true);
    CHtmlBuy& shop = windows_->Shop();
    if (IsLive(shop.m_hWnd))
        MirrorWnd::ShowBeside(shop.m_hWnd, shop.ShopType() == kClothesShop);
    CHtmlPackage& package = windows_->Package();
    if (IsLive(package.m_hWnd))
        MirrorWnd::ShowBeside(package.m_hWnd, package.GetCategory() == CHtmlPackage::kWardrobe);
}
