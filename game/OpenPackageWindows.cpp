// The client's headers name a reply type that windows.h also declares as a function: they come
// first.
#include "net/CBusinessInterface.h"

#include "game/OpenPackageWindows.h"

#include <cstring>

#include "foundation/core/Log.h"
#include "game/PackageHost.h"
#include "ui/MirrorWnd.h"

namespace {

struct PackagePage {
    const char* word;
    int category;
};

constexpr PackagePage kPages[] = {{"package", 0}, {"riyongpin", 0}, {"yigui", 1},  {"touzhi", 2},
                                  {"juben", 3},   {"peifang", 4},   {"wuchan", 5}, {"zhawu", 6}};

PackageHost* g_source = nullptr;

// The program's pair: it lives as long as the program, like the pet centre that owns it.
PackageWindows* g_windows = nullptr;

HWND FindMirror()
{
    return g_windows ? g_windows->Mirror().m_hWnd : nullptr;
}

// The pair for that shell: made on first use, and again for another shell (a new program run in
// the same process), so that no window keeps a shell that has gone.
PackageWindows& WindowsFor(GameShell& shell)
{
    static GameShell* owner = nullptr;
    if (!g_windows || owner != &shell) {
        delete g_windows;
        g_windows = new PackageWindows(shell);
        owner = &shell;
        MirrorWnd::SetFinder(&FindMirror);
    }
    return *g_windows;
}

}  // namespace

void SetPackageSource(PackageHost* source)
{
    g_source = source;
}

PackageHost* GetPackageSource()
{
    return g_source;
}

PackageWindows::PackageWindows(GameShell& shell) : package_(shell, &mirror_), mirror_(shell) {}

PackageWindows::~PackageWindows()
{
    Close();
}

int PackageWindows::CategoryOfPage(const char* word)
{
    for (const PackagePage& page : kPages) {
        if (word && std::strcmp(word, page.word) == 0)
            return page.category;
    }
    return -1;
}

bool PackageWindows::OpenPage(const char* word, HWND parent, int show)
{
    const int category = CategoryOfPage(word);
    if (category < 0)
        return false;
    if (!package_.m_hWnd || !::IsWindow(package_.m_hWnd)) {
        if (!package_.Create(parent)) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault,
                "CHtmlPackage: the window could not be made\n");
            return true;
        }
    }
    package_.ShowWindow(show);
    package_.SelectTab(category, 0);
    return true;
}

void PackageWindows::Close()
{
    if (package_.m_hWnd && ::IsWindow(package_.m_hWnd))
        package_.DestroyWindow();
    if (mirror_.m_hWnd && ::IsWindow(mirror_.m_hWnd))
        mirror_.DestroyWindow();
}

bool OpenPackagePage(GameShell& shell, const char* word, HWND parent)
{
    if (PackageWindows::CategoryOfPage(word) < 0)
        return false;
    return WindowsFor(shell).OpenPage(word, parent);
}

CHtmlMirror& ProgramMirror(GameShell& shell)
{
    return WindowsFor(shell).Mirror();
}

void ClosePackageWindows()
{
    if (g_windows)
        g_windows->Close();
}
