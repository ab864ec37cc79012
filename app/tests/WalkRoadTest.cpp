// A walk through every window a user reaches in the real program: the sample account logs in
// against the loopback world and a throw-away XMPP server, then the driver opens each window from
// the pet menu, the tray menu, the buddy list and the pet centre in a fixed order, checks from a
// screenshot of the display that its page is drawn (not an empty panel), inside the screen and
// above the window it came from, uses its main action, closes it and checks that the window it
// came from is still drawn. Last, the user quits from the tray menu with the pet at work, and no
// window of the program outlives its end. Every step leaves its screenshot in the build folder
// (road-walk/<FELBIX_SHOT_TAG, "bare" without it>/NN-<window>.png); ctest runs it bare and again
// under openbox with managed windows.
#include "app/tests/RoadDriver.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Neighbours.h"
#include "app/UIHelper.h"
#include "app/tests/TownDriver.h"
#include "behavior/BehaviorFace.h"
#include "app/tests/WalkDriver.h"
#include "data/ZipBuilder.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysUtil.h"
#include "game/CHtmPetCentre.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/SceneViewerUI.h"
#include "outside/atlwtl/CAppModule.h"
#include "outside/pelto/FrameSequence.h"
#include "testing/DisplayStacking.h"
#include "testing/FixturePorts.h"
#include "testing/gtest.h"
#include "ui/CHtmlPetStatus.h"
#include "ui/SkinPart.h"
#include "ui/tests/ScreenChecks.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::FindOnPage;
using road::PageWith;
using town::ArchiveText;
using town::BuildingAt;
using town::OpenPetMenu;
using town::OpenTrayMenu;
using town::RectOf;
using town::TownMovie;

// How much of a page must show for it to count as drawn: an empty panel is a few colours, or a
// gradient without detail.
constexpr int kDrawnColours = 8;
constexpr double kDrawnCommonest = 0.95;
constexpr double kDrawnDetail = 0.01;

HWND SkinOf(HWND page)
{
    return page ? GetWindow(page, GW_OWNER) : nullptr;
}

// The middle of the page's close button on its skin window.
POINT CloseButtonOf(const char* pageFile)
{
    PageSkin skin;
    skin.Parse(ArchiveText("ui.zip", pageFile));
    return POINT{skin.closeButton.x + skin.closeButton.width / 2, skin.closeButton.y + skin.closeButton.height / 2};
}

// A window of the walk: the element its page alone holds, the page file (its close button), and
// the window it is opened from (by an element of its page; null for the desktop).
struct Window {
    std::string name;
    const char* id = nullptr;
    const char* pageFile = nullptr;
    const char* ownerId = nullptr;
};

// The element whose text and pictures must show where that is not the whole page: the buddy
// list of an account without buddies is an empty list under the user's card.
const char* DrawnElementOf(const char* id)
{
    return id && std::string(id) == "findbuddy" ? "mycard" : nullptr;
}

// Where an element of the page is on the screen.
RECT ElementOnScreen(HWND page, const char* id)
{
    RECT box{};
    HTMLayoutGetElementLocation(FindOnPage(page, id), &box, VIEW_RELATIVE | BORDER_BOX);
    const RECT at = RectOf(page);
    OffsetRect(&box, at.left, at.top);
    return box;
}

// The rectangles that must show drawn of the window holding that element: its page (or the
// part of it that always holds something), and for the centre the town's movie too.
std::vector<RECT> DrawnParts(const char* id)
{
    std::vector<RECT> parts;
    if (HWND page = PageWith(id))
        parts.push_back(DrawnElementOf(id) ? ElementOnScreen(page, DrawnElementOf(id)) : RectOf(page));
    if (id && std::string(id) == "gowish")
        if (HWND movie = TownMovie())
            parts.push_back(RectOf(movie));
    return parts;
}

// How many ticks the walk looks for the pet on the desktop after a window of the desktop closed.
constexpr int kPetLooks = 100;

bool LooksDrawn(const walk::Shot& shot, const RECT& part)
{
    const walk::Looks looks = walk::LookAt(shot, part);
    return looks.colours >= kDrawnColours && looks.commonest <= kDrawnCommonest && looks.detail >= kDrawnDetail;
}

void CheckDrawn(walk::Walk& walk, const std::string& what, const RECT& part)
{
    const walk::Looks looks = walk::LookAt(walk.Last(), part);
    const std::string figures = std::to_string(looks.colours) + " colours, commonest " +
                                std::to_string(int(looks.commonest * 100)) + "%, detail " +
                                std::to_string(int(looks.detail * 1000)) + " per mille";
    std::printf("%s: %s %s\n", walk.ShotName().c_str(), what.c_str(), figures.c_str());
    walk.Check(looks.colours >= kDrawnColours && looks.commonest <= kDrawnCommonest && looks.detail >= kDrawnDetail,
               walk.ShotName() + ": " + what + " " + walk::Describe(part) + " is not drawn (" + figures + ")");
}

// Waits for the window to show and paint, shoots it and checks it against the screenshot taken
// before it opened.
void AddShown(walk::Walk& walk, const Window& w, std::shared_ptr<walk::Shot> ownerShot)
{
    auto seen = std::make_shared<int>(0);
    walk.Add(w.name + ": shown", [&walk, w, ownerShot, seen] {
        HWND page = PageWith(w.id);
        // A few ticks to paint.
        *seen = page ? *seen + 1 : 0;
        if (*seen < 4)
            return false;
        // A window manager maps and raises in its own time: a picture not yet right is taken again
        // for a while (as a user looks a moment later) before it counts.
        if (*seen == 4)
            walk.Shoot(w.name);
        else
            walk.Retake();
        const RECT skin = RectOf(SkinOf(page));
        const walk::Shot& shot = walk.Last();
        bool settled = LooksDrawn(shot, DrawnParts(w.id).front());
        if (w.ownerId) {
            for (const RECT& part : DrawnParts(w.ownerId)) {
                RECT overlap{};
                if (IntersectRect(&overlap, &part, &skin) && walk::SameShare(*ownerShot, shot, overlap) >= 0.5)
                    settled = false;
            }
        }
        if (!settled && *seen < 30)
            return false;
        walk.Check(skin.left >= 0 && skin.top >= 0 && skin.right <= shot.width && skin.bottom <= shot.height,
                   walk.ShotName() + ": the window " + walk::Describe(skin) + " is not inside the screen");
        CheckDrawn(walk, "the page", DrawnParts(w.id).front());
        if (w.ownerId) {
            // Where it covers the window it came from, the screen shows it, not that window.
            for (const RECT& part : DrawnParts(w.ownerId)) {
                RECT overlap{};
                if (!IntersectRect(&overlap, &part, &skin))
                    continue;
                const double same = walk::SameShare(*ownerShot, shot, overlap);
                walk.Check(same < 0.5, walk.ShotName() +
                                           ": the window is not above its owner: " + std::to_string(int(same * 100)) +
                                           "% of " + walk::Describe(overlap) + " still shows the owner");
            }
        }
        return true;
    });
}

// Opens the window, checks it, runs its main action (when given), closes it with its close
// button (unless the action closed it) and checks the window it came from. An action that puts
// another window in its place (then) has that one checked and closed instead.
void Visit(walk::Walk& walk, const Window& w, std::function<void()> open, std::function<void(walk::Walk&)> action = {},
           Window then = {})
{
    auto ownerShot = std::make_shared<walk::Shot>();
    walk.Do(w.name + ": open", [&walk, open, ownerShot] {
        *ownerShot = walk.Last();
        open();
    });
    AddShown(walk, w, ownerShot);
    if (action)
        action(walk);
    Window last = w;
    if (then.id) {
        then.ownerId = w.ownerId;
        AddShown(walk, then, ownerShot);
        last = then;
    }
    walk.Do(last.name + ": close", [last] {
        if (HWND page = PageWith(last.id))
            walk::PostClick(SkinOf(page), CloseButtonOf(last.pageFile));
    });
    auto gone = std::make_shared<int>(0);
    auto petLooked = std::make_shared<int>(0);
    walk.Add(last.name + ": closed", [&walk, last, ownerShot, gone, petLooked] {
        *gone = PageWith(last.id) ? 0 : *gone + 1;
        if (*gone < 4)
            return false;
        // Each new move of the pet starts from an empty picture that its next frame fills, and
        // meanwhile the pet's window shows the frame before: on a busy program that frame can be
        // some ticks away, so a picture not yet drawn is looked at again for a while.
        if (!last.ownerId && !road::OwnPetShows() && ++*petLooked < kPetLooks)
            return false;
        walk.Shoot(last.name + "-closed");
        if (last.ownerId) {
            for (const RECT& part : DrawnParts(last.ownerId))
                CheckDrawn(walk, "the owner's part", part);
            if (HWND page = PageWith(last.ownerId)) {
                const double same = walk::SameShare(*ownerShot, walk.Last(), RectOf(page));
                walk.Check(same >= 0.9, walk.ShotName() + ": the owner's page changed: only " +
                                            std::to_string(int(same * 100)) + "% as before");
            }
        } else {
            walk.Check(road::OwnPetShows(), walk.ShotName() + ": the pet left the desktop");
        }
        return true;
    });
}

void ClickOn(const char* pageId, const char* id)
{
    if (HWND page = PageWith(pageId))
        walk::PostClick(page, FindOnPage(page, id));
}

void ClickBuilding(const char* label)
{
    POINT at{};
    if (HWND movie = TownMovie(); movie && BuildingAt(label, at))
        walk::PostClick(movie, at);
}

// The first element below e whose id passes.
road::dom::element FirstWithId(const road::dom::element& e, const std::function<bool(const std::string&)>& passes)
{
    for (unsigned i = 0; i < e.children_count(); ++i) {
        const road::dom::element child = e.child(i);
        std::string id;
        if (const wchar_t* wide = child.get_attribute("id"))
            WideToAnsi(reinterpret_cast<const char16_t*>(wide), id);
        if (!id.empty() && passes(id))
            return child;
        if (road::dom::element found = FirstWithId(child, passes); found.is_valid())
            return found;
    }
    return road::dom::element();
}

road::dom::element FirstWithIdPrefix(const road::dom::element& e, const std::string& prefix)
{
    return FirstWithId(e, [&](const std::string& id) { return id.compare(0, prefix.size(), prefix) == 0; });
}

void DoubleClickFirst(const char* pageId, const char* prefix)
{
    HWND page = PageWith(pageId);
    if (!page)
        return;
    const road::dom::element e = FirstWithIdPrefix(road::dom::element::root_element(page), prefix);
    if (!e.is_valid())
        return;
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    PostMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(page, WM_LBUTTONUP, 0, at);
    PostMessageA(page, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(page, WM_LBUTTONUP, 0, at);
}

// The first row's start button of an activity list: its id is the row's number.
void ClickFirstStart(const char* pageId)
{
    if (HWND page = PageWith(pageId)) {
        const road::dom::element e = FirstWithId(road::dom::element::root_element(page), [](const std::string& id) {
            return id.find_first_not_of("0123456789") == std::string::npos;
        });
        if (e.is_valid())
            walk::PostClick(page, e);
    }
}

// A modal box of the program: its page holds "msg".
constexpr const char* kBoxId = "msg";

// The box a main action brings up: shot, checked, answered with the button of that id.
void AnswerBox(walk::Walk& walk, const std::string& name, const char* button)
{
    auto seen = std::make_shared<int>(0);
    walk.Add(name + ": box", [&walk, name, button, seen] {
        HWND box = PageWith(kBoxId);
        *seen = box ? *seen + 1 : 0;
        if (*seen < 4)
            return false;
        walk.Shoot(name + "-box");
        CheckDrawn(walk, "the box's page", RectOf(box));
        walk::PostClick(box, FindOnPage(box, button));
        return true;
    });
    walk.Add(name + ": box gone", [] { return PageWith(kBoxId) == nullptr; });
}

// The shop's first good double-clicked into the cart, and "购 买".
void BuyFirstGood(walk::Walk& w)
{
    w.Do("grocery: into the cart", [] { DoubleClickFirst("shoptable", "clickshopitem"); });
    w.Add("grocery: in the cart", [&w] {
        HWND page = PageWith("shoptable");
        if (!page || w.Ticks() < 3)
            return false;
        if (!FirstWithIdPrefix(road::dom::element::root_element(page), "clickbuyitem").is_valid()) {
            w.Fail("grocery: a double click left the cart empty");
            return true;
        }
        walk::PostClick(page, FindOnPage(page, "buy"));
        return true;
    });
}

// The share of the rectangle where the screenshot shows what the window itself draws there.
double ShareShownOf(const walk::Shot& shot, HWND window, const RECT& area)
{
    const RECT r = shot.Clip(area);
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    const std::vector<uint32_t> own = ui_test::WindowPixels(window, r);
    long same = 0;
    const int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            same += (own[size_t(y - r.top) * width + (x - r.left)] & 0xFFFFFFu) == shot.At(x, y);
    return double(same) / own.size();
}

struct UnderSkin {
    HWND skin;
    felbix_test::DisplayStacking display;
    std::string under;
};

BOOL CALLBACK NoteOwnedUnderSkin(HWND w, LPARAM data)
{
    auto* s = reinterpret_cast<UnderSkin*>(data);
    if (GetWindow(w, GW_OWNER) == s->skin && IsWindowVisible(w) && !s->display.Above(w, s->skin)) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        s->under += std::string(s->under.empty() ? "" : ", ") + name + " at " + std::to_string(s->display.PlaceOf(w)) +
                    " (the skin at " + std::to_string(s->display.PlaceOf(s->skin)) + ")";
    }
    return TRUE;
}

// The shown windows the skin owns (its page, its title) that the display does not show above it.
std::string OwnedUnderTheSkin(HWND skin)
{
    UnderSkin search{skin, {}, {}};
    EnumThreadWindows(GetCurrentThreadId(), &NoteOwnedUnderSkin, reinterpret_cast<LPARAM>(&search));
    return search.under;
}

// Once a box over the window is gone, the screen shows its page's elements as the page draws them
// (not the skin's empty panel), and the display lists its page and title above its skin. The fault
// lasts until the user clicks: a picture not yet right is taken again for a while.
void CheckShownAfterBox(walk::Walk& walk, const std::string& name, const char* pageId,
                        std::initializer_list<const char*> parts)
{
    const std::vector<std::string> ids(parts.begin(), parts.end());
    auto seen = std::make_shared<int>(0);
    walk.Add(name + ": shown", [&walk, name, pageId, ids, seen] {
        HWND page = PageWith(pageId);
        *seen = page ? *seen + 1 : 0;
        if (*seen < 4)
            return false;
        if (*seen == 4)
            walk.Shoot(name);
        else
            walk.Retake();
        bool settled = OwnedUnderTheSkin(SkinOf(page)).empty();
        for (const std::string& id : ids)
            settled = settled && ShareShownOf(walk.Last(), page, ElementOnScreen(page, id.c_str())) >= 0.95;
        if (!settled && *seen < 30)
            return false;
        for (const std::string& id : ids) {
            const RECT at = ElementOnScreen(page, id.c_str());
            CheckDrawn(walk, "\"" + id + "\"", at);
            const double shown = ShareShownOf(walk.Last(), page, at);
            walk.Check(shown >= 0.95, walk.ShotName() + ": the screen shows only " + std::to_string(int(shown * 100)) +
                                          "% of the page's \"" + id + "\" " + walk::Describe(at));
        }
        const std::string under = OwnedUnderTheSkin(SkinOf(page));
        walk.Check(under.empty(), walk.ShotName() + ": the display lists under the skin: " + under);
        return true;
    });
}

// The own pet's bubble, shown, while it says one of the words (the talk's GBK text); null
// before.
SceneViewerUI* BubbleSaying(const std::vector<std::string>& words)
{
    GfxServer* gfx = GfxServer::Instance();
    FrameworkServer* framework = FrameworkServer::Instance();
    if (!gfx || !framework || !framework->HasOwnAvatar())
        return nullptr;
    for (int row = 0; row < gfx->GetRowCount(); ++row) {
        const GfxServer::PetRow* pets = gfx->GetRow(row);
        for (const GfxServer::ViewerEntry& entry : pets ? pets->viewers : std::vector<GfxServer::ViewerEntry>{}) {
            auto* bubble = dynamic_cast<SceneViewerUI*>(entry.viewer);
            auto* scene = dynamic_cast<SceneUI*>(entry.scene);
            if (!bubble || !scene || !bubble->IsVisible())
                continue;
            for (const std::string& word : words)
                if (scene->GetContent().find(word) != std::string::npos)
                    return bubble;
        }
    }
    return nullptr;
}

// The bubble's page background, as the sample talk page has it.
constexpr uint32_t kBubbleIvory = 0xFFFFF0u;

// The pet says one of the words: half a second after its bubble came, the display shows them (the
// bubble's rectangle is its ivory page with dark text in it, not the window behind or the skin's
// empty middle), and X stacks the bubble over its skin and both over the windows of those pages.
// With pages over it (a box the pet speaks under), it waits for them, and X stacks those of their
// windows that overlap the bubble over it, whose words then show where they do not cover it. Such
// a page is first moved onto the bubble's lower right quarter, so the two meet wherever the pet
// walked, and the words stay in sight.
void CheckPetSays(walk::Walk& walk, const std::string& name, std::vector<std::string> words,
                  std::vector<const char*> under, std::vector<const char*> over = {})
{
    auto since = std::make_shared<DWORD>(0);
    auto moved = std::make_shared<bool>(false);
    walk.Add(name + ": the pet says it", [&walk, name, words, under, over, since, moved] {
        SceneViewerUI* bubble = BubbleSaying(words);
        const bool overUp = std::all_of(over.begin(), over.end(), [](const char* id) { return PageWith(id); });
        if (!bubble || !overUp) {
            *since = 0;
            return false;
        }
        if (*since == 0)
            *since = GetTickCount();
        if (GetTickCount() - *since < 500)
            return false;
        if (!*moved) {
            *moved = true;
            const RECT text = RectOf(bubble->GetHwnd());
            for (const char* id : over)
                SetWindowPos(SkinOf(PageWith(id)), nullptr, (text.left + text.right) / 2, (text.top + text.bottom) / 2,
                             0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (!over.empty()) {
                *since = GetTickCount();
                return false;
            }
        }
        const walk::Shot& shot = walk.Shoot(name + "-bubble");
        const felbix_test::DisplayStacking stacking;
        const RECT area = shot.Clip(RectOf(bubble->GetHwnd()));
        std::vector<RECT> covered;
        for (const char* id : over) {
            covered.push_back(RectOf(SkinOf(PageWith(id))));
            covered.push_back(RectOf(PageWith(id)));
        }
        const auto coveredAt = [&covered](int x, int y) {
            const POINT at{x, y};
            return std::any_of(covered.begin(), covered.end(), [at](const RECT& r) { return PtInRect(&r, at); });
        };
        long ivory = 0, dark = 0, all = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                if (coveredAt(x, y))
                    continue;
                ++all;
                const uint32_t c = shot.At(x, y);
                ivory += c == kBubbleIvory;
                dark += ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
            }
        std::printf("%s: the bubble %s: %ld pixels, %ld ivory, %ld dark\n", walk.ShotName().c_str(),
                    walk::Describe(area).c_str(), all, ivory, dark);
        walk.Check(all > 0 && ivory * 2 >= all && dark >= 20, walk.ShotName() + ": the bubble " + walk::Describe(area) +
                                                                  " does not show its words (" + std::to_string(ivory) +
                                                                  " of " + std::to_string(all) + " pixels ivory, " +
                                                                  std::to_string(dark) + " dark)");
        HWND skin = bubble->GetSkinWnd().GetHwnd();
        walk.Check(stacking.Above(bubble->GetHwnd(), skin), walk.ShotName() + ": X has the bubble's skin over it");
        for (const char* id : under) {
            HWND page = PageWith(id);
            for (HWND w : {page, SkinOf(page), std::string(id) == "gowish" ? TownMovie() : nullptr})
                if (w && IsWindowVisible(w))
                    walk.Check(stacking.Above(skin, w), walk.ShotName() + ": X has a window of the page \"" +
                                                            std::string(id) + "\" over the bubble (places " +
                                                            std::to_string(stacking.PlaceOf(w)) + " and " +
                                                            std::to_string(stacking.PlaceOf(skin)) + ")");
        }
        RECT said = RectOf(bubble->GetHwnd()), frame = RectOf(skin);
        UnionRect(&said, &said, &frame);
        for (const char* id : over) {
            HWND page = PageWith(id);
            for (HWND w : {page, SkinOf(page)}) {
                RECT theirs = RectOf(w), overlap{};
                if (IntersectRect(&overlap, &theirs, &said))
                    walk.Check(
                        stacking.Above(w, bubble->GetHwnd()) && stacking.Above(w, skin),
                        walk.ShotName() + ": X has the bubble over a window of the page \"" + std::string(id) + "\"");
            }
        }
        return true;
    });
}

// The pet shows none of the words for a while (three seconds: the pet answers an event it took
// within a second or two).
void CheckPetSilent(walk::Walk& walk, const std::string& name, std::vector<std::string> words)
{
    auto since = std::make_shared<DWORD>(0);
    walk.Add(name + ": the pet does not say it", [&walk, name, words, since] {
        if (*since == 0)
            *since = GetTickCount();
        if (BubbleSaying(words)) {
            walk.Shoot(name + "-bubble");
            walk.Fail(walk.ShotName() + ": the pet says it");
            return true;
        }
        return GetTickCount() - *since >= 3000;
    });
}

// Opens the menu, shoots it once it is drawn and checks it, and clicks the item.
void FromMenu(walk::Walk& walk, const std::string& name, std::function<void()> openMenu, const char* menuId,
              const char* item)
{
    town::FromMenu(walk, name, std::move(openMenu), menuId, item,
                   [&walk](HWND menu) { CheckDrawn(walk, "the menu", RectOf(menu)); });
}

}  // namespace

namespace walk {

void PlanTheWalk(Walk& walk)
{
    // The centre from the pet menu; then every building of its town from the town's movie.
    FromMenu(walk, "centre", OpenPetMenu, "playwithme", "petcentre");
    const Window centre{"centre", "gowish", "PetCentre.htm", nullptr};
    Visit(walk, centre, [] {});
    FromMenu(walk, "centre-tray", OpenTrayMenu, "setup", "petcentre");
    walk.Add("centre shown", [&walk] {
        if (!PageWith("gowish") || walk.Ticks() < 4)
            return false;
        walk.Shoot("centre-again");
        return true;
    });

    struct Building {
        const char* label;
        Window window;
    };
    const Building plain[] = {
        {"hospital", {"hospital", "shoptable", "buy.htm", "gowish"}},
        {"pkshop", {"pkshop", "shoptable", "buy.htm", "gowish"}},
        {"clothe", {"toggery", "shoptable", "buy.htm", "gowish"}},
        {"blackmarket", {"blackmarket", "shoptable", "buy.htm", "gowish"}},
        {"vip", {"vipshop", "shoptable", "buy.htm", "gowish"}},
        {"game", {"games", "list", "game.htm", "gowish"}},
        {"school", {"school", "classes", "school.htm", "gowish"}},
        {"pkschool", {"pkschool", "area", "pkschool.htm", "gowish"}},
        {"sircp", {"collection", "slots", "collection.htm", "gowish"}},
        {"give", {"give", "givetable", "GiftBox.htm", "gowish"}},
        {"sell", {"sell", "selltable", "Sale.htm", "gowish"}},
        {"topuser", {"topuser", "board", "topuser.htm", "gowish"}},
        {"club", {"club", "members", "club.htm", "gowish"}},
        {"chucg", {"package", "tou", "StoreArk.htm", "gowish"}},
    };
    for (const Building& b : plain) {
        const char* label = b.label;
        Visit(walk, b.window, [label] { ClickBuilding(label); });
    }

    // The windows after whose main action the centre went blank.
    const Window grocery{"grocery", "shoptable", "buy.htm", "gowish"};
    Visit(walk, grocery, [] { ClickBuilding("grocer"); });
    // "确定" on the purchase's box leaves the shop as it was, drawn over its skin.
    Visit(
        walk, {"grocery-buy", "shoptable", "buy.htm", "gowish"}, [] { ClickBuilding("grocer"); },
        [](walk::Walk& w) {
            BuyFirstGood(w);
            AnswerBox(w, "grocery-bought", "OK");
            CheckShownAfterBox(w, "grocery-after-box", "shoptable", {"shopname", "goods", "buy"});
        });
    // "看看背包" opens the package in the shop's place; the pet thanks for nothing bought or opened,
    // only for the good the user then uses there.
    Visit(
        walk, {"grocery-buy-again", "shoptable", "buy.htm", "gowish"}, [] { ClickBuilding("grocer"); },
        [](walk::Walk& w) {
            const std::vector<std::string> thanks = {"谢谢主人！", "真好，我好喜欢！", "用了以后舒服多了。"};
            BuyFirstGood(w);
            // The pet thanks for an item while the box is up, as when the package uses one (the
            // box of its answer comes at once): its bubble comes over the centre it lies on, and
            // stays under the box where the two meet.
            w.Add("grocery-thanks: an item used", [] {
                if (!PageWith(kBoxId))
                    return false;
                // What the package's answer to a use puts on the board beside its event.
                UIHelper::FireEvent("useitem");
                if (ScriptVal* board = Neighbours::Behavior().DashboardRecord()) {
                    board->SetInt("item_id", 9501);
                    board->SetInt("result", 0);
                }
                return true;
            });
            CheckPetSays(w, "grocery-thanks", {"谢谢主人！", "真好，我好喜欢！", "用了以后舒服多了。"}, {"gowish"},
                         {kBoxId});
            // The stand-in use leaves the board as it was: nothing was used before the package opens.
            w.Do("grocery-thanks: board as before", [] {
                if (ScriptVal* board = Neighbours::Behavior().DashboardRecord())
                    board->Remove("item_id");
            });
            w.Add("grocery-thanks: the bubble has gone", [thanks] { return !BubbleSaying(thanks); });
            AnswerBox(w, "grocery-bought-again", "Cancel");
            w.Add("package: open", [&w] { return PageWith("tou") && w.Ticks() >= 4; });
            CheckPetSilent(w, "package-opened", thanks);
            w.Do("package: use the good", [] { DoubleClickFirst("tou", "useitem"); });
            CheckPetSays(w, "package-used", thanks, {"gowish", "shoptable", "tou"});
        },
        {"package-after-buy", "tou", "StoreArk.htm"});
    Visit(
        walk, {"wishpool", "pool", "wishpool.htm", "gowish"}, [] { ClickBuilding("wishpool"); },
        [](walk::Walk& w) {
            w.Do("wishpool: wish", [] { ClickOn("pool", "OK"); });
            AnswerBox(w, "wishpool-wished", "OK");
        });
    Visit(
        walk, {"compound", "CombineCommand", "combine.htm", "gowish"}, [] { ClickBuilding("compound"); },
        [](walk::Walk& w) {
            w.Do("compound: combine", [] { ClickOn("CombineCommand", "CombineCommand"); });
            AnswerBox(w, "compound-combined", "OK");
        });
    walk.Do("centre: close", [] { walk::PostClick(SkinOf(PageWith("gowish")), CloseButtonOf("PetCentre.htm")); });
    walk.Add("centre: closed", [] { return !PageWith("gowish"); });

    // The pet menu's and the tray menu's windows.
    FromMenu(walk, "status", OpenPetMenu, "playwithme", "viewstatus");
    Visit(walk, {"status", "p3", "PetInfo.htm", nullptr}, [] {});
    FromMenu(walk, "photo", OpenPetMenu, "playwithme", "shot");
    Visit(walk, {"photo", "savepic", "selectBackground.htm", nullptr}, [] {});
    FromMenu(walk, "setup", OpenTrayMenu, "setup", "setup");
    Visit(walk, {"setup", "autorun", "setup.htm", nullptr}, [] {});
    FromMenu(walk, "about", OpenTrayMenu, "setup", "about");
    Visit(walk, {"about", "text", "about.htm", nullptr}, [] {});

    // The buddy list and its search.
    FromMenu(walk, "buddylist", OpenTrayMenu, "setup", "buddylist");
    Visit(
        walk, {"buddylist", "findbuddy", "friendlist.htm", nullptr}, [] {},
        [](walk::Walk& w) {
            Visit(
                w, {"search", "userage_min", "search.htm", "findbuddy"}, [] { ClickOn("findbuddy", "findbuddy"); },
                [](walk::Walk& v) {
                    v.Do("search: search", [] { ClickOn("userage_min", "search"); });
                    v.Add("search: answered", [&v] { return v.Ticks() >= 10; });
                });
        });

    // Last, as the pet leaves the desktop for work: the work window closes once the pet sets off.
    FromMenu(walk, "centre-last", OpenPetMenu, "playwithme", "petcentre");
    walk.Add("centre shown last", [&walk] {
        if (!PageWith("gowish") || walk.Ticks() < 4)
            return false;
        walk.Shoot("centre-last");
        return true;
    });
    Visit(
        walk, {"work", "jobs", "job.htm", "gowish"}, [] { ClickBuilding("job"); },
        [](walk::Walk& w) {
            w.Do("work: start", [] { ClickFirstStart("jobs"); });
            w.Add("work: set off", [] { return !PageWith("jobs") && !PageWith(kBoxId); });
        });
    // Back from work: "不干了" asks, and the pet comes home.
    Visit(
        walk, {"work-stop", "jobs", "job.htm", "gowish"}, [] { ClickBuilding("job"); },
        [](walk::Walk& w) {
            w.Do("work: stop", [] { ClickOn("jobs", "stop"); });
            AnswerBox(w, "work-stop-asked", "OK");
            CheckPetSays(w, "work-stop", {"打工回来啦！"}, {"gowish", "jobs"});
            w.Add("work: home", [&w] { return road::OwnPetShows() && w.Ticks() >= 10; });
        });
    // Off to work again, and the user quits from the tray menu with the pet still away: the
    // program ends its windows and timers itself and the process ends cleanly.
    Visit(
        walk, {"work-again", "jobs", "job.htm", "gowish"}, [] { ClickBuilding("job"); },
        [](walk::Walk& w) {
            w.Do("work again: start", [] { ClickFirstStart("jobs"); });
            w.Add("work again: set off", [] { return !PageWith("jobs") && !PageWith(kBoxId); });
        });
    town::Quit(walk, [&walk](HWND box) { CheckDrawn(walk, "the exit box's page", RectOf(box)); });
}

}  // namespace walk

namespace {

// What the program's entry point links before it runs the client: the page behaviours and the
// shell behind them, the module's loops. Kept
// until the process ends, as the program keeps them: the program's own objects made later go first.
// The web site's addresses where the program reads them: "[weburl]" and "[url]" of "config.txt"
// in the data folder's "config.zip", which name the port scripts/run serves its site on. For the
// run they name the port of the walk's own world; the sample archive waits beside ("*.sample",
// which the data folder's index leaves out) and goes back afterwards. An archive in place that
// names no sample address is one a run left that ended before putting the sample back.
class WebSiteConfig {
public:
    explicit WebSiteConfig(int webPort)
        : archive_(road::ProgramFolder() + "data\\config.zip"), sample_(archive_ + ".sample")
    {
        std::vector<Entry> entries;
        if (!Read(archive_, entries))
            return;
        if (NamePort(entries, 0) == 0) {
            if (!Read(sample_, entries))
                return;
        } else if (!CopyFileA(archive_.c_str(), sample_.c_str(), FALSE)) {
            return;
        }
        addresses_ = NamePort(entries, webPort);
        ZipBuilder out;
        for (const Entry& e : entries)
            out.Add(e.name, e.data, ZipBuilder::kDeflated, e.encrypted ? DataMgrServer::kDefaultArchivePassword : "");
        written_ = out.Save(NativeFilePath(archive_));
    }
    ~WebSiteConfig()
    {
        if (GetFileAttributesA(sample_.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExA(sample_.c_str(), archive_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    WebSiteConfig(const WebSiteConfig&) = delete;
    WebSiteConfig& operator=(const WebSiteConfig&) = delete;

    // How many of the site's addresses name the world's port; 0 when the archive was not written.
    int Addresses() const { return written_ ? addresses_ : 0; }

private:
    struct Entry {
        std::string name;
        std::string data;
        bool encrypted = false;
    };

    static bool Read(const std::string& path, std::vector<Entry>& entries)
    {
        entries.clear();
        ArchiveZip in;
        if (!in.Open(path.c_str(), true, 0))
            return false;
        std::vector<ZipEntryInfo> infos;
        for (bool more = in.FirstEntry(); more; more = in.NextEntry()) {
            infos.emplace_back();
            in.GetEntryInfo(&infos.back());
        }
        for (const ZipEntryInfo& info : infos) {
            Entry e{info.name, std::string(info.uncompressedSize, '\0'), (info.flag & 1) != 0};
            if (!in.OpenEntry(info.name, DataMgrServer::kDefaultArchivePassword) ||
                (!e.data.empty() && !in.Read(&e.data[0], int(e.data.size()))))
                return false;
            entries.push_back(std::move(e));
        }
        return !entries.empty();
    }

    // The sample site's addresses in "config.txt", moved to the port (0: only counted).
    static int NamePort(std::vector<Entry>& entries, int port)
    {
        const std::string sample = "//127.0.0.1:18480/", own = "//127.0.0.1:" + std::to_string(port) + "/";
        int count = 0;
        for (Entry& e : entries) {
            if (e.name != "config.txt")
                continue;
            for (size_t at = e.data.find(sample); at != std::string::npos; at = e.data.find(sample, at + 1)) {
                if (port != 0)
                    e.data.replace(at, sample.size(), own);
                ++count;
            }
        }
        return count;
    }

    std::string archive_;
    std::string sample_;
    int addresses_ = 0;
    bool written_ = false;
};

TEST(WalkRoad, EveryWindowOpensDrawnAboveItsOwnerAndLeavesItDrawn)
{
    // The walk leaves the pet at work in its world: a second walk names a world of its own.
    const char* worldEnv = std::getenv("FELBIX_WALK_WORLD");
    const std::string world = worldEnv && *worldEnv ? worldEnv : "walk_gameserver.ports";
    const int accountPort = FixturePort(world.c_str(), "world-account");
    const int imPort = ProsodyPort(FELBIX_WALK_PROSODY_DIR);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    const int webPort = FixturePort(world.c_str(), "world-web");
    ASSERT_NE(webPort, 0);
    road::ServerConfig config(accountPort, imPort);
    // The ranking and the club pages come from this world's site, not from one that another run
    // serves on the sample port.
    WebSiteConfig site(webPort);
    ASSERT_GT(site.Addresses(), 0)
        << "the sample data's config.zip could not be written or names no address of the site";
    road::KeptFile recentAccounts(GetSpecialFolder(kFolderAppData) + "felbix\\accounts.dat");

    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    walk::Walk walk(std::string(FELBIX_SHOT_DIR "/road-walk/") + (tag && *tag ? tag : "bare"));
    walk::PlanTheWalk(walk);

    road::Road driver;
    const DWORD start = GetTickCount();
    town::DriveTheWalk(walk, driver);
    std::printf("the walk took %.1f s\n", (GetTickCount() - start) / 1000.0);

    EXPECT_EQ(driver.failure, "");
    EXPECT_EQ(walk.StepName(), "the end") << "the walk stopped short";
    // The program's orderly end leaves no window of its thread behind (static teardown comes after
    // the system's connection is gone: a timer or window left to it ends the process by a signal).
    EXPECT_EQ(road::LiveWindowsOfThisThread(), "");
    for (const std::string& failure : walk.Failures())
        ADD_FAILURE() << failure;
}

}  // namespace
