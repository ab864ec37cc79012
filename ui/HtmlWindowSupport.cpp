#include "ui/HtmlWindowSupport.h"

#include <string>

#include "foundation/sys/SysLibCache.h"
#include "outside/atlwtl/CAppModule.h"

namespace {

WTL::CAppModule* g_module = nullptr;

using UpdateLayeredFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

// The first element the visit meets; the visit stops there.
BOOL CALLBACK TakeFirst(HELEMENT he, LPVOID param)
{
    *static_cast<HELEMENT*>(param) = he;
    return TRUE;
}

}  // namespace

BOOL CallUpdateLayeredWindow(HWND window, HDC destination, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                             COLORREF colorKey, BLENDFUNCTION* blend, DWORD flags)
{
    static const auto update = ProcAs<UpdateLayeredFn>(GetDllProc("USER32.dll", "UpdateLayeredWindow"));
    if (!update)
        return FALSE;
    return update(window, destination, position, size, source, sourcePoint, colorKey, blend, flags);
}

void RaisePageOverSkin(HWND skin, HWND page, HWND title)
{
    if (!skin || !page || !IsWindowVisible(skin) || !IsWindowVisible(page))
        return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    const HWND band = (GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP;
    for (HWND window : {title, page}) {
        if (!window || !IsWindowVisible(window))
            continue;
        // Already first, the second move alone would change nothing on the display.
        SetWindowPos(window, skin, 0, 0, 0, 0, flags | SWP_NOOWNERZORDER);
        SetWindowPos(window, band, 0, 0, 0, 0, flags | SWP_NOOWNERZORDER);
    }
}

UINT RaisePageMessage()
{
    static const UINT message = RegisterWindowMessageA("FelbixRaisePage");
    return message;
}

LPCWSTR PageMediaType()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON))
        return L"contrast-screen";
    return L"screen";
}

int CollectElementsById(std::vector<HELEMENT>& out, HELEMENT root, const char* ids)
{
    if (!root || !ids)
        return 0;
    int count = 0;
    const std::string text(ids);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(", \t\r\n", pos);
        const std::string id = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (id.empty())
            continue;
        // Page texts are in the ANSI code page; the engine compares UTF-16.
        const int n = MultiByteToWideChar(CP_ACP, 0, id.data(), static_cast<int>(id.size()), nullptr, 0);
        std::u16string wide(static_cast<size_t>(n), u'\0');
        MultiByteToWideChar(CP_ACP, 0, id.data(), static_cast<int>(id.size()), reinterpret_cast<LPWSTR>(&wide[0]), n);
        HELEMENT found = nullptr;
        HTMLayoutVisitElements(root, nullptr, "id", reinterpret_cast<LPCWSTR>(wide.c_str()), &TakeFirst, &found, 0);
        out.push_back(found);
        ++count;
    }
    return count;
}

void SetHtmlWindowModule(WTL::CAppModule* module)
{
    g_module = module;
}

WTL::CMessageLoop* CurrentMessageLoop()
{
    return g_module ? g_module->GetMessageLoop() : nullptr;
}
