// What a road test does in the pet centre as a user does it: opening the centre from the pet menu,
// clicking a building of the town's movie, a start button of an activity list, a modal box's
// button, and quitting from the tray menu. Every click is posted, so the program's own loop runs it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/MainServer.h"
#include "app/tests/RoadDriver.h"
#include "app/tests/WalkDriver.h"
#include "foundation/data/ResourceMgr.h"
#include "game/CHtmPetCentre.h"
#include "outside/pelto/FrameSequence.h"

namespace town {

using road::FindOnPage;
using road::PageWith;

// A modal box of the program: its page holds "msg".
constexpr const char* kBoxId = "msg";
// The centre's page, the work window's page.
constexpr const char* kCentreId = "gowish";
constexpr const char* kJobsId = "jobs";

inline std::string ArchiveText(const char* archive, const char* entry)
{
    int size = 0;
    unsigned char* bytes = ReadArchiveEntry(archive, entry, &size);
    std::string text(bytes ? reinterpret_cast<char*>(bytes) : "", bytes ? size_t(size) : 0);
    delete[] bytes;
    return text;
}

inline RECT RectOf(HWND window)
{
    RECT r{};
    if (window)
        GetWindowRect(window, &r);
    return r;
}

// The town's movie window: the centre's skin owns it, and it has the movie's size.
struct MovieFind {
    HWND skin;
    HWND found = nullptr;
};
inline BOOL CALLBACK FindMovie(HWND w, LPARAM data)
{
    auto* find = reinterpret_cast<MovieFind*>(data);
    const RECT r = RectOf(w);
    if (GetWindow(w, GW_OWNER) == find->skin && r.right - r.left == CHtmPetCentre::kMovieWidth &&
        r.bottom - r.top == CHtmPetCentre::kMovieHeight) {
        find->found = w;
        return FALSE;
    }
    return TRUE;
}
inline HWND TownMovie()
{
    HWND page = PageWith(kCentreId);
    MovieFind find{page ? GetWindow(page, GW_OWNER) : nullptr};
    if (!find.skin)
        return nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMovie, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The middle of the town's building of that label, in the movie's own coordinates.
inline bool BuildingAt(const char* label, POINT& at)
{
    FrameSequence town;
    if (!FrameSequence::Parse(ArchiveText("ui.zip", CHtmPetCentre::kMovie), town))
        return false;
    for (const FrameSequence::Area& area : town.areas)
        if (area.label == label) {
            at = POINT{area.x + area.width / 2, area.y + area.height / 2};
            return true;
        }
    return false;
}

// Clicks the middle of the town's building of that label; false while the movie is not there.
inline bool ClickBuilding(const char* label)
{
    HWND movie = TownMovie();
    POINT at{};
    if (!movie || !BuildingAt(label, at))
        return false;
    walk::PostClick(movie, at);
    return true;
}

// The first element below e whose id is a number: an activity list's first start button.
inline road::dom::element FirstNumbered(const road::dom::element& e)
{
    for (unsigned i = 0; i < e.children_count(); ++i) {
        const road::dom::element child = e.child(i);
        std::string id;
        if (const wchar_t* wide = child.get_attribute("id"))
            WideToAnsi(reinterpret_cast<const char16_t*>(wide), id);
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos)
            return child;
        if (road::dom::element found = FirstNumbered(child); found.is_valid())
            return found;
    }
    return road::dom::element();
}

// Clicks the first start button of the list on the page holding that id; false when it has none.
inline bool ClickFirstStart(const char* pageId)
{
    HWND page = PageWith(pageId);
    const road::dom::element start =
        page ? FirstNumbered(road::dom::element::root_element(page)) : road::dom::element();
    if (!start.is_valid())
        return false;
    walk::PostClick(page, start);
    return true;
}

// Whether the page element of that id is hidden by its style.
inline bool Hidden(HWND page, const char* id)
{
    const road::dom::element e = FindOnPage(page, id);
    const wchar_t* display = e.is_valid() ? e.get_style_attribute("display") : nullptr;
    std::string text;
    if (display)
        WideToAnsi(reinterpret_cast<const char16_t*>(display), text);
    return text == "none";
}

// The text of the open box in UTF-8 (as the test log shows it), empty when none shows.
inline std::string BoxText()
{
    HWND box = PageWith(kBoxId);
    if (!box)
        return "";
    std::string text;
    WideToUtf8(FindOnPage(box, kBoxId).text().c_str(), text);
    return text.empty() ? "(a box)" : text;
}

inline HWND MainWindow()
{
    MainServer* server = MainServer::Instance();
    return server ? server->GetMainWindow() : nullptr;
}

// The pet menu (right click on the pet) and the tray icon's menu, open.
inline void OpenPetMenu()
{
    PostMessageA(MainWindow(), RegisterWindowMessageA("RIGHTMENU"), 1, 0);
}
inline void OpenTrayMenu()
{
    PostMessageA(MainWindow(), RegisterWindowMessageA("WM_TRAYICON"), 203, WM_RBUTTONUP);
}

// Opens the menu, shoots it once it is drawn and clicks the item; `check` looks at the menu
// first. A menu asked for while the pet was still coming onto the desktop may not come: a user
// clicks again.
inline void FromMenu(walk::Walk& walk, const std::string& name, std::function<void()> openMenu, const char* menuId,
                     const char* item, std::function<void(HWND menu)> check = nullptr)
{
    walk.Do(name + ": menu", openMenu);
    auto seen = std::make_shared<int>(0);
    auto waited = std::make_shared<int>(0);
    walk.Add(name + ": menu shown", [&walk, name, menuId, item, seen, waited, openMenu, check] {
        HWND menu = PageWith(menuId);
        *seen = menu ? *seen + 1 : 0;
        if (!menu && ++*waited % 30 == 0)
            openMenu();
        if (*seen < 3)
            return false;
        walk.Shoot(name + "-menu");
        if (check)
            check(menu);
        walk::PostClick(menu, FindOnPage(menu, item));
        return true;
    });
}

// Opens the pet centre from the pet menu and waits for it to show.
inline void OpenCentre(walk::Walk& walk)
{
    FromMenu(walk, "centre", OpenPetMenu, "playwithme", "petcentre");
    walk.Add("centre: shown", [&walk] {
        if (!PageWith(kCentreId) || !TownMovie() || walk.Ticks() < 4)
            return false;
        walk.Shoot("centre");
        return true;
    });
}

// Quits from the tray menu and says yes to the question; `check` looks at the question's box first.
inline void Quit(walk::Walk& walk, std::function<void(HWND)> check = nullptr)
{
    FromMenu(walk, "exit", OpenTrayMenu, "setup", "exit", check);
    auto seen = std::make_shared<int>(0);
    walk.Add("exit: asked", [&walk, seen, check] {
        HWND box = PageWith(kBoxId);
        *seen = box ? *seen + 1 : 0;
        if (*seen < 4)
            return false;
        walk.Shoot("exit-box");
        if (check)
            check(box);
        walk::PostClick(box, FindOnPage(box, "OK"));
        return true;
    });
}

// Runs the program from the launcher's command line for the walk. The walk's last step quits it
// as the user does; only a walk that stopped short ends it from here. What went wrong on the way
// is the driver's failure.
inline void DriveTheWalk(walk::Walk& walk, road::Road& driver)
{
    driver.onArrived = [&] { walk.Begin(); };
    walk.onDone = [&] {
        if (walk.StepName() != "the end")
            driver.Finish();
    };
    DWORD quitAt = 0;
    road::RunDriven("-usr demo -pwd demo123 -clientType 1 -run", 100, [&] {
        driver.Tick();
        walk.Tick();
        if (walk.StepName() != "the end" || driver.step != road::Road::kDone)
            return;
        if (quitAt == 0) {
            quitAt = GetTickCount();
        } else if (GetTickCount() - quitAt > 30000 && driver.failure.empty()) {
            driver.failure = "the program did not end after the user quit";
            driver.Finish();
        }
    });
}

}  // namespace town
