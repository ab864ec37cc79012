// The floor of the window-opening benchmarks: a bare page window of the engine, the size of the
// window being measured, made, loaded with an empty page, shown and painted once, then destroyed.
// Whatever a real window takes beyond it is ours: the page, its skin, the data filled in.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "outside/htmlayout/htmlayout.h"

namespace htmlayout_bench {

// Milliseconds of the performance counter.
inline double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One empty page from creation to its first paint, in milliseconds.
inline double EmptyPageToFirstPaint(int width, int height)
{
    static const char kEmpty[] = "<html><body></body></html>";
    const double t0 = NowMs();
    HWND page = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 100, 80, width, height, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!page)
        return 0;
    HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(kEmpty), sizeof kEmpty - 1);
    ShowWindow(page, SW_SHOWNOACTIVATE);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double ms = NowMs() - t0;
    DestroyWindow(page);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return ms;
}

}  // namespace htmlayout_bench
