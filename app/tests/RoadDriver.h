// The driver of the road into the game, shared by the end-to-end tests and the benchmark: it runs
// on the program's own thread (a thread timer inside the program's message loop), types the sample
// account into the login window, enters the game with the first pet and watches for the pet and
// its speech bubble on the desktop.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameworkServer.h"
#include "app/MainServer.h"
#include "app/ProgramLife.h"
#include "foundation/core/TextConv.h"
#include "gfx/server/GfxServer.h"
#include "gfx/server/SceneViewerBase.h"
#include "net/CBusinessInterface.h"
#include "outside/htmlayout/DomElement.h"

namespace road {

namespace dom = htmlayout::dom;

// The folder of this test, which is the program's folder.
inline std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder;
}

inline dom::element FindOnPage(HWND page, const char* id)
{
    std::u16string wide;
    AnsiToWide(id, wide);
    return dom::element::root_element(page).find_by_attribute("id", reinterpret_cast<const wchar_t*>(wide.c_str()));
}

struct PageFind {
    const char* id;
    HWND page = nullptr;
};

inline BOOL CALLBACK FindPage(HWND w, LPARAM data)
{
    auto* find = reinterpret_cast<PageFind*>(data);
    HELEMENT root = nullptr;
    if (IsWindowVisible(w) && HTMLayoutGetRootElement(w, &root) == HLDOM_OK && root != nullptr &&
        FindOnPage(w, find->id).is_valid()) {
        find->page = w;
        return FALSE;
    }
    return TRUE;
}

// The visible page window of this thread that holds an element with that id.
inline HWND PageWith(const char* id)
{
    PageFind find{id};
    EnumThreadWindows(GetCurrentThreadId(), &FindPage, reinterpret_cast<LPARAM>(&find));
    return find.page;
}

inline void Click(HWND page, const dom::element& e)
{
    RECT box{};
    HTMLayoutGetElementLocation(e, &box, VIEW_RELATIVE | BORDER_BOX);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(page, WM_LBUTTONUP, 0, at);
}

inline void SetValue(const dom::element& e, const char* text)
{
    std::u16string wide;
    AnsiToWide(text, wide);
    dom::element(e).set_value(json::value(reinterpret_cast<const wchar_t*>(wide.c_str())));
}

// How many pet rows show a visible viewer of the kind: the own pet's, and a visiting pet's.
inline int RowsShowing(int kind)
{
    GfxServer* gfx = GfxServer::Instance();
    if (!gfx)
        return 0;
    int rows = 0;
    for (int row = 0; row < gfx->GetRowCount(); ++row) {
        const GfxServer::PetRow* pets = gfx->GetRow(row);
        if (!pets)
            continue;
        for (const GfxServer::ViewerEntry& entry : pets->viewers)
            if (entry.kind == kind && entry.viewer && entry.viewer->IsVisible()) {
                // Something drawn: a 3D viewer shows nothing until its first frame is rendered
                // (the bounds count rows from the bottom, so top and bottom may come swapped).
                const RECT drawn = entry.viewer->GetOpaqueBounds();
                if (kind != GfxServer::kKind3D || (drawn.right > drawn.left && drawn.bottom != drawn.top)) {
                    ++rows;
                    break;
                }
            }
    }
    return rows;
}

// The visible 3D viewer of a pet row once it shows a rendered frame: the pet drawn on the desktop;
// null before.
inline SceneViewerBase* DrawnPetViewer(int row)
{
    GfxServer* gfx = GfxServer::Instance();
    const GfxServer::PetRow* pets = gfx && row >= 0 && row < gfx->GetRowCount() ? gfx->GetRow(row) : nullptr;
    if (!pets)
        return nullptr;
    for (const GfxServer::ViewerEntry& entry : pets->viewers) {
        if (entry.kind != GfxServer::kKind3D || !entry.viewer || !entry.viewer->IsVisible())
            continue;
        // The bounds count rows from the bottom: top and bottom may come swapped.
        const RECT drawn = entry.viewer->GetOpaqueBounds();
        if (drawn.right > drawn.left && drawn.bottom != drawn.top)
            return entry.viewer;
    }
    return nullptr;
}

// Whether a pet row shows a visible viewer of the kind.
inline bool RowShows(int kind)
{
    return RowsShowing(kind) > 0;
}

// Types the account into the login window and presses its button; false while no login window
// shows.
inline bool LogIn(const char* user, const char* password)
{
    HWND page = PageWith("action_login");
    if (!page)
        return false;
    SetValue(FindOnPage(page, "username").child(0), user);
    SetValue(FindOnPage(page, "passwd"), password);
    Click(page, FindOnPage(page, "action_login"));
    return true;
}

// The pet selection page once its first row is current; null before.
inline HWND SelectionWithFirstRow()
{
    HWND page = PageWith("_ch0");
    return page && FindOnPage(page, "_ch0").get_state(STATE_CURRENT) ? page : nullptr;
}

// Whether the own pet stands on the desktop, drawn in 3D.
inline bool OwnPetShows()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework && framework->HasOwnAvatar() && RowShows(GfxServer::kKind3D);
}

// Asks the program to end.
inline void EndProgram()
{
    if (MainServer* server = MainServer::Instance())
        PostMessageA(server->GetMainWindow(), 0x1401, 0, 0);
}

inline BOOL CALLBACK AddWindowClass(HWND w, LPARAM data)
{
    char name[128] = {};
    GetClassNameA(w, name, sizeof name);
    std::string& names = *reinterpret_cast<std::string*>(data);
    names += names.empty() ? "" : " ";
    names += name;
    return TRUE;
}

// The class names of the windows of this thread still alive, top-level and message-only; empty
// when none is. The system's own input-method window is left out.
inline std::string LiveWindowsOfThisThread()
{
    std::string names;
    EnumThreadWindows(GetCurrentThreadId(), &AddWindowClass, reinterpret_cast<LPARAM>(&names));
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
            AddWindowClass(w, reinterpret_cast<LPARAM>(&names));
    return names;
}

inline std::function<void()>*& DrivenTick()
{
    static std::function<void()>* tick = nullptr;
    return tick;
}

inline void CALLBACK OnDrivenTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (std::function<void()>* tick = DrivenTick())
        (*tick)();
}

// Runs the program with the command line, set up and taken down as its entry point does, shown
// without taking the activation, while the tick runs on the program's thread every interval;
// returns when the program ended.
inline void RunDriven(const char* commandLine, UINT intervalMs, std::function<void()> tick)
{
    DrivenTick() = &tick;
    const UINT_PTR timer = SetTimer(nullptr, 0, intervalMs, &OnDrivenTimer);
    RunProgram(GetModuleHandleA(nullptr), commandLine, SW_SHOWNOACTIVATE);
    KillTimer(nullptr, timer);
    DrivenTick() = nullptr;
}

// The driver: one step per timer tick on the program's thread.
struct Road {
    enum Step { kLogin, kSelect, kPet, kDone } step = kLogin;
    // The account typed into the login window.
    const char* user = "demo";
    const char* password = "demo123";
    bool sawLogin = false, sawSelection = false, sawPet = false, sawBubble = false;
    DWORD start = GetTickCount();
    DWORD petSince = 0;
    std::string failure;
    // Called once the login window shows, as 进入游戏 is pressed, and once the pet spoke;
    // without the last the program is asked to end at once.
    std::function<void()> onLoginShown;
    std::function<void()> onEnter;
    std::function<void()> onArrived;

    void Tick()
    {
        // A generous limit: the road takes seconds, the pet's first words less than a minute.
        if (step != kDone && GetTickCount() - start > 180000) {
            failure = "gave up at step " + std::to_string(step);
            if (GfxServer* gfx = GfxServer::Instance())
                for (int row = 0; row < gfx->GetRowCount(); ++row)
                    if (const GfxServer::PetRow* pets = gfx->GetRow(row))
                        for (const GfxServer::ViewerEntry& entry : pets->viewers) {
                            const RECT drawn = entry.viewer ? entry.viewer->GetOpaqueBounds() : RECT{};
                            failure += "; row " + std::to_string(row) + " id " + std::to_string(pets->id) + " kind " +
                                       std::to_string(entry.kind) + " visible " +
                                       std::to_string(entry.viewer && entry.viewer->IsVisible()) + " drawn " +
                                       std::to_string(drawn.right - drawn.left) + "x" +
                                       std::to_string(drawn.bottom - drawn.top);
                        }
            Finish();
            return;
        }
        switch (step) {
        case kLogin: {
            if (!PageWith("action_login"))
                return;
            sawLogin = true;
            if (onLoginShown)
                onLoginShown();
            LogIn(user, password);
            step = kSelect;
            return;
        }
        case kSelect: {
            HWND page = SelectionWithFirstRow();
            if (!page)
                return;
            sawSelection = true;
            if (onEnter)
                onEnter();
            Click(page, FindOnPage(page, "OK"));
            step = kPet;
            return;
        }
        case kPet: {
            if (!OwnPetShows())
                return;
            sawPet = true;
            if (!RowShows(GfxServer::kKindBubble))
                return;
            sawBubble = true;
            step = kDone;
            if (onArrived)
                onArrived();
            else
                Finish();
            return;
        }
        case kDone: return;
        }
    }
    void Finish()
    {
        step = kDone;
        EndProgram();
    }
};

// A file the run writes, put back as it was (or removed) afterwards. The path is a Windows one:
// Win32 file calls, not the C library's.
class KeptFile {
public:
    explicit KeptFile(std::string path) : path_(std::move(path))
    {
        HANDLE in = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (in != INVALID_HANDLE_VALUE) {
            existed_ = true;
            char buffer[4096];
            DWORD n = 0;
            while (ReadFile(in, buffer, sizeof buffer, &n, nullptr) && n > 0)
                before_.append(buffer, n);
            CloseHandle(in);
        }
    }
    ~KeptFile()
    {
        if (existed_)
            Write(before_);
        else
            DeleteFileA(path_.c_str());
    }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    void Write(const std::string& bytes)
    {
        HANDLE out = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return;
        DWORD written = 0;
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(out);
    }

private:
    std::string path_;
    std::string before_;
    bool existed_ = false;
};

// The servers' addresses where the program reads them ("update.cfg" beside it, in the build):
// written for the run, and the earlier file put back (or removed) afterwards.
class ServerConfig {
public:
    ServerConfig(int accountPort, int imPort) : file_(ProgramFolder() + "update.cfg")
    {
        file_.Write("svr_ip=127.0.0.1\nsvr_port=" + std::to_string(accountPort) +
                    "\nimsvr_ip=127.0.0.1\nimsvr_port=" + std::to_string(imPort) + "\n");
    }

private:
    KeptFile file_;
};

}  // namespace road
