// Times the page engine where it needs GDI: loading and laying out a page of about two hundred
// elements with real fonts (edit controls placed), painting it, and painting it again after a
// hover moved. Run by scripts/bench under Wine; prints milliseconds per operation.
#include <cstdio>
#include <string>
#include <vector>

#include "outside/htmlayout/PageWindow.h"
#include "outside/htmlayout/bench/BenchPage.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/htmlayout.h"
#include "testing/BenchRounds.h"

namespace {

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

template <typename F>
void Time(const char* name, int fullRounds, F&& f)
{
    const int rounds = BenchRounds(fullRounds, 2);
    f(0);  // warm: fonts, pictures and caches
    const double t0 = Now();
    for (int i = 1; i <= rounds; ++i)
        f(i);
    const double per = (Now() - t0) / rounds;
    std::printf("%-34s %8.3f ms  (%d rounds)\n", name, per, rounds);
}

}  // namespace

int main()
{
    HWND hwnd = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    htmlayout::PageWindow* w = htmlayout::PageWindow::FromHwnd(hwnd);
    if (!w) {
        std::fprintf(stderr, "no page window\n");
        return 1;
    }
    const std::string html = htmlayout_bench::BenchPage();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 640, 480);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT all{0, 0, 640, 480};

    Time("load + layout (200 elements)", 50, [&](int) {
        HTMLayoutLoadHtml(hwnd, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()));
        w->LaidOut();
    });
    Time("repaint, layout unchanged", 200, [&](int) { w->Render(dc, all); });
    std::vector<hl::Node*> rows;
    hl::ForEachElementBelow(w->page().root(), [&](hl::Node* n) {
        if (n->tag() == "tr")
            rows.push_back(n);
        return false;
    });
    Time("repaint after a hover moved", 100, [&](int i) {
        rows[static_cast<size_t>(i) % rows.size()]->set_state(0);
        rows[static_cast<size_t>(i + 1) % rows.size()]->set_state(hl::STATE_HOVER);
        w->Render(dc, all);
    });

    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyWindow(hwnd);
    return 0;
}
