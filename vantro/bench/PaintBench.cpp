// Times Vantro with real fonts under Wine: building and laying out a speech bubble, a 10 × 10
// table and three nested tables through a drawing context; and a two-line speech bubble shown the
// way the program shows it, beside the same window drawn bare with GDI. Run by scripts/bench;
// prints microseconds per operation.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "testing/BenchClock.h"
#include "testing/BenchFigure.h"
#include "testing/BenchRounds.h"
#include "testing/BenchWords.h"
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
double Time(const char* name, int fullRounds, F&& f)
{
    const int rounds = BenchRounds(fullRounds, 5);
    f();  // warm: fonts and caches
    const double t0 = NowMicroseconds();
    for (int i = 0; i < rounds; ++i)
        f();
    const double per = (NowMicroseconds() - t0) / rounds;
    std::printf("%-40s %10.1f us  (%d rounds)\n", name, per, rounds);
    return per;
}

// Per round, wall and thread CPU time, the medians of batches.
struct Cost {
    std::vector<double> wall, cpu;
    template <typename F>
    void Batch(int fullRounds, F&& f)
    {
        const int rounds = BenchRounds(fullRounds, 5);
        const double t0 = NowMicroseconds();
        const double c0 = ThreadCpuMicroseconds();
        for (int i = 0; i < rounds; ++i)
            f();
        cpu.push_back((ThreadCpuMicroseconds() - c0) / rounds);
        wall.push_back((NowMicroseconds() - t0) / rounds);
    }
    double Cpu() const { return BenchMedian(cpu); }
    double Wall() const { return BenchMedian(wall); }
};

void PrintCost(const char* name, const Cost& cost)
{
    std::printf("%-40s %10.1f us thread CPU, %.1f us wall (medians)\n", name, cost.Cpu(), cost.Wall());
}

// A constant-alpha layered window, as the program's bubble window is.
HWND LayeredHost(int x, int y)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "vantro_bench_bubble";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, nullptr, WS_POPUP, x, y, 100, 50,
                                nullptr, nullptr, wc.hInstance, nullptr);
    if (host)
        SetLayeredWindowAttributes(host, 0xFFFFFF, 255, LWA_ALPHA);
    return host;
}

// The program's way of showing a bubble, through Vantro.dll as the program loads it: the text
// measured three times on the HTML control's window DC (its natural size, then shaped about five
// times as wide as high), handed to the control, and the control painted.
struct ProgramBubble {
    typedef BOOL(WINAPI* InitializeFn)(HINSTANCE module);
    typedef int(WINAPI* MeasureFn)(HDC dc, const char* source, HINSTANCE module, UINT flags, int width, int* height);
    MeasureFn measure = nullptr;
    HWND host = nullptr;
    HWND html = nullptr;
    int width = 0, height = 0;
    int widths[3] = {0, 0, 0};

    bool Open()
    {
        HMODULE library = LoadLibraryA("Vantro.dll");
        if (!library)
            return false;
        auto initialize =
            reinterpret_cast<InitializeFn>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1))));
        measure = reinterpret_cast<MeasureFn>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(13))));
        if (!initialize || !measure || !initialize(GetModuleHandleA(nullptr)))
            return false;
        host = LayeredHost(100, 100);
        if (!host)
            return false;
        html = CreateWindowExA(0, kHtmlWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        if (!html)
            return false;
        SendMessageA(html, HTMLM_SETOPTION, HTMLOPT_AUTOSCROLLBARS, 0);
        ShowWindow(host, SW_SHOWNOACTIVATE);
        return true;
    }
    void Show(const char* text)
    {
        int m1 = 1, m2 = 1, m3 = 1;
        HDC dc = GetDC(html);
        measure(dc, text, nullptr, 1, 12288, &m1);
        measure(dc, text, nullptr, 1, m1, &m2);
        const int w =
            static_cast<int>(std::ceil(std::sqrt(5.0f * static_cast<float>(m1) * static_cast<float>(m2)))) + 1;
        measure(dc, text, nullptr, 1, w, &m3);
        ReleaseDC(html, dc);
        if (w != width || m3 + 1 != height) {
            width = w;
            height = m3 + 1;
            MoveWindow(host, 100, 100, width, height, TRUE);
            MoveWindow(html, 0, 0, width, height, FALSE);
        }
        widths[0] = 12288;
        widths[1] = m1;
        widths[2] = w;
        SendMessageA(html, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        UpdateWindow(html);
    }
};

// The same window drawn bare: a child of a constant-alpha layered window whose paint draws the two
// lines with GDI's DrawText, in the bubble's face and size; measured before three times on its
// window DC at the widths the program measures at.
struct BareBubble {
    static HFONT& Font()
    {
        static HFONT font = nullptr;
        return font;
    }
    static void Lines(HDC dc, RECT* box, UINT format)
    {
        const std::string lines = vantro_bench::BubbleLines();
        DrawTextA(dc, lines.data(), static_cast<int>(lines.size()), box, format | DT_WORDBREAK);
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT)
            return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ old = SelectObject(dc, Font());
        RECT box;
        GetClientRect(window, &box);
        InflateRect(&box, -4, -4);
        Lines(dc, &box, DT_CALCRECT);
        SetTextColor(dc, RGB(0x33, 0x33, 0x33));
        SetBkMode(dc, TRANSPARENT);
        Lines(dc, &box, 0);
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
        host = LayeredHost(100, 300);
        if (!host)
            return false;
        MoveWindow(host, 100, 300, width, height, FALSE);
        child = CreateWindowExA(0, wc.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr,
                                wc.hInstance, nullptr);
        ShowWindow(host, SW_SHOWNOACTIVATE);
        return child != nullptr;
    }
    void Show(const int widths[3])
    {
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, Font());
        for (int i = 0; i < 3; ++i) {
            RECT box{4, 4, widths[i] - 4, 4};
            Lines(dc, &box, DT_CALCRECT);
        }
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        InvalidateRect(child, nullptr, TRUE);
        UpdateWindow(child);
    }
};

// The two-line bubble shown as the program shows it, against the bare window, in interleaved
// batches.
void ShownBubbleFigure()
{
    ProgramBubble program;
    const std::string text = vantro_bench::Bubble();
    if (!program.Open()) {
        std::printf("Vantro.dll or its control is missing: the shown bubble is not measured\n");
        return;
    }
    program.Show(text.c_str());
    BareBubble bare;
    if (!bare.Open(program.width, program.height)) {
        std::printf("the bare window could not be made\n");
        return;
    }
    bare.Show(program.widths);
    Cost shown, floor, selection;
    HDC dc = GetDC(bare.child);
    HFONT other = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    HGDIOBJ oldFont = SelectObject(dc, other);
    for (int batch = 0; batch < BenchRounds(9); ++batch) {
        shown.Batch(200, [&] { program.Show(text.c_str()); });
        floor.Batch(200, [&] { bare.Show(program.widths); });
        selection.Batch(500, [&] {
            SelectObject(dc, BareBubble::Font());
            SelectObject(dc, other);
        });
    }
    SelectObject(dc, oldFont);
    ReleaseDC(bare.child, dc);
    DeleteObject(other);
    std::printf("bubble shown: %d x %d pixels, measured at widths %d, %d and %d\n", program.width, program.height,
                program.widths[0], program.widths[1], program.widths[2]);
    PrintCost("bubble shown by the program's path", shown);
    PrintCost("the same window drawn bare with GDI", floor);
    Cost one;
    for (double c : selection.cpu)
        one.cpu.push_back(c / 2);
    for (double w : selection.wall)
        one.wall.push_back(w / 2);
    PrintCost("one font selection on a window DC", one);
    PrintFigure(kFigureVantroShownCpu, shown.Cpu(), "us",
                "the same window painting the lines with GDI DrawText after 3 DrawText measures", floor.Cpu());
    PrintFigure(kFigureVantroShownWall, shown.Wall(), "us", "the same bare window, wall time", floor.Wall());
    DestroyWindow(bare.host);
    DestroyWindow(program.host);
}

}  // namespace

int main()
{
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
        // The bubble's document laid out and drawn into a memory DIB: Vantro's own layout and
        // drawing alone, without the program's measures and window.
        const std::string bubble = vantro_bench::Bubble();
        HtmlDocument document(defaults);
        document.LoadText(bubble.data(), static_cast<uint32_t>(bubble.size()), nullptr);
        const double vantro = Time("bubble: layout + draw into a DIB", 2000, [&] {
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
        PrintFigure(kFigureVantroDib, vantro, "us", "GDI DrawText of the same two lines", gdi);
    }

    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    ShownBubbleFigure();
    return 0;
}
