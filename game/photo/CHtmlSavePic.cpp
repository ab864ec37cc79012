#include "game/photo/CHtmlSavePic.h"

#include "foundation/core/Log.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/photo/PhotoHost.h"
#include "ui/PageHelpers.h"
#include "ui/WindowClassTable.h"
#include "userdata/ScreenshotPaths.h"

namespace {
CHtmlSavePic* g_latest = nullptr;
}

CHtmlSavePic::CHtmlSavePic(GameShell& shell, PhotoHost* photos, std::string folder)
    : Base(FindWindowClass("CHtmlSavePic")->page), shell_(shell), photos_(photos), folder_(std::move(folder))
{
    g_latest = this;
}

CHtmlSavePic::~CHtmlSavePic()
{
    if (g_latest == this)
        g_latest = nullptr;
}

CHtmlSavePic* CHtmlSavePic::Latest()
{
    return g_latest;
}

CHtmlSavePic* CHtmlSavePic::Open(GameShell& shell, PhotoHost* photos, const std::string& folder)
{
    auto* window = new CHtmlSavePic(shell, photos, folder);
    // Without owner: it stays when the photo window goes.
    if (!window->Base::Create(nullptr, 0)) {
        delete window;
        return nullptr;
    }
    return window;
}

LRESULT CHtmlSavePic::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    CenterOnOwner(m_hWnd);
    if (GetPageWindow())
        // The folder shows as text: a path may hold anything the page would read as markup.
        ReplaceInTextById(GetPageWindow()->m_hWnd, "path", "$path", folder_.c_str());
    return result;
}

LRESULT CHtmlSavePic::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (wParam != kElementClick || !notify || notify->code != kElementClick)
        return 0;
    if (lstrcmpiA(NotifiedElementId(lParam).c_str(), "opendir") == 0)
        OpenPhotoFolder();
    PostMessage(WM_CLOSE);
    return 0;
}

bool CHtmlSavePic::OpenPhotoFolder()
{
    PhotoHost* host = photos_;
    std::string folder;
    // The folder is worked out anew from the program folder and the account's name, which must be
    // a plain folder name: nothing a page or a file could name is handed to the shell.
    if (host)
        ScreenshotPaths(host->PhotoPlaces()).GetScreenshotDir(folder);
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlSavePic: no photo folder to open\n");
        shell_.ShowMessage(m_hWnd, "找不到照片文件夹。", "提示", 0);
        return false;
    }
    host->OpenFolder(folder);
    return true;
}
