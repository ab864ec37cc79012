// The floor of the window-opening benchmarks: a bare page window of the engine, the size of the
// window being measured, made, loaded with an empty page, shown and painted once, then destroyed.
// Whatever a real window takes beyond it is ours: the page, its skin, the data filled in.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/htmlayout.h"
#include "testing/BenchClock.h"

namespace htmlayout_bench {

// Milliseconds of the performance counter.
inline double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// A bare page window of the engine with that page (UTF-8), from creation through loading and
// laying out to its first paint, in milliseconds; sub-resources are not fetched.
inline double PageToFirstPaint(const std::string& page, int width, int height)
{
    const double t0 = NowMs();
    HWND window = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 100, 80, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return 0;
    HTMLayoutLoadHtml(window, reinterpret_cast<const BYTE*>(page.data()), static_cast<UINT>(page.size()));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double ms = NowMs() - t0;
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return ms;
}

// One empty page from creation to its first paint, in milliseconds.
inline double EmptyPageToFirstPaint(int width, int height)
{
    return PageToFirstPaint("<html><body></body></html>", width, height);
}

// The windows of a skinned page made bare: a layered skin window of the skin's size, pushed once
// with a blank picture, and over it a page window at `page` (screen coordinates) with an empty
// page, both shown and painted. What the window system costs for the window set of an HTML
// window, without our page, skin parts or data.
inline double SkinnedEmptyPageToFirstPaint(SIZE skin, const RECT& page)
{
    static const char kEmpty[] = "<html><body></body></html>";
    const double t0 = NowMs();
    HWND skinWindow =
        CreateWindowExA(WS_EX_LAYERED, "Static", "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, page.left - 10,
                        page.top - 10, skin.cx, skin.cy, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND pageWindow = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                      page.left, page.top, page.right - page.left, page.bottom - page.top, skinWindow,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!skinWindow || !pageWindow)
        return 0;
    HTMLayoutLoadHtml(pageWindow, reinterpret_cast<const BYTE*>(kEmpty), sizeof kEmpty - 1);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = skin.cx;
    bi.bmiHeader.biHeight = skin.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    POINT source{0, 0};
    POINT at{page.left - 10, page.top - 10};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(skinWindow, nullptr, &at, &skin, dc, &source, 0, &blend, ULW_ALPHA);
    ShowWindow(skinWindow, SW_SHOWNOACTIVATE);
    ShowWindow(pageWindow, SW_SHOWNOACTIVATE);
    RedrawWindow(pageWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double ms = NowMs() - t0;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    DestroyWindow(pageWindow);
    DestroyWindow(skinWindow);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return ms;
}

// The page as it stands, written out in the Chinese code page its markup names.
inline std::string PageMarkup(HWND page)
{
    const std::string utf8 = htmlayout::dom::element::root_element(page).get_html(true);
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    const int m = WideCharToMultiByte(936, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<size_t>(m > 0 ? m : 0), '\0');
    WideCharToMultiByte(936, 0, wide.data(), n, &gbk[0], m, nullptr, nullptr);
    return gbk;
}

// The two parts of an opening measured bare, beside it: the same page content in a bare page
// window (the engine's layout and painting of it), and the bare window set of its size.
struct OpeningParts {
    std::vector<double> content, windows;
    void Measure(HWND skin, HWND page)
    {
        RECT skinRect{}, pageRect{};
        GetWindowRect(skin, &skinRect);
        GetWindowRect(page, &pageRect);
        markup = PageMarkup(page);
        size = SIZE{skinRect.right - skinRect.left, skinRect.bottom - skinRect.top};
        place = pageRect;
    }
    void Run()
    {
        content.push_back(PageToFirstPaint(markup, place.right - place.left, place.bottom - place.top));
        windows.push_back(SkinnedEmptyPageToFirstPaint(size, place));
    }
    void Print() const
    {
        std::printf(
            "detail: the same page (%zu bytes of markup) loaded, laid out and painted in a bare page window: "
            "median %.3f ms\n",
            markup.size(), BenchMedian(content));
        std::printf(
            "detail: the bare window set (layered skin of %dx%d pushed once, page window, empty page) shown "
            "and painted: median %.3f ms\n",
            static_cast<int>(size.cx), static_cast<int>(size.cy), BenchMedian(windows));
    }
    std::string markup;
    SIZE size{0, 0};
    RECT place{};
};

}  // namespace htmlayout_bench
