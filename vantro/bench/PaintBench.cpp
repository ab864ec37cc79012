// Times Vantro with real fonts under Wine: building and laying out a speech bubble, a 10 × 10
// table and three nested tables through a drawing context, and drawing the laid-out bubble into
// a 32-bit DIB. Run by scripts/bench; prints microseconds per operation, and the bubble's measuring
// and drawing beside GDI's own DrawText of the same two lines.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "testing/BenchFigure.h"
#include "vantro/bench/BenchTexts.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlWindow.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"

namespace {

double NowMicroseconds()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

double ThreadCpuMicroseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

template <typename F>
double Time(const char* name, int rounds, F&& f)
{
    f();  // warm: fonts and caches
    const double t0 = NowMicroseconds();
    const double c0 = ThreadCpuMicroseconds();
    for (int i = 0; i < rounds; ++i)
        f();
    const double per = (NowMicroseconds() - t0) / rounds;
    const double cpu = (ThreadCpuMicroseconds() - c0) / rounds;
    std::printf("%-36s %10.1f us, thread CPU %.1f us  (%d rounds)\n", name, per, cpu, rounds);
    return per;
}

// The program's way of showing a bubble, through Vantro.dll as the program loads it: the text
// measured three times on the HTML control's window DC (natural width, then shaped about five
// times as wide as high), handed to the control, and the control painted on a constant-alpha
// layered window.
struct ProgramBubble {
    typedef BOOL(WINAPI* InitializeFn)(HINSTANCE module);
    typedef int(WINAPI* MeasureFn)(HDC dc, const char* source, HINSTANCE module, UINT flags, int width, int* height);
    InitializeFn initialize = nullptr;
    MeasureFn measure = nullptr;
    HWND host = nullptr;
    HWND html = nullptr;
    int width = 0, height = 0;

    bool Open()
    {
        HMODULE library = LoadLibraryA("Vantro.dll");
        if (!library)
            return false;
        initialize =
            reinterpret_cast<InitializeFn>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1))));
        measure = reinterpret_cast<MeasureFn>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(13))));
        if (!initialize || !measure || !initialize(GetModuleHandleA(nullptr)))
            return false;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "vantro_bench_bubble";
        RegisterClassA(&wc);
        host = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, nullptr, WS_POPUP, 100, 100, 100, 50,
                               nullptr, nullptr, wc.hInstance, nullptr);
        if (!host)
            return false;
        SetLayeredWindowAttributes(host, 0xFFFFFF, 255, LWA_ALPHA);
        html = CreateWindowExA(0, kHtmlWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        if (!html)
            return false;
        SendMessageA(html, WM_USER + 3, 5, 0);  // no automatic scroll bars
        ShowWindow(host, SW_SHOWNOACTIVATE);
        return true;
    }
    void Measure(const char* text)
    {
        int m1 = 1, m2 = 1, m3 = 1;
        HDC dc = GetDC(html);
        measure(dc, text, nullptr, 1, 12288, &m1);
        measure(dc, text, nullptr, 1, m1, &m2);
        const int w = static_cast<int>(std::ceil(std::sqrt(5.0f * m1 * m2))) + 1;
        measure(dc, text, nullptr, 1, w, &m3);
        ReleaseDC(html, dc);
        if (w != width || m3 + 1 != height) {
            width = w;
            height = m3 + 1;
            MoveWindow(host, 100, 100, width, height, TRUE);
            MoveWindow(html, 0, 0, width, height, FALSE);
        }
    }
    void Show(const char* text)
    {
        SendMessageA(html, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        UpdateWindow(html);
    }
};

// The same window drawn bare: a child of a constant-alpha layered window whose paint draws the two
// lines with GDI's DrawText (measured, then drawn) in the bubble's face and size.
struct BareBubble {
    static HFONT& Font()
    {
        static HFONT font = nullptr;
        return font;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT)
            return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ old = SelectObject(dc, Font());
        const std::string lines = vantro_bench::BubbleLines();
        RECT box{4, 4, 176, 80};
        DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_CALCRECT | DT_WORDBREAK);
        SetTextColor(dc, RGB(0x33, 0x33, 0x33));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_WORDBREAK);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    HWND host = nullptr, child = nullptr;
    bool Open(int width, int height)
    {
        Font() = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "vantro_bench_bare";
        RegisterClassA(&wc);
        host = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, "vantro_bench_bubble", nullptr, WS_POPUP, 100, 200,
                               width, height, nullptr, nullptr, wc.hInstance, nullptr);
        if (!host)
            return false;
        SetLayeredWindowAttributes(host, 0xFFFFFF, 255, LWA_ALPHA);
        child = CreateWindowExA(0, wc.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr,
                                wc.hInstance, nullptr);
        ShowWindow(host, SW_SHOWNOACTIVATE);
        return child != nullptr;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        ProgramBubble bubble;
        if (!bubble.Open()) {
            std::printf("no bubble\n");
            return 1;
        }
        const std::string text = vantro_bench::Bubble();
        const int rounds = argc > 2 ? std::atoi(argv[2]) : 2000;
        const char* what = argv[1];
        bubble.Measure(text.c_str());
        bubble.Show(text.c_str());
        if (!std::strcmp(what, "measure") || !std::strcmp(what, "all"))
            Time("program: three measures", rounds, [&] { bubble.Measure(text.c_str()); });
        if (!std::strcmp(what, "show") || !std::strcmp(what, "all"))
            Time("program: set text + paint", rounds, [&] { bubble.Show(text.c_str()); });
        if (!std::strcmp(what, "paint") || !std::strcmp(what, "all"))
            Time("program: paint", rounds, [&] {
                InvalidateRect(bubble.html, nullptr, TRUE);
                UpdateWindow(bubble.html);
            });
        if (!std::strcmp(what, "bare") || !std::strcmp(what, "all")) {
            BareBubble bare;
            if (!bare.Open(bubble.width, bubble.height)) {
                std::printf("no bare\n");
                return 1;
            }
            Time("bare: paint", rounds, [&] {
                InvalidateRect(bare.child, nullptr, TRUE);
                UpdateWindow(bare.child);
            });
            Time("bare: 3 measures + paint", rounds, [&] {
                const std::string lines = vantro_bench::BubbleLines();
                HDC dc = GetDC(bare.child);
                HGDIOBJ old = SelectObject(dc, BareBubble::Font());
                for (int w : {12288, 38, 269}) {
                    RECT box{0, 0, w, 0};
                    DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_CALCRECT | DT_WORDBREAK);
                }
                SelectObject(dc, old);
                ReleaseDC(bare.child, dc);
                InvalidateRect(bare.child, nullptr, TRUE);
                UpdateWindow(bare.child);
            });
        }
        if (!std::strcmp(what, "prices")) {
            HDC wdc = GetDC(bubble.html);
            HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
            HFONT g = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
            Time("GetDC+ReleaseDC(html)", rounds, [&] { ReleaseDC(bubble.html, GetDC(bubble.html)); });
            Time("GetDC+ReleaseDC(null)", rounds, [&] { ReleaseDC(nullptr, GetDC(nullptr)); });
            Time("SaveDC+RestoreDC", rounds, [&] {
                SaveDC(wdc);
                RestoreDC(wdc, -1);
            });
            Time("2 x SelectObject font", rounds, [&] {
                SelectObject(wdc, f);
                SelectObject(wdc, g);
            });
            Time("GetDeviceCaps", rounds, [&] { GetDeviceCaps(wdc, LOGPIXELSX); });
            Time("CreateCompatibleDC+DeleteDC", rounds, [&] { DeleteDC(CreateCompatibleDC(wdc)); });
            Time("CreateCompatibleBitmap+Delete", rounds, [&] { DeleteObject(CreateCompatibleBitmap(wdc, 120, 40)); });
            HDC mem = CreateCompatibleDC(wdc);
            Time("mem: SaveDC+RestoreDC", rounds, [&] {
                SaveDC(mem);
                RestoreDC(mem, -1);
            });
            Time("mem: 2 x SelectObject font", rounds, [&] {
                SelectObject(mem, f);
                SelectObject(mem, g);
            });
            Time("mem: Select+Realize palette", rounds, [&] {
                SelectPalette(mem, HalftonePalette(), TRUE);
                RealizePalette(mem);
            });
            Time("InvalidateRect+UpdateWindow", rounds, [&] {
                InvalidateRect(bubble.host, nullptr, TRUE);
                UpdateWindow(bubble.host);
            });
            Time("CreateFontIndirect+Delete", rounds, [&] {
                LOGFONTA lf;
                GetObjectA(f, sizeof lf, &lf);
                DeleteObject(CreateFontIndirectA(&lf));
            });
            Time("new font: select, metrics, ABC, back", rounds, [&] {
                LOGFONTA lf;
                GetObjectA(f, sizeof lf, &lf);
                HFONT h = CreateFontIndirectA(&lf);
                HGDIOBJ o = SelectObject(wdc, h);
                TEXTMETRICA tm;
                GetTextMetricsA(wdc, &tm);
                ABC abc[256];
                GetCharABCWidthsA(wdc, 0, 255, abc);
                SelectObject(wdc, o);
                DeleteObject(h);
            });
            ReleaseDC(bubble.html, wdc);
        }
        if (!std::strcmp(what, "whole") || !std::strcmp(what, "all"))
            Time("program: whole bubble", rounds, [&] {
                bubble.Measure(text.c_str());
                bubble.Show(text.c_str());
            });
        return 0;
    }
    LoadSystemDefaults(g_htmlDefaults);
    CreateGdiCaches();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 640;
    info.bmiHeader.biHeight = 480;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    const RECT all = {0, 0, 640, 480};

    HtmlDefaults defaults = g_htmlDefaults;
    auto measure = [&](const char* name, const std::string& html, int width, int rounds) {
        Time(name, rounds, [&] {
            HtmlDocument document(defaults);
            document.LoadText(html.data(), static_cast<uint32_t>(html.size()), nullptr);
            HtmlDC context(nullptr, dc, false);
            HtmlDCMeasure measuring(context);
            document.Layout(RECT{0, 0, width, 480}, measuring);
        });
    };
    // Alone, every call's document is the last one: the shared fonts go with it and are measured
    // anew by the next call.
    measure("bubble: parse + layout, alone", vantro_bench::Bubble(), 180, 500);
    // While another document lives (a bubble window), the measured fonts stay.
    HtmlDocument keeper(defaults);
    measure("bubble: parse + layout", vantro_bench::Bubble(), 180, 2000);
    measure("10 x 10 table: parse + layout", vantro_bench::Table(10, 10, "cell text"), 640, 200);
    measure("3 nested tables: parse + layout", vantro_bench::NestedTables(), 640, 200);

    {
        const std::string bubble = vantro_bench::Bubble();
        HtmlDocument document(defaults);
        document.LoadText(bubble.data(), static_cast<uint32_t>(bubble.size()), nullptr);
        const double vantro = Time("bubble: measure + draw into a DIB", 2000, [&] {
            HtmlDC context(&all, dc, false);
            HtmlDCMeasure measuring(context);
            document.Layout(RECT{0, 0, 180, 80}, measuring);
            document.Draw(context);
        });
        // The same two lines through GDI alone: measured, then drawn, in the bubble's face and size.
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
        HGDIOBJ oldFont = SelectObject(dc, font);
        const std::string lines = vantro_bench::BubbleLines();
        const double gdi = Time("bubble's two lines: GDI DrawText", 2000, [&] {
            RECT box{4, 4, 176, 80};
            DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_CALCRECT | DT_WORDBREAK);
            SetTextColor(dc, RGB(0x33, 0x33, 0x33));
            SetBkMode(dc, TRANSPARENT);
            DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), &box, DT_WORDBREAK);
        });
        SelectObject(dc, oldFont);
        DeleteObject(font);
        // GDI's own measuring and drawing of the same text is the floor any renderer stands on.
        PrintFigure("Vantro: two-line bubble, measure + draw", vantro, "us", "GDI DrawText of the same two lines", gdi);
    }

    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
